/*
 * Fills in AppInfoSummary fields and checks the badges, labels, dates and flags that its methods
 * derive from them. Every test builds its own summaries, so nothing carries over from one test to
 * the next. Tables pair an input with its expected result, and an empty optional means that there
 * is no label, date or year to show.
 */
#include <gtest/gtest.h>

#include "core/steam/AppInfoSummary.h"

namespace tolvane::steam {
namespace {

AppInfoSummary withCategories(std::set<std::int64_t> categories) {
    AppInfoSummary summary;
    summary.categories = std::move(categories);
    return summary;
}

TEST(AppInfoSummary, PlayModeBadges) {
    using Badges = std::vector<std::string>;
    // Category 1 alone gives Multiplayer, but together with 9 it gives just Co-op. The badges are
    // compared as vectors, so their order counts too.
    const std::vector<std::pair<std::set<std::int64_t>, Badges>> cases{
        {{38}, {"Online Co-op"}},
        {{1, 9}, {"Co-op"}},
        {{1}, {"Multiplayer"}},
        {{36, 9}, {"Co-op", "Online PvP"}},
        {{39}, {"Co-op", "Split-Screen / Local"}},
        {{2, 27}, {"Single-Player", "Cross-Platform"}},
    };
    for (const auto& [categories, badges] : cases) EXPECT_EQ(withCategories(categories).playModeBadges(), badges);
    const AppInfoSummary coop = withCategories({38});
    EXPECT_TRUE(coop.isCoop() && coop.isOnlineCoop() && !coop.isMultiplayer());
}

TEST(AppInfoSummary, ReviewLabels) {
    struct Case {
        std::optional<std::int64_t> score;
        std::optional<std::int64_t> percentage;
        std::optional<std::string> label;
    };
    // The percentage is required: absent or 0 gives no label, even with a score of 5. The score is
    // optional, as 39 without one still reads Negative. The wording doesn't follow the percentage
    // alone: 50 with score 7 reads Positive, while 72 with score 0 reads Mostly Positive.
    const std::vector<Case> cases{
        {7, 50, "50% Positive"},        {0, 72, "72% Mostly Positive"},     {12, 96, "96% Overwhelmingly Positive"},
        {8, 92, "92% Very Positive"},   {std::nullopt, 39, "39% Negative"}, {5, 0, std::nullopt},
        {5, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        AppInfoSummary summary;
        summary.reviewScore = c.score;
        summary.reviewPercentage = c.percentage;
        EXPECT_EQ(summary.reviewLabel(), c.label);
    }
}

TEST(AppInfoSummary, ControllerLabelAndFeatureBadges) {
    AppInfoSummary summary;
    EXPECT_EQ(summary.controllerLabel(), std::nullopt);
    EXPECT_TRUE(summary.featureBadges().empty());
    summary.controllerSupport = "FULL";
    EXPECT_EQ(summary.controllerLabel(), "Full Controller Support");
    // controllerSupport is still "FULL" here, so the first badge joins that label with DualSense.
    summary.categories = {57, 23, 22, 30, 62, 41, 52};
    EXPECT_EQ(summary.featureBadges(),
              (std::vector<std::string>{"Full Controller \xC2\xB7 DualSense", "Steam Cloud", "Achievements",
                                        "Steam Workshop", "Family Sharing", "Remote Play", "VR Supported"}));
    EXPECT_EQ(withCategories({18}).controllerLabel(), "Partial Controller Support");
}

TEST(AppInfoSummary, ReleaseDatesInUtc) {
    // The lower bound is exclusive: 631152000 is midnight on Jan 1, 1990 and gives nothing, one
    // second later gives a date. 1704067199 is the last second of 2023 in UTC, so a local time
    // zone east of it would show 2024.
    const std::vector<std::tuple<std::int64_t, std::optional<std::string>, std::optional<std::int64_t>>> cases{
        {631152000, std::nullopt, std::nullopt},
        {631152001, "Jan 1, 1990", 1990},
        {1540512000, "Oct 26, 2018", 2018},
        {951782400, "Feb 29, 2000", 2000},
        {1704067199, "Dec 31, 2023", 2023}};
    for (const auto& [timestamp, date, year] : cases) {
        AppInfoSummary summary;
        summary.releaseTimestamp = timestamp;
        EXPECT_EQ(summary.formattedReleaseDate(), date) << timestamp;
        EXPECT_EQ(summary.releaseYear(), year) << timestamp;
    }
}

TEST(AppInfoSummary, GameTypesAndNativeMacOS) {
    // Letter case doesn't matter, and an empty type counts as a game.
    for (const auto& [type, game] : std::vector<std::pair<std::string, bool>>{
             {"DLC", false}, {"", true}, {"Demo", true}, {"BETA", true}, {"game", true}, {"Tool", false}}) {
        AppInfoSummary summary;
        summary.type = type;
        EXPECT_EQ(summary.isGame(), game) << type;
    }
    AppInfoSummary summary;
    summary.osList = {"windows", "macos"};
    EXPECT_TRUE(summary.hasNativeMacOS());
}

}  // namespace
}  // namespace tolvane::steam
