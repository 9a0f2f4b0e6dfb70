#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tolvane::steam {

// The store facts of one application that the library shows, as read from Steam's appinfo.vdf cache, and the
// labels and badges derived from them.
struct AppInfoSummary {
    std::uint32_t appID = 0;
    std::string name;
    std::string type = "Game";
    std::optional<std::string> developer;
    std::optional<std::string> publisher;
    std::optional<std::string> franchise;
    std::optional<std::int64_t> releaseTimestamp;
    std::optional<std::int64_t> reviewScore;
    std::optional<std::int64_t> reviewPercentage;
    std::optional<std::int64_t> metacriticScore;
    std::optional<std::string> controllerSupport;
    std::vector<std::string> osList;
    std::set<std::int64_t> categories;
    std::vector<std::string> steamGenres;
    std::vector<std::string> languages;

    bool isSinglePlayer() const;
    bool isMultiplayer() const;
    bool isCoop() const;
    bool isOnlineCoop() const;
    bool isLocalOrSplitScreen() const;
    bool isPvP() const;
    bool isCrossPlatform() const;
    bool hasSteamCloud() const;
    bool hasAchievements() const;
    bool hasWorkshop() const;
    bool hasDualSense() const;
    bool hasFamilySharing() const;
    bool hasRemotePlay() const;
    bool hasVR() const;
    bool hasNativeMacOS() const;
    // Whether Steam lists a build for the system this program runs on ("macos" there, "linux" here).
    bool hasNativeHostBuild() const;
    bool isGame() const;

    // "92% Very Positive"; absent without a positive percentage.
    std::optional<std::string> reviewLabel() const;
    std::optional<std::string> controllerLabel() const;
    // "Oct 26, 2018" in UTC; absent for dates up to 1 January 1990.
    std::optional<std::string> formattedReleaseDate() const;
    std::optional<std::int64_t> releaseYear() const;
    std::vector<std::string> playModeBadges() const;
    std::vector<std::string> featureBadges() const;

    friend bool operator==(const AppInfoSummary&, const AppInfoSummary&) = default;
};

}  // namespace tolvane::steam
