/*
 * Adds up the player's points from Steam achievements, local games and console or web sessions,
 * and derives level, completion and best game from them. One pass over each input list feeds the
 * running totals, and the first two passes also compete for a single best game. The level is
 * worked out last, since levelAndProgress needs the full total.
 */
#include "core/ledger/GamerLevelStatus.h"

#include "core/ledger/LevelCurve.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::ledger {
namespace {

struct Best {
    std::int64_t points = 0;
    std::int64_t percent = 0;
    std::optional<std::string> title;

    bool beatenBy(std::int64_t otherPoints, std::int64_t otherPercent) const {
        // Both comparisons are strict, so on an exact tie the earlier game stays, and Steam games
        // come before local ones. With 50 points each, 60 percent beats 40.
        return otherPoints > points || (otherPoints == points && otherPercent > percent);
    }
};

std::string steamTitle(const GamerLevelInputs& inputs, const steam::SteamAchievementProgress& progress) {
    // A lookup that is set has the last word, even when the progress carries a name of its own.
    if (inputs.steamGameTitleLookup) return inputs.steamGameTitleLookup(progress.appID);
    if (progress.gameName) return *progress.gameName;
    return "Steam App " + text::formatInteger(progress.appID);
}

}  // namespace

GamerLevelStatus computeGamerLevelStatus(const GamerLevelInputs& inputs) {
    GamerLevelStatus status;
    Best best;
    std::int64_t unlocked = 0;
    std::int64_t tracked = 0;
    for (const steam::SteamAchievementProgress& progress : inputs.steamAchievements) {
        // A game without achievements counts neither in the totals nor for the best game.
        if (progress.totalCount <= 0) continue;
        unlocked += progress.unlockedCount;
        tracked += progress.totalCount;
        const std::int64_t points = progress.achievementPoints();
        status.steamXP += points;
        if (best.beatenBy(points, progress.roundedPercent())) {
            best = {points, progress.roundedPercent(), steamTitle(inputs, progress)};
        }
    }
    for (const LocalGameProgressSummary& summary : inputs.localGames) {
        unlocked += summary.unlockedCount();
        tracked += static_cast<std::int64_t>(summary.achievements.size());
        const std::int64_t points = summary.earnedXP();
        status.localDiscXP += points;
        if (best.beatenBy(points, summary.roundedPercent())) best = {points, summary.roundedPercent(), summary.title};
    }
    for (const SealedEntry& entry : inputs.verifiedEntries) {
        // Other kinds are left out because local play earns its points through the achievements
        // summed above.
        if (entry.kind == EventKind::ConsoleOrWebSession) status.consoleWebXP += entry.xpDelta;
    }
    status.totalXP = status.steamXP + status.localDiscXP + status.consoleWebXP;
    const LevelProgress level = levelAndProgress(status.totalXP);
    status.level = level.level;
    status.xpIntoCurrentLevel = level.intoLevel;
    status.xpNeededForNextLevel = level.needed;
    status.totalAchievementsUnlocked = unlocked;
    status.totalAchievementsTracked = tracked;
    // Weighted by achievements, not averaged by game: 5 of 10 and 0 of 30 give 12.5 percent, not
    // 25. The test avoids dividing by zero.
    status.overallCompletionPercent =
        tracked > 0 ? static_cast<double>(unlocked) / static_cast<double>(tracked) * 100.0 : 0.0;
    // A game can lead on percent alone with 0 points; its percent is then reported, but no title.
    if (best.points >= 1) status.bestGameTitle = best.title;
    status.bestGamePercent = best.percent;
    status.bestGamePoints = best.points;
    status.verifiedChainEvents = static_cast<std::int64_t>(inputs.verifiedEntries.size());
    status.rejectedTamperedEvents = inputs.rejectedTamperedCount;
    status.steamPlayerLevel = inputs.steamPlayerLevel;
    return status;
}

}  // namespace tolvane::ledger
