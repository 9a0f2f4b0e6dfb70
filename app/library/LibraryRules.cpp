/*
 * Holds the library page's small decisions on buttons, badges, colours and running state as
 * functions of their arguments alone. Installed state comes before catalogue status where both
 * matter, and texts are returned as views of string literals, so callers need not copy them.
 */
#include "app/library/LibraryRules.h"

#include "app/library/GameFacts.h"

namespace tolvane::app::library {

// Both parts are required: a known format without a settings path, or a path without a format, is
// not tunable.
bool isTunable(const catalogue::GameDefinition& definition) {
    return definition.configFormat != patchers::ConfigFormat::none && definition.relativeSettingsPath.has_value();
}

// A null `installed` means the title isn't installed. The playable check comes first, so a blocked
// title that is already playable still gets a play button; the block only withholds install.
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
    // Reached only by a value outside the listed ones. With no default case, compilers can warn
    // when a new status lacks a colour.
    return "blue";
}

bool isRunningGame(const SteamGame& game, const std::optional<SteamGame>& runningGame,
                   const std::optional<QString>& runningName) {
    if (runningGame && runningGame->appID == game.appID) return true;
    // A different id in runningGame doesn't settle the matter: the name is still compared, exactly
    // and with letter case.
    return runningName && *runningName == game.name;
}

SteamStatusBadge steamStatusBadge(const SteamGame& game, bool running) {
    // Downloading hides the running badge when both hold, the reverse of the inspector's main
    // action, where running comes first.
    if (game.installState == steam::InstallState::Downloading) return SteamStatusBadge::downloading;
    return running ? SteamStatusBadge::running : SteamStatusBadge::none;
}

QString containingFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    // Cutting at the last slash turns "/Games/a.exe" into "/Games". For "/a.exe" the slash is at 0
    // and the cut would be empty, so the root is returned; a path without a slash gives an empty
    // text.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

}  // namespace tolvane::app::library
