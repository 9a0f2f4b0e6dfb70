#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/home/SpotlightEntry.h"
#include "app/import/ImportedGame.h"
#include "core/model/EngineIdentity.h"
#include "core/model/GameProfile.h"

// The home page's rules that need no view: the spotlight's hint and primary action, what a card's or row's
// buttons do, what a tap does and which badges show.
namespace tolvane::app::home {

// The one-line hint under the spotlight: how the game runs here, then its play time.
struct FooterHint {
    QString text;
    std::string_view symbol;
    PillTint tint = PillTint::secondary;

    friend bool operator==(const FooterHint&, const FooterHint&) = default;
};
FooterHint spotlightFooterHint(const SpotlightEntry& entry, std::int64_t playMinutes,
                               const std::optional<model::GameProfile>& profile, model::CPUArchitecture architecture);

// " · " and the formatted minutes from one minute on, else nothing.
QString playtimeSuffix(std::int64_t minutes);
// The formatted minutes from one minute on, else empty.
QString playtimeText(std::int64_t minutes);

// The spotlight's one primary button and the list row's action button.
enum class PrimaryAction { stop, details, play, getOnSteam };
// The spotlight: Stop while its installed, playable game runs (by exact name), Details for a blocked playable
// game, Play for another playable game, else Get on Steam.
PrimaryAction spotlightPrimaryAction(const SpotlightEntry& entry, const std::optional<QString>& runningName);
// The list row: Stop while the installed game runs, Details for a blocked installed game, Play for a playable one,
// else Get on Steam.
PrimaryAction listRowAction(const SpotlightEntry& entry, const std::optional<QString>& runningName);
std::string_view rawValue(PrimaryAction action);

// The face of the spotlight's primary button: its text, symbol and whether it takes clicks. Play reads
// "Starting…" with the hourglass, disabled, while a launch is under way.
struct PrimaryButtonFace {
    QString title;
    std::string_view symbol;
    bool enabled = true;

    friend bool operator==(const PrimaryButtonFace&, const PrimaryButtonFace&) = default;
};
PrimaryButtonFace primaryButtonFace(PrimaryAction action, bool launching);

// What the round button among a card's hover actions does; a card never stops a game.
enum class CardAction { selectInLibrary, install, play };
struct CardPrimary {
    CardAction action = CardAction::install;
    std::string_view symbol;

    friend bool operator==(const CardPrimary&, const CardPrimary&) = default;
};
CardPrimary cardPrimary(const SpotlightEntry& entry);
std::string_view rawValue(CardAction action);

// A tap on a card or row: move the spotlight to the entry when it is one of the spotlight's; else open the detail
// modal of a game that is not installed; else select the installed game in the library.
struct TapAction {
    enum Kind { moveSpotlight, inspect, selectInLibrary };
    Kind kind = inspect;
    // The spotlight position for moveSpotlight.
    int spotlightIndex = -1;

    friend bool operator==(const TapAction&, const TapAction&) = default;
};
TapAction tapAction(const SpotlightEntry& entry, const std::vector<SpotlightEntry>& spotlight);

// The status icon on a card's cover.
struct StatusIcon {
    std::string_view symbol;
    PillTint tint = PillTint::secondary;
    // White at 0.92 instead of the tint.
    bool whiteSymbol = false;

    friend bool operator==(const StatusIcon&, const StatusIcon&) = default;
};
StatusIcon statusIcon(const SpotlightEntry& entry);

// Ranks up to 3 stand out (yellow on a card, the accent in a row).
bool isTopRank(int rank);

// A card's top strip shows with a play time, while hovered, or while the game is saved; the save button in it
// only while hovered or saved.
bool showsTopStrip(bool hasPlaytime, bool hovered, bool saved);
bool showsSaveButton(bool hovered, bool saved);
// An achievement badge or progress chip shows from one unlocked achievement on (and, for Steam, a known total).
bool showsAchievementBadge(std::int64_t unlockedCount, std::int64_t totalCount);

// The hovered card's key after the pointer left the card with `leaving`: cleared only while it is still that
// card's, so a card the pointer already entered keeps it.
QString hoverKeyAfterLeaving(const QString& current, const QString& leaving);

// The gallery grid's columns for an available width: cards at least 256 points wide, 14 apart, at least one.
int galleryColumns(double width);

// Keys: the saved set's and the art's ("steam:<id>"), and the hover key ("steam-<id>", "imported-<UUID>").
QString steamGameKey(std::uint32_t appID);
QString steamHoverKey(std::uint32_t appID);
QString importedHoverKey(const importer::ImportedGame& game);
// "local:" and the lower-cased, standardised target path.
QString importedGameKey(const importer::ImportedGame& game);

// An imported game's card: the caption shown without play time, and whether the home page lists it at all
// (installers never). The kind's symbol is the library's fallback symbol.
QString kindCaption(const importer::ImportedGame& game);
bool isShownOnHome(importer::ImportedGameKind kind);
// The same title as the running name, compared exactly.
bool isRunningImported(const importer::ImportedGame& game, const std::optional<QString>& runningName);

}  // namespace tolvane::app::home
