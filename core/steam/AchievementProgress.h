#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane::steam {

struct SteamAchievementItem {
    std::string id;
    std::string title;
    std::string detail;
    bool unlocked = false;
    // Seconds since 1 January 1970 UTC.
    std::optional<std::uint32_t> unlockedAtUnixSeconds;

    friend bool operator==(const SteamAchievementItem&, const SteamAchievementItem&) = default;
};

// One game's achievements and how far the user has got.
struct SteamAchievementProgress {
    std::uint32_t appID = 0;
    std::optional<std::string> gameName;
    std::int64_t unlockedCount = 0;
    std::int64_t totalCount = 0;
    std::vector<SteamAchievementItem> items;
    bool hasSyncedUserStats = false;

    double completionPercent() const;
    std::int64_t roundedPercent() const;
    // "0%", "<1%" or the rounded percentage up to "100%".
    std::string formattedPercent() const;
    // Points: 10 per unlocked achievement and 100 more when all are unlocked; 0 with nothing tracked or unlocked.
    std::int64_t achievementPoints() const;

    friend bool operator==(const SteamAchievementProgress&, const SteamAchievementProgress&) = default;
};

// The achievements of a game from Steam's binary schema file and, when given, the user's statistics file.
// Absent when the schema holds no achievement for the game.
std::optional<SteamAchievementProgress> parseAchievementProgress(
    std::uint32_t appID, std::span<const std::uint8_t> schemaData,
    std::optional<std::span<const std::uint8_t>> userStatsData);

}  // namespace tolvane::steam
