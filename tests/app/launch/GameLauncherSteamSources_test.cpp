// The Steam launches of every source (the library page, the menu, a companion device, the setup tour and the
// start-up automation) over the launcher's own models: one guard, one refusal, the same trackers.
#include <gtest/gtest.h>

#include "app/optimize/OptimizerSelfTest.h"
#include "app/settings/Defaults.h"
#include "core/text/PlatformWording.h"
#include "tests/app/launch/LauncherRig.h"
#include "tests/app/optimize/LaunchAnswer.h"
#include "tests/app/optimize/TunedProfile.h"

namespace tolvane::app::launch {
namespace {

namespace fs = std::filesystem;
using optimize::LaunchError;
using optimize::testing::crossOverGame;
using optimize::testing::eventually;
using optimize::testing::LaunchAnswer;
using optimize::testing::settle;
using steam::InstallState;

// Sends one game through five entry points of GameLauncher and expects the same outcome from each.
// A Source pairs a test name with a function that starts the launch, and the EverySource tests run
// once for each Source. Two of the functions ignore the game they are given and launch the current
// selection, so a test has to select the same game it passes. The rig's `runtime` records the
// launches and can be closed to hold one back, while the trackers show what the launcher opened.
// The remaining tests look at single sources: their refusals, a stop and a missing profile.
struct Source {
    // Becomes the ending of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    std::function<void(GameLauncher&, const SteamGame&)> launch;
};

// The list is built on the first call, so the registration of the test suite below cannot meet it
// before it exists. The companion's answer is dropped here; tests that need it launch by
// themselves.
const std::vector<Source>& sources() {
    static const std::vector<Source> all = {
        {"page", [](GameLauncher& l, const SteamGame& g) { l.playGameValue(QVariant::fromValue(g.appID), true); }},
        {"menu", [](GameLauncher& l, const SteamGame&) { l.playSelectedGame(true); }},
        {"companion", [](GameLauncher& l, const SteamGame& g) { l.launchFromCompanion(g.appID, [](auto) {}); }},
        {"tour", [](GameLauncher& l, const SteamGame& g) { l.launchFromTour(g); }},
        {"automation", [](GameLauncher& l, const SteamGame&) { l.launchSelectedWithTunedProfile(); }},
    };
    return all;
}

// A tuned profile, and the game "Chosen" selected with a settings file the profile is written into.
class SteamSourcesTest : public testing::LauncherRig {
protected:
    // The stored values outlive a test, so a profile or a selected game left by an earlier one is
    // removed before a launcher is built.
    void SetUp() override {
        for (const std::string_view key :
             {prefs::kLastProfile.name, prefs::kFillScreen.name, prefs::kSelectedGameAppID.name}) {
            Defaults::removeName(key);
        }
    }

    // Gives a source everything it needs to launch: a settings file for game 30, a tuned profile
    // and a selection. With all that in place, a refusal in a test comes from the condition the
    // test adds.
    GameLauncher& makeWithChosen() {
        GameLauncher& launcher = make();
        const fs::path file = folder.write("Chosen/system.xml", optimize::kSelfTestSampleSettings);
        runtime->targets[30] = optimize::SettingsTarget{30, "Chosen", file, patchers::ConfigFormat::rdr2XML, true};
        optimizer->setProfile(optimize::testing::tunedProfile());
        // "Other" stands first in the list, so a source that took the first game instead of the
        // selected one would show up with the id 20.
        optimizer->syncGames({crossOverGame(20, "Other"), chosen});
        library.select(chosen);
        return launcher;
    }

