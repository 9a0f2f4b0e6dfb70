/*
 * Turns an entry or an imported game, plus a little page state, into the plain values the page
 * draws: texts, symbol names, tints, actions and keys. The functions keep no state of their own.
 * For entries, the order in which blocked, installed and playable are tested settles which fact
 * wins when several hold. The chosen actions are enum values, which separate functions translate
 * into a button face or raw text.
 */
#include "app/home/HomeRules.h"

#include <algorithm>
#include <cmath>

#include "app/artwork/ArtKeys.h"
#include "app/text/QtText.h"
#include "core/steam/LocalConfig.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::home {

namespace {

// The first source that applies wins: the anti-cheat notice, the profile, the installed size, then
// a fixed text per architecture. A blocked game therefore shows no resolution even when a profile
// is passed in.
QString hintHead(const SpotlightEntry& entry, const std::optional<model::GameProfile>& profile,
                 model::CPUArchitecture architecture) {
    if (entry.isBlocked()) return QStringLiteral("Kernel anti-cheat \u00B7 Cloud only");
    if (profile) {
        QString resolution = QString::fromStdString(profile->resolution);
        resolution.replace(QLatin1Char('x'), QChar(0x00D7));
        return resolution + QStringLiteral(" \u00B7 ") + QString::fromStdString(profile->qualityTier);
    }
    if (const QString size = entry.sizeText(); !size.isEmpty()) return size;
    return architecture == model::CPUArchitecture::x86_64
               ? qtText(text::platformWordingOfFixedText("Intel Mac \u00B7 DXVK"))
               : qtText(text::platformWordingOfFixedText("Apple Silicon \u00B7 D3DMetal"));
}

}  // namespace

QString playtimeText(std::int64_t minutes) {
    return minutes >= 1 ? QString::fromStdString(steam::formatMinutes(minutes)) : QString();
}

// Tests the minutes itself, because playtimeText is empty below one minute and the separator would
// be left dangling after the hint.
QString playtimeSuffix(std::int64_t minutes) {
    return minutes >= 1 ? QStringLiteral(" \u00B7 ") + playtimeText(minutes) : QString();
}

FooterHint spotlightFooterHint(const SpotlightEntry& entry, std::int64_t playMinutes,
                               const std::optional<model::GameProfile>& profile, model::CPUArchitecture architecture) {
    FooterHint hint{hintHead(entry, profile, architecture) + playtimeSuffix(playMinutes), "sparkles",
                    PillTint::secondary};
    // Blocked is tested before installed, so a blocked game that is installed keeps the orange
    // shield; the sparkles remain for a game that is neither.
    if (entry.isBlocked()) {
        hint.symbol = "exclamationmark.shield.fill";
        hint.tint = PillTint::orange;
    } else if (entry.isInstalled()) {
        hint.symbol = "checkmark.circle.fill";
        hint.tint = PillTint::green;
    }
    return hint;
}

PrimaryAction spotlightPrimaryAction(const SpotlightEntry& entry, const std::optional<QString>& runningName) {
    // A playable entry has an installed game, so this early return is what lets the next line read
    // installedGame without a test.
    if (!entry.isPlayable()) return PrimaryAction::getOnSteam;
    if (runningName && *runningName == entry.installedGame->name) return PrimaryAction::stop;
    return entry.isBlocked() ? PrimaryAction::details : PrimaryAction::play;
}

PrimaryAction listRowAction(const SpotlightEntry& entry, const std::optional<QString>& runningName) {
    // Comes before the playable test, unlike in the spotlight: an installed game that is running
    // offers Stop here even when it is not playable.
    if (entry.installedGame && runningName && *runningName == entry.installedGame->name) return PrimaryAction::stop;
    // Asks for installed rather than playable, so a blocked game that is installed but not
    // playable gets Details here and Get on Steam in the spotlight.
    if (entry.isBlocked() && entry.isInstalled()) return PrimaryAction::details;
    return entry.isPlayable() ? PrimaryAction::play : PrimaryAction::getOnSteam;
}

std::string_view rawValue(PrimaryAction action) {
    switch (action) {
    case PrimaryAction::stop: return "stop";
    case PrimaryAction::details: return "details";
    case PrimaryAction::play: return "play";
    case PrimaryAction::getOnSteam: return "getOnSteam";
    }
    return "getOnSteam";
}

