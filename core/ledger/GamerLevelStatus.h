#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/ledger/LocalProgress.h"
#include "core/ledger/SealedEntry.h"
#include "core/steam/AchievementProgress.h"

namespace tolvane::ledger {

// The player's points, level, achievement totals, best game and the ledger's health.
struct GamerLevelStatus {
    std::int64_t level = 0;
    std::optional<std::int64_t> steamPlayerLevel;
    std::int64_t totalXP = 0;
    std::int64_t xpIntoCurrentLevel = 0;
    std::int64_t xpNeededForNextLevel = 100;
    std::int64_t steamXP = 0;
    std::int64_t localDiscXP = 0;
    std::int64_t consoleWebXP = 0;
    std::int64_t totalAchievementsUnlocked = 0;
    std::int64_t totalAchievementsTracked = 0;
    double overallCompletionPercent = 0;
    std::optional<std::string> bestGameTitle;
    std::int64_t bestGamePercent = 0;
    std::int64_t bestGamePoints = 0;
    std::int64_t verifiedChainEvents = 0;
    std::int64_t rejectedTamperedEvents = 0;

    friend bool operator==(const GamerLevelStatus&, const GamerLevelStatus&) = default;
};

struct GamerLevelInputs {
    // Steam's achievement progress, in the order the caller holds it (it settles exact ties for the best game).
    std::span<const steam::SteamAchievementProgress> steamAchievements;
    std::optional<std::int64_t> steamPlayerLevel;
    // The best Steam game's title by application id; without it the progress's own name is used.
    std::function<std::string(std::uint32_t)> steamGameTitleLookup;
    // The summaries of the imported games that are games (not installers), in list order.
    std::span<const LocalGameProgressSummary> localGames;
    std::span<const SealedEntry> verifiedEntries;
    std::int64_t rejectedTamperedCount = 0;
};

GamerLevelStatus computeGamerLevelStatus(const GamerLevelInputs& inputs);

}  // namespace tolvane::ledger