    const SteamGame chosen = crossOverGame(30, "Chosen");
};

class EverySource : public SteamSourcesTest, public ::testing::WithParamInterface<Source> {};

TEST_P(EverySource, OpensTheSameSessionAndCountdownAndMarksTheGameRunning) {
    GameLauncher& launcher = makeWithChosen();
    GetParam().launch(launcher, chosen);
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    EXPECT_EQ(runtime->launches[0].appID, 30u);
    // The launch and the running mark are awaited separately, because the mark need not be there
    // yet when the launch is recorded.
    ASSERT_TRUE(eventually([&] { return appModel->running().has_value(); }));
    EXPECT_EQ(appModel->running(), QStringLiteral("Chosen"));
    EXPECT_EQ(playtime.activeSessionKey(), "steam:30");
    EXPECT_TRUE(countdown.isActive());
    EXPECT_EQ(countdown.gameTitle(), QStringLiteral("Chosen"));
    ASSERT_TRUE(library.selectedGame());
    EXPECT_EQ(library.selectedGame()->appID, 30u);
    ASSERT_TRUE(optimizer->selectedGame());
    EXPECT_EQ(optimizer->selectedGame()->appID, 30u);
    EXPECT_TRUE(banners.empty());
}

// The order matters: the runtime is closed, the companion's launch gets stuck, the tested source
// tries its luck, and then the runtime opens. A second launch that slipped past the guard would be
// recorded by the last settle().
TEST_P(EverySource, IsRefusedWhileAnotherLaunchWaitsAndOpensNothing) {
    GameLauncher& launcher = makeWithChosen();
    // The companion's launch waits for the check whether the game already runs.
    runtime->close();
    LaunchAnswer first;
    launcher.launchFromCompanion(30, first.callback());
    // The second source may try once the first launch has really begun; before that there would be
    // nothing to refuse it.
    ASSERT_TRUE(eventually([&] { return optimizer->launching(); }));
    EXPECT_TRUE(launcher.launchUnderWay());
    GetParam().launch(launcher, chosen);
    settle();
    runtime->open();
    ASSERT_TRUE(eventually([&] { return first.result.has_value(); }));
    settle();
    // The result holds an optional error, so an empty one means that the held launch went through
    // in the end.
    EXPECT_FALSE(*first.result);
    ASSERT_EQ(runtime->launches.size(), 1u) << "the second source started nothing";
    // A companion's launch is recorded under the name "Game", one from the page under "Chosen".
    // Where the tested source is itself a companion the names are equal, and the count of 1
    // decides.
    EXPECT_EQ(runtime->launches[0].gameName, "Game") << "the one launch is the companion's";
}

// The profile from makeWithChosen() stays in place. Without it the automation would start nothing
// anyway, and the test would pass for the wrong reason.
TEST_P(EverySource, AGameStillDownloadingIsRefusedWithoutSessionOrCountdown) {
    GameLauncher& launcher = makeWithChosen();
    const SteamGame loading = crossOverGame(40, "Loading", InstallState::Downloading);
    optimizer->syncGames({loading});
    // The menu and the automation read the selection and not the argument, so the downloading game
    // has to be selected too.
    library.select(loading);
    GetParam().launch(launcher, loading);
    settle();
    EXPECT_TRUE(runtime->launches.empty());
    EXPECT_FALSE(playtime.activeSessionKey());
    EXPECT_FALSE(countdown.isActive());
    EXPECT_FALSE(appModel->running());
}

INSTANTIATE_TEST_SUITE_P(Sources, EverySource, ::testing::ValuesIn(sources()),
                         [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

// The answer is read without waiting: the guard refuses while launchFromCompanion is still
// running, although the page's launch has not reached the runtime yet.
TEST_F(SteamSourcesTest, ACompanionRequestWhileAPlayWaitsForSteamIsRefused) {
    GameLauncher& launcher = makeWithChosen();
    launcher.play(chosen, true);
    LaunchAnswer second;
    launcher.launchFromCompanion(30, second.callback());
    ASSERT_TRUE(second.result);
    EXPECT_EQ(*second.result, (LaunchError{13, "A game launch is already in progress on the Linux machine.", {}}));
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    // The count is checked again after the loop has been drained, so that a companion launch which
    // was merely delayed would be seen.
    settle();
    EXPECT_EQ(runtime->launches.size(), 1u);
    EXPECT_EQ(runtime->launches[0].gameName, "Chosen") << "the page's launch, not the companion's";
}

TEST_F(SteamSourcesTest, CompanionRefusalsWithTheirCodesAndTexts) {
    make();
    optimizer->syncGames({crossOverGame(1, "Ready"), crossOverGame(2, "Loading", InstallState::Downloading)});
    // Selects a game the optimizer does not know. The request for the id 99 must answer with its
    // own refusal and not fall back to this selection.
    library.select(crossOverGame(5, "Elsewhere"));
    onlineOnly = {3};
    optimizer->syncGames({crossOverGame(1, "Ready"), crossOverGame(2, "Loading", InstallState::Downloading),
                          crossOverGame(3, "Online")});
    struct Case {
        const char* name;
        std::optional<std::uint32_t> requested;
        bool steam;
        bool online;
        LaunchError error;
    };
    // Each case breaks one condition and leaves the others in order, so the code in the answer
    // points to a single cause.
    const std::vector<Case> cases = {
        {"unknown id even with a selection",
         99,
         true,
         true,
         {10, "Requested game is not installed on the Linux machine.", std::nullopt}},
        {"downloading", 2, true, true, {12, "Loading is still downloading in Steam.", std::nullopt}},
        {"no Steam in the bottle",
         1,
         false,
         true,
         {14, "CrossOver's Steam bottle is not ready on the Linux machine.", std::nullopt}},
        {"online-only while offline",
         3,
         true,
         false,
         {0, "You are offline — Online requires an internet connection to play.", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->steamPresent = c.steam;
        online = c.online;
        LaunchAnswer answer;
        launcher->launchFromCompanion(c.requested, answer.callback());
        ASSERT_TRUE(answer.result);
        EXPECT_EQ(*answer.result, c.error);
        // A refusal has to release the guard. If it stayed held, the next case would get the code
        // 13 for a launch in progress instead of its own.
        EXPECT_FALSE(launcher->launchUnderWay());
        EXPECT_FALSE(playtime.activeSessionKey());
    }
    EXPECT_EQ(lastBanner(), QStringLiteral("You are offline — Online requires an internet connection to play."));
    EXPECT_TRUE(runtime->launches.empty());

    online = true;
    runtime->steamPresent = true;
    // With no games and no selection, a request without an id has nothing to fall back to and gets
    // the code 10, like an unknown id.
    optimizer->syncGames({});
    optimizer->setSelectedGame(std::nullopt);
    LaunchAnswer none;
    launcher->launchFromCompanion(std::nullopt, none.callback());
    // Two levels are checked: the outer optional says that an answer came, the inner one that it
    // is an error.
    ASSERT_TRUE(none.result && *none.result);
    EXPECT_EQ((*none.result)->code, 10);
}

// The companion's launch is still waiting when the stop comes. It must be answered all the same,
// or the device would wait for ever, and it must not start afterwards.
TEST_F(SteamSourcesTest, AStopWhileTheCompanionWaitsForSteamAnswersThatItStopped) {
    GameLauncher& launcher = makeWithChosen();
    LaunchAnswer answer;
    launcher.launchFromCompanion(30, answer.callback());
    launcher.stopRunningGame();
    ASSERT_TRUE(eventually([&] { return answer.result.has_value(); }));
    EXPECT_EQ(*answer.result, optimize::launchStopped());
    settle();
    EXPECT_TRUE(runtime->launches.empty());
    EXPECT_FALSE(launcher.launchUnderWay());
}

TEST_F(SteamSourcesTest, WithoutAProfileTheTourStartsTheGameWithoutASettingsWriteAndTheAutomationNothing) {
    // Uses make() and not makeWithChosen(), so no profile is set. That is the difference the two
    // sources are compared on.
    GameLauncher& launcher = make();
    optimizer->syncGames({chosen});
    library.select(chosen);
    launcher.launchSelectedWithTunedProfile();
    settle();
    EXPECT_TRUE(runtime->launches.empty());
    EXPECT_FALSE(playtime.activeSessionKey());

    launcher.launchFromTour(chosen);
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    EXPECT_EQ(runtime->launches[0].gameName, "Chosen");
    // The options stay empty when no settings were written, so the tour launched the game with its
    // settings as they were.
    EXPECT_FALSE(runtime->lastApplyOptions);
    EXPECT_EQ(playtime.activeSessionKey(), "steam:30");
    EXPECT_TRUE(countdown.isActive());
}

}  // namespace
}  // namespace tolvane::app::launch
