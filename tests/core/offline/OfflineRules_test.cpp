/*
 * Checks the rules that turn a game's ID and category names into an offline verdict with a note. A
 * known exception for the ID decides first, and otherwise the categories do; the verdict then has
 * a raw word for JSON and a label for display.
 */
#include <gtest/gtest.h>

#include "core/offline/OfflineRules.h"

namespace tolvane::offline {
namespace {

struct ClassifyCase {
    std::uint32_t appID;
    std::vector<std::string> categories;
    OfflineVerdict verdict;
};

TEST(OfflineRules, VerdictsFromCategories) {
    // Single-player alone works offline, online play alone is OnlineOnly, and both together need a
    // first sign-in. Names match as a whole: "Single Player" counts, but " Single Player" with a
    // leading space and "Single Player Campaign" give Unknown. The rows for 1174180 get the same
    // verdict with and without categories, because its exception wins.
    const std::vector<ClassifyCase> cases{
        {1174180, {"Multi-player"}, OfflineVerdict::NeedsFirstSignIn},
        {1174180, {}, OfflineVerdict::NeedsFirstSignIn},
        {1, {}, OfflineVerdict::Unknown},
        {1, {"Steam Achievements", "Full controller support"}, OfflineVerdict::Unknown},
        {1, {"Single-player", "Steam Cloud"}, OfflineVerdict::WorksOffline},
        {1, {"Single-player", "Online Co-op"}, OfflineVerdict::NeedsFirstSignIn},
        {1, {"Single-player", "Online PvP"}, OfflineVerdict::NeedsFirstSignIn},
        {1, {"Online PvP"}, OfflineVerdict::OnlineOnly},
        {1, {"MMO"}, OfflineVerdict::OnlineOnly},
        {1, {"Massively Multiplayer"}, OfflineVerdict::Unknown},
        {1, {"Single Player"}, OfflineVerdict::WorksOffline},
        {1, {"Single Player Campaign"}, OfflineVerdict::Unknown},
        {1, {" Single Player"}, OfflineVerdict::Unknown},
        {1, {"Cross-Platform Multiplayer", "Single-player"}, OfflineVerdict::NeedsFirstSignIn},
    };
    for (const ClassifyCase& c : cases) {
        // The guard in the message matters, since categories[0] on an empty vector is undefined.
        EXPECT_EQ(classify(c.appID, c.categories).verdict, c.verdict)
            << c.appID << " " << (c.categories.empty() ? "" : c.categories[0]);
    }
}

TEST(OfflineRules, NotesLabelsAndJson) {
    // Compares the whole result, so the exception's own note must come through too.
    EXPECT_EQ(classify(1174180, {"Multi-player"}), *knownException(1174180));
    EXPECT_FALSE(knownException(1).has_value());
    EXPECT_EQ(classify(1, {}).note,
              "Steam did not list categories for this game, so Tolvane will not promise offline play.");
    EXPECT_EQ(toJson(classify(1, {"MMO"})).to_json_string(),
              "{\"verdict\":\"onlineOnly\",\"label\":\"Online only\",\"note\":\"Multiplayer or online categories "
              "only \xE2\x80\x94 this game needs the internet while it runs.\"}");
    EXPECT_EQ(verdictFromRaw("needsFirstSignIn"), OfflineVerdict::NeedsFirstSignIn);
    EXPECT_EQ(verdictFromRaw("offline"), std::nullopt);
    EXPECT_EQ(label(OfflineVerdict::Unknown), "Offline: unknown");
}

}  // namespace
}  // namespace tolvane::offline
