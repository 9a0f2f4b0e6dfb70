/*
 * Checks the advice given when a run's average frame rate falls short, and how that advice changes
 * a profile. suggestion() picks a direction and a reason from the frame rate and the current
 * profile, and adjusted() applies them. Two shortfall tests exist, and the table shows that they
 * part on NaN.
 */
#include "core/profile/AutoTune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolvane::profile {
namespace {

const model::GameProfile kLowAt1080p{8, 8192, 60, "1920x1080", "FSR 2 Performance", "Low", {}};

TEST(AutoTune, SuggestionsForBothShortfallTests) {
    struct Case {
        double fps;
        const model::GameProfile* profile;
        std::optional<Suggestion> application;
        std::optional<Suggestion> library;
    };
    const Suggestion below449{
        Direction::lowerToOne080p,
        "The last run averaged 44.9 FPS \u2014 below 45 \u2014 so 1080p with FSR Performance is the "
        "honest setting for this machine."};
    const Suggestion balanced30{Direction::lowerToBalanced,
                                "The last run averaged 30.0 FPS at 1080p \u2014 switch the upscaler to Performance to "
                                "leave room for the frame rate."};
    const Suggestion nan{Direction::lowerToOne080p,
                         "The last run averaged NaN FPS \u2014 below 45 \u2014 so 1080p with FSR Performance is the "
                         "honest setting for this machine."};
    // Both ends are excluded: 45 and 0 give no advice, 44.9 does. Comparisons with NaN are false,
    // so "inside the range" fails for it while "not outside" holds. The rows keep the address of
    // what assumedProfile() returns, so it has to refer to an object that outlives the table.
    const std::vector<Case> cases = {
        {45, &assumedProfile(), std::nullopt, std::nullopt}, {0, &assumedProfile(), std::nullopt, std::nullopt},
        {-1, &assumedProfile(), std::nullopt, std::nullopt}, {44.9, &assumedProfile(), below449, below449},
        {30, &kLowAt1080p, balanced30, balanced30},          {NAN, &assumedProfile(), std::nullopt, nan},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suggestion(c.fps, *c.profile, ShortfallTest::strictlyInside), c.application) << c.fps;
        EXPECT_EQ(suggestion(c.fps, *c.profile, ShortfallTest::notOutside), c.library) << c.fps;
    }
    model::GameProfile mediumAt1080p = kLowAt1080p;
    // The tier alone decides here: at 1080p, Low leads to lowerToBalanced, while Medium still has
    // the 1080p step to take.
    mediumAt1080p.qualityTier = "Medium";
    EXPECT_EQ(suggestion(30, mediumAt1080p)->direction, Direction::lowerToOne080p);
}

TEST(AutoTune, AdjustedProfiles) {
    const Suggestion toOne080p = *suggestion(44.9, assumedProfile());
    EXPECT_EQ(adjusted(assumedProfile(), toOne080p),
              (model::GameProfile{8, 8192, 60, "1920x1080", "FSR 2 Performance", "Low", {toOne080p.reason}}));

    const model::GameProfile fast{6, 6144, 120, "2560x1440", "FSR 2 Quality", "High", {"measured"}};
    const Suggestion toBalanced{Direction::lowerToBalanced, "why"};
    // This direction leaves CPUs, memory, refresh rate and resolution alone. It sets the upscaler
    // to FSR 2 Performance and the tier to Low, and adds its reason after the notes already there.
    EXPECT_EQ(adjusted(fast, toBalanced),
              (model::GameProfile{6, 6144, 120, "2560x1440", "FSR 2 Performance", "Low", {"measured", "why"}}));
}

TEST(AutoTune, SuggestionDocument) {
    EXPECT_EQ((Suggestion{Direction::lowerToBalanced, "r"}).toJson().to_json_string(),
              R"({"direction":"lowerToBalanced","reason":"r"})");
    EXPECT_EQ(assumedProfile(), (model::GameProfile{8, 8192, 60, "2560x1440", "FSR 2 Quality", "High", {}}));
}

}  // namespace
}  // namespace tolvane::profile