PrimaryButtonFace primaryButtonFace(PrimaryAction action, bool launching) {
    switch (action) {
    case PrimaryAction::stop: return {QStringLiteral("Stop"), "stop.fill", true};
    case PrimaryAction::details: return {QStringLiteral("Details"), "exclamationmark.shield", true};
    case PrimaryAction::play:
        if (launching) return {QStringLiteral("Starting\u2026"), "hourglass", false};
        return {QStringLiteral("Play"), "play.fill", true};
    case PrimaryAction::getOnSteam: return {QStringLiteral("Get on Steam"), "arrow.down.circle.fill", true};
    }
    return {};
}

CardPrimary cardPrimary(const SpotlightEntry& entry) {
    if (entry.isBlocked()) {
        return {entry.isInstalled() ? CardAction::selectInLibrary : CardAction::install, "exclamationmark.shield.fill"};
    }
    if (entry.isPlayable()) return {CardAction::play, "play.fill"};
    return {CardAction::install, "arrow.down"};
}

std::string_view rawValue(CardAction action) {
    switch (action) {
    case CardAction::selectInLibrary: return "selectInLibrary";
    case CardAction::install: return "install";
    case CardAction::play: return "play";
    }
    return "install";
}

TapAction tapAction(const SpotlightEntry& entry, const std::vector<SpotlightEntry>& spotlight) {
    // The first entry with the same id wins and its index becomes the position: a match on the
    // third entry gives 2.
    for (std::size_t index = 0; index < spotlight.size(); ++index) {
        if (spotlight[index].appID == entry.appID) return {TapAction::moveSpotlight, static_cast<int>(index)};
    }
    return {entry.isInstalled() ? TapAction::selectInLibrary : TapAction::inspect, -1};
}

StatusIcon statusIcon(const SpotlightEntry& entry) {
    if (entry.isBlocked()) return {"exclamationmark.shield.fill", PillTint::orange, false};
    if (entry.isInstalled()) return {"checkmark.circle.fill", PillTint::green, false};
    if (entry.definition != nullptr && entry.definition->nativeMacOSAvailable)
        return {"apple.logo", PillTint::secondary, true};
    return {"gamecontroller.fill", PillTint::secondary, true};
}

// Expects a ranked cell: 0, which ShelfCell uses for no rank, also yields true.
bool isTopRank(int rank) { return rank <= 3; }

bool showsTopStrip(bool hasPlaytime, bool hovered, bool saved) { return hasPlaytime || hovered || saved; }
bool showsSaveButton(bool hovered, bool saved) { return hovered || saved; }
bool showsAchievementBadge(std::int64_t unlockedCount, std::int64_t totalCount) {
    return totalCount > 0 && unlockedCount > 0;
}

// Covers an enter event that arrives before the leave event: with B already current, leaving A
// returns B, while leaving B returns an empty key.
QString hoverKeyAfterLeaving(const QString& current, const QString& leaving) {
    return current == leaving ? QString() : current;
}

// n cards and their gaps take 256n + 14(n - 1) points, so adding one gap to the width makes each
// card cost 270. A width of 796 gives 810 / 270 = 3 columns and 795 gives 2; below 256 the
// quotient is under 1 and max raises it to one column.
int galleryColumns(double width) { return std::max(1, static_cast<int>(std::floor((width + 14) / (256 + 14)))); }

QString steamGameKey(std::uint32_t appID) { return artwork::steamArtKey(appID); }
QString steamHoverKey(std::uint32_t appID) { return QStringLiteral("steam-") + QString::number(appID); }
QString importedHoverKey(const importer::ImportedGame& game) {
    return QStringLiteral("imported-") + QString::fromStdString(game.id.text());
}
// Built from the target path rather than the id, so two imports of one path share this key; the
// hover key goes by id.
QString importedGameKey(const importer::ImportedGame& game) {
    return artwork::localArtKey(QString::fromStdString(game.targetPath));
}

QString kindCaption(const importer::ImportedGame& game) {
    switch (game.kind) {
    case importer::ImportedGameKind::macApp: return qtText(text::platformWordingOfFixedText("macOS"));
    case importer::ImportedGameKind::consoleGame:
        return game.consoleSystemName && !game.consoleSystemName->empty()
                   ? QString::fromStdString(*game.consoleSystemName)
                   : QStringLiteral("Zovavov");
    default: return QStringLiteral("Local .exe");
    }
}

// Names the kinds to show, so a kind added later stays hidden until it is listed here.
bool isShownOnHome(importer::ImportedGameKind kind) {
    return kind == importer::ImportedGameKind::windowsGame || kind == importer::ImportedGameKind::macApp ||
           kind == importer::ImportedGameKind::consoleGame;
}

bool isRunningImported(const importer::ImportedGame& game, const std::optional<QString>& runningName) {
    return runningName && *runningName == QString::fromStdString(game.title);
}

}  // namespace tolvane::app::home
