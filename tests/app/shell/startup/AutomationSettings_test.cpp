/*
 * Pins down how environment variables turn into automation settings, and how these, together with
 * the stored tour state, choose the way the application starts. A map stands in for the real
 * environment, so no test depends on the machine's variables. The plan tests run the same reading
 * step first and therefore cover both stages in a row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/shell/startup/AutomationSettings.h"
#include "app/shell/startup/StartupPlan.h"

namespace tolvane::app::startup {
namespace {

using Environment = std::map<std::string, std::string>;

// Keeps an unset variable (nullopt) apart from one set to an empty string; the tutorial step
// counts as present in the second case only.
AutomationSettings settingsOf(const Environment& environment) {
    return AutomationSettings::read([&](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    });
}

// The limits lie around 32 bits: 4294967295 is the largest value that fits, and 4294967296 is one
// too many. Leading zeros don't mean octal, so "007" is 7, while "0x2DA" is refused although it is
// 730 in hexadecimal. Zero is a valid id and differs from no id.
TEST(AutomationSettings, AppIDParsesOnlyPlainUnsigned32BitDecimals) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> id;
    } cases[] = {
        {"730", 730u},
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"007", 7u},
        {"4294967296", {}},
        {"", {}},
        {"-1", {}},
        {"abc", {}},
        {" 730", {}},
        {"730 ", {}},
        {"+730", {}},
        {"0x2DA", {}},
        {"7.3", {}},
        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseAppID(c.text), c.id) << "'" << c.text << "'";
}

// All three switches get the same value at once, so each spelling is checked against each switch.
TEST(AutomationSettings, SwitchesCountOnlyForExactlyOne) {
    for (const char* value : {"01", "true", " 1", "", "1 ", "yes", "2"}) {
        const AutomationSettings settings = settingsOf(
            {{"TOLVANE_STREAM_SHEET", value}, {"TOLVANE_AUTOLAUNCH", value}, {"TOLVANE_SKIP_TUTORIAL", value}});
        EXPECT_FALSE(settings.streamSheet) << value;
        EXPECT_FALSE(settings.autoLaunch) << value;
        EXPECT_FALSE(settings.skipTutorial) << value;
    }
    const AutomationSettings on =
        settingsOf({{"TOLVANE_STREAM_SHEET", "1"}, {"TOLVANE_AUTOLAUNCH", "1"}, {"TOLVANE_SKIP_TUTORIAL", "1"}});
    EXPECT_TRUE(on.streamSheet);
    EXPECT_TRUE(on.autoLaunch);
    EXPECT_TRUE(on.skipTutorial);
}

TEST(AutomationSettings, PresenceAndFolderRules) {
    // The step counts by presence, even when empty, whereas the screenshot folder needs a
    // non-empty value.
    EXPECT_TRUE(settingsOf({{"TOLVANE_TUTORIAL_STEP", ""}}).tutorialStepPresent);
    EXPECT_FALSE(settingsOf({}).tutorialStepPresent);
    EXPECT_TRUE(settingsOf({{"TOLVANE_RENDER_SHOTS", "/tmp/shots"}}).renderShots);
    EXPECT_FALSE(settingsOf({{"TOLVANE_RENDER_SHOTS", ""}}).renderShots);
    EXPECT_EQ(settingsOf({{"TOLVANE_LIVE_LAUNCH_VERIFY", "abc"}}).liveVerifyAppID, std::nullopt);
    EXPECT_EQ(settingsOf({{"TOLVANE_LIVE_LAUNCH_VERIFY", "730"}}).liveVerifyAppID, 730u);
}

// The four values of a plan are the road, the remote page, the auto launch and the tour. For the
// tour, auto launch beats a forced step, and a forced step beats the stream sheet, the skip switch
// and a completed tour. On the screenshot and verification roads the other three values stay
// false, even with the stream sheet requested.
TEST(StartupPlan, RoadsAndTourDecision) {
    using Road = StartupPlan::Road;
    const struct {
        const char* name;
        Environment environment;
        bool tutorialCompleted;
        StartupPlan plan;
    } cases[] = {
        {"first run opens the tour", {}, false, {Road::normal, false, false, true}},
        {"completed tour stays closed", {}, true, {Road::normal, false, false, false}},
        {"forced step opens a completed tour",
         {{"TOLVANE_TUTORIAL_STEP", "3"}},
         true,
         {Road::normal, false, false, true}},
        {"stream sheet: remote page, no tour",
         {{"TOLVANE_STREAM_SHEET", "1"}},
         false,
         {Road::normal, true, false, false}},
        {"stream sheet with a forced step",
         {{"TOLVANE_STREAM_SHEET", "1"}, {"TOLVANE_TUTORIAL_STEP", ""}},
         false,
         {Road::normal, true, false, true}},
        {"skip tutorial", {{"TOLVANE_SKIP_TUTORIAL", "1"}}, false, {Road::normal, false, false, false}},
        {"skip tutorial loses to a forced step",
         {{"TOLVANE_SKIP_TUTORIAL", "1"}, {"TOLVANE_TUTORIAL_STEP", "x"}},
         false,
         {Road::normal, false, false, true}},
        {"auto launch on a first run: no tour",
         {{"TOLVANE_AUTOLAUNCH", "1"}},
         false,
         {Road::normal, false, true, false}},
        {"auto launch with a forced step: still no tour",
         {{"TOLVANE_AUTOLAUNCH", "1"}, {"TOLVANE_TUTORIAL_STEP", "1"}},
         false,
         {Road::normal, false, true, false}},
        {"screenshots win over everything",
         {{"TOLVANE_RENDER_SHOTS", "/tmp/s"}, {"TOLVANE_LIVE_LAUNCH_VERIFY", "730"}},
         false,
         {Road::screenshots, false, false, false}},
        {"live verification",
         {{"TOLVANE_LIVE_LAUNCH_VERIFY", "730"}, {"TOLVANE_STREAM_SHEET", "1"}},
         false,
         {Road::liveVerification, false, false, false}},
        {"unparsable id starts normally and honours the stream sheet",
         {{"TOLVANE_LIVE_LAUNCH_VERIFY", "abc"}, {"TOLVANE_STREAM_SHEET", "1"}},
         false,
         {Road::normal, true, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(planStartup(settingsOf(c.environment), c.tutorialCompleted), c.plan) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::startup
