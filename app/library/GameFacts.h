#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamGame.h"
#include "core/steam/AchievementProgress.h"

// The texts and colours of a Steam game's facts as the inspector's info card and the detail modal show them.
namespace tolvane::app::gamefacts {

// Green from 75, orange from 50, red below.
PillTint metacriticTint(std::int64_t score);
// Green from 80, blue from 65, orange below.
PillTint reviewTint(std::int64_t percentage);
// Thumbs up from 70.
std::string_view reviewThumbSymbol(std::int64_t percentage);
// The completion percentage's colour: green from 50 %, else secondary with nothing unlocked, else the accent.
PillTint completionTextTint(const steam::SteamAchievementProgress& progress);
// The completion bar's: green from 50 %, else the accent.
PillTint completionBarTint(const steam::SteamAchievementProgress& progress);
// The same for a rounded percentage.
PillTint completionBarTint(std::int64_t roundedPercent);
// The unlocked share of all achievements, 0 without any.
double completionFraction(const steam::SteamAchievementProgress& progress);
// The first six unlocked achievements in stored order, as yellow check pills.
std::vector<GamePill> unlockedAchievementPills(const steam::SteamAchievementProgress& progress);

// The summary's languages joined with ", "; with a limit, only that many and " +" the number of the others.
std::string languagesText(const std::vector<std::string>& languages, std::optional<std::size_t> limit);

struct FactRow {
    std::string label;
    std::string value;

    friend bool operator==(const FactRow&, const FactRow&) = default;
};

// The info card's facts: developer, publisher (unless it is the developer), franchise, release date, genre,
// platforms and up to five languages.
std::vector<FactRow> infoCardFacts(const ResolvedSteamGameDetails& details);

// What the detail modal reads besides the resolved details.
struct DetailContext {
    // The Steam game of the id in the bottle, when there is one.
    const SteamGame* installedGame = nullptr;
    std::int64_t playMinutes = 0;
    std::int64_t twoWeekMinutes = 0;
};

// The played time as shown, absent below one minute.
std::optional<std::string> playtimeText(std::int64_t minutes);
// Developer, release year, genre and the installed size, those present, joined with " · ".
std::string detailSubtitle(const ResolvedSteamGameDetails& details, const DetailContext& context);
// The modal's information rows.
std::vector<FactRow> detailFacts(const ResolvedSteamGameDetails& details, const DetailContext& context);

// The modal's first action button: stop the running installed game, play the installed one, have Steam install
// it, or none for a title anti-cheat blocks.
enum class DetailPrimaryAction { none, stop, play, install };
DetailPrimaryAction detailPrimaryAction(const SteamGame* installedGame, bool running,
                                        const catalogue::GameDefinition* definition);

}  // namespace tolvane::app::gamefacts
