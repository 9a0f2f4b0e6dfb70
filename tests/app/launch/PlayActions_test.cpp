// The actions the pages and the countdown banner are given: the launcher's own, the imported games' launch
// excepted, which the import runner's list finds by id.
#include "app/launch/PlayActions.h"

#include <gtest/gtest.h>

#include "tests/app/launch/LauncherRig.h"
#include "tests/app/optimize/LaunchAnswer.h"

namespace tolvane::app::launch {
namespace {

using optimize::testing::crossOverGame;
using optimize::testing::eventually;

class PlayActionsTest : public testing::LauncherRig {};

// Runs one rig launcher through play, stop, play of the selected game and the imported launch, in
// that order, because each step builds on what the one before left behind.
TEST_F(PlayActionsTest, PlayAndStopAreTheLaunchersAndAnImportedGameGoesToTheGivenLaunch) {
    GameLauncher& launcher = make();
    optimizer->syncGames({crossOverGame(30, "Chosen")});
    std::vector<QString> imported;
    const PlayActions actions = playActionsOf(launcher, [&imported](const QString& id) { imported.push_back(id); });

    actions.playGame(QVariant::fromValue(30u), false);
    EXPECT_TRUE(launcher.launchUnderWay()) << "the launcher's own play, waiting for the answer about Steam";
    // The play only opens its session after an asynchronous answer, so the test polls for it
    // before reading the key and the countdown.
    ASSERT_TRUE(eventually([&] { return playtime.activeSessionKey().has_value(); }));
    EXPECT_EQ(playtime.activeSessionKey(), "steam:30");
    EXPECT_TRUE(countdown.isActive());
    actions.stopRunningGame();
    EXPECT_FALSE(playtime.activeSessionKey());
    EXPECT_FALSE(countdown.isActive());

    // No id is passed: this finds game 30 only because the earlier playGame left it selected, and
    // stopping did not clear that.
    actions.playSelectedGame(false);
    ASSERT_TRUE(eventually([&] { return playtime.activeSessionKey().has_value(); })) << "the play selected the game";
    launcher.stopRunningGame();

    actions.launchImportedGame(QStringLiteral("imported-1"));
    EXPECT_EQ(imported, std::vector<QString>{QStringLiteral("imported-1")});
}

TEST_F(PlayActionsTest, TheGameWindowIsLookedForByTheRunningGamesNames) {
    GameLauncher& launcher = make();
    SteamGame game = crossOverGame(30, "Chosen");
    game.detectedExecutable = QStringLiteral("Chosen.exe");
    // Sets the running game directly, with no launch, so the window names can only come from this
    // game's own data.
    appModel->setRunning(game);
    EXPECT_TRUE(launcher.bringGameWindowForward());
    ASSERT_EQ(windowsAskedForward.size(), 1u);
    EXPECT_EQ(windowsAskedForward[0], launcher.activeGameWindowTokens());
    EXPECT_EQ(windowsAskedForward[0].front(), "Chosen");

    // Makes the recorded desktop report no such window, and bringGameWindowForward has to pass
    // that answer on.
    windowFound = false;
    EXPECT_FALSE(launcher.bringGameWindowForward());
}

}  // namespace
}  // namespace tolvane::app::launch
