#include "app/library/LibraryRules.h"

#include "app/library/GameFacts.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::library {

bool isTunable(const catalogue::GameDefinition& definition) {
    return definition.configFormat != patchers::ConfigFormat::none && definition.relativeSettingsPath.has_value();
}

CataloguePrimaryButton cataloguePrimaryButton(const catalogue::GameDefinition& definition, const SteamGame* installed) {
    if (installed != nullptr && installed->isPlayable()) {
        return isTunable(definition) ? CataloguePrimaryButton::playTuned : CataloguePrimaryButton::play;
    }
    if (definition.status == catalogue::CompatibilityStatus::blockedAntiCheat) return CataloguePrimaryButton::none;
    return CataloguePrimaryButton::install;
}

std::string_view title(CataloguePrimaryButton button) {
    switch (button) {
    case CataloguePrimaryButton::none: return {};
    case CataloguePrimaryButton::play: return "Play";
    case CataloguePrimaryButton::playTuned: return "Play Tuned";
    case CataloguePrimaryButton::install: return "Install";
    }
    return {};
}

std::string_view statusTint(catalogue::CompatibilityStatus status) {
    using catalogue::CompatibilityStatus;
    switch (status) {
    case CompatibilityStatus::verifiedLocal:
    case CompatibilityStatus::nativePreferred: return "green";
    case CompatibilityStatus::supported:
    case CompatibilityStatus::storySupported: return "blue";
    case CompatibilityStatus::heavy24GB:
    case CompatibilityStatus::m3MeshAdvised:
    case CompatibilityStatus::cautionAntiCheat: return "orange";
    case CompatibilityStatus::blockedAntiCheat: return "red";
    }
    return "blue";
}

bool isRunningGame(const SteamGame& game, const std::optional<SteamGame>& runningGame,
                   const std::optional<QString>& runningName) {
    if (runningGame && runningGame->appID == game.appID) return true;
    return runningName && *runningName == game.name;
}

SteamStatusBadge steamStatusBadge(const SteamGame& game, bool running) {
    if (game.installState == steam::InstallState::Downloading) return SteamStatusBadge::downloading;
    return running ? SteamStatusBadge::running : SteamStatusBadge::none;
}

ImportedKindFacts importedKindFacts(importer::ImportedGameKind kind) {
    using importer::ImportedGameKind;
    switch (kind) {
    case ImportedGameKind::windowsGame: return {"gamecontroller.fill", "Windows", "Play", "play.fill", true, true};
    case ImportedGameKind::windowsInstaller:
        return {"shippingbox.fill", "Installer", "Run Installer", "arrow.down.circle.fill", true, false};
    case ImportedGameKind::macApp:
        return {"apple.logo", text::platformWordingOfFixedText("macOS Native"), "Play", "play.fill", false, true};
    case ImportedGameKind::macInstaller:
        return {"arrow.down.doc.fill", "macOS Package", "Run Installer", "arrow.down.circle.fill", false, false};
    case ImportedGameKind::consoleGame:
        return {"arcade.stick.console.fill", "Zovavov", "Play", "play.fill", false, true};
    }
    return {};
}

ImportedProgressBadge importedProgressBadge(importer::ImportedGameKind kind,
                                            const ledger::LocalGameProgressSummary& progress) {
    if (!importedKindFacts(kind).showsProgress) return {};
    if (progress.unlockedCount() >= 1) {
        return {ImportedProgressKind::completion, progress.formattedPercent(),
                gamefacts::completionBarTint(progress.roundedPercent())};
    }
    if (progress.binarySHA256) return {ImportedProgressKind::verified, "Verified", PillTint::green};
    return {};
}

std::string_view progressKindName(ImportedProgressKind kind) {
    switch (kind) {
    case ImportedProgressKind::completion: return "completion";
    case ImportedProgressKind::verified: return "verified";
    case ImportedProgressKind::none: break;
    }
    return "";
}

QString containingFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

}  // namespace tolvane::app::library
