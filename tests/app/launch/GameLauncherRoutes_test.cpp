// The launcher's direct launches over a recorded process starter: which road each kind of file takes, the Wine
// arguments and environment, the trackers a launch opens and its end closes.
#include <gtest/gtest.h>

#include "app/artwork/ArtKeys.h"
#include "app/settings/Defaults.h"
#include "app/whisky/WineBottleRules.h"
#include "tests/app/launch/LauncherRig.h"
#include "tests/app/support/AwaitAnswer.h"

namespace tolvane::app::launch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using optimize::testing::settle;
using tolvane::testing::awaitAnswer;

using app::testing::pe32;

// Feeds GameLauncher program files, scripts, links and Steam games, then checks what it asked the
// system to do. A test writes its files under `folder`, sets switches of the rig such as
// `crossOver`, `startError` or `whiskyRunEnds`, builds the launcher with make() and starts a
// launch. The requests land in `runs`, `opened` or `whiskyRuns`, where the test reads them next to
// the banner, the activity log, the countdown and the play-time session. Ends and failures arrive
// later, so settle() or eventually() has to come before a check that depends on them.
class LauncherRoutesTest : public testing::LauncherRig {};

// The file holds the same bytes that give mp2.exe the explorer desktop further down. A single
// argument and the presence of D3DM_MTL4 therefore show that the .bat name outweighs the header.
TEST_F(LauncherRoutesTest, BatWithoutBottleRunsThroughWineAndIsNeverThirtyTwoBit) {
    folder.write("start.bat", pe32());  // whatever its bytes, a script is not a PE program
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("start.bat"));
    // An ASSERT and not an EXPECT, because the next line takes a reference to runs[0], which does
    // not exist if nothing was started.
    ASSERT_EQ(runs.size(), 1u);
    const platform::SpawnRequest& request = runs[0].request;
    EXPECT_EQ(request.program, "/opt/cx/bin/wine");
    EXPECT_EQ(request.arguments, std::vector<std::string>{(folder.path() / "start.bat").string()});
    // The game names no bottle, so the launch falls back to "Games". CX_BOTTLE carries the bare
    // name and WINEPREFIX the folder of that same bottle; the two have to agree.
    EXPECT_EQ(request.environment.at("CX_BOTTLE"), "Games");
    EXPECT_EQ(request.environment.at("WINEPREFIX"), (folder.path() / "bottles/Games").string());
    EXPECT_EQ(request.environment.at("D3DM_MTL4"), "1");
    EXPECT_EQ(request.workingFolder, folder.path());
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("start.bat"));
    EXPECT_EQ(appModel->running(), QStringLiteral("Tiny Game"));
    // The session is keyed by the art key of the full path, not by the title, so the expected key
    // is built from the path in the same way.
    EXPECT_EQ(playtime.activeSessionKey(),
              artwork::localArtKey(QString::fromStdString((folder.path() / "start.bat").string())).toStdString());
    EXPECT_EQ(countdown.launcherLabel(), QStringLiteral("Epic Games · Games"));
    EXPECT_TRUE(appModel->log().contains(QStringLiteral("Launching Tiny Game via Epic Games (Games)…")));
}

// A bottle named by the game has to win over the fallback "Games" in three places: both
// environment variables and the label of the countdown.
TEST_F(LauncherRoutesTest, ScriptWithABottleRunsThroughWineInThatBottle) {
    folder.write("run.sh", "#!/bin/sh\n");
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("run.sh", "Other"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.environment.at("CX_BOTTLE"), "Other");
    EXPECT_EQ(runs[0].request.environment.at("WINEPREFIX"), (folder.path() / "bottles/Other").string());
    EXPECT_EQ(countdown.launcherLabel(), QStringLiteral("Epic Games · Other"));
}

TEST_F(LauncherRoutesTest, ThirtyTwoBitProgramGetsTheVirtualDesktopAndClassicEnvironment) {
    folder.write("mp2.exe", pe32());
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("mp2.exe"));
    ASSERT_EQ(runs.size(), 1u);
    // The desktop is named after the title without its space, "Tiny Game" becoming "TinyGame". The
    // program's path comes last, since explorer takes the desktop switch first and then the
    // command to run inside that desktop.
    EXPECT_EQ(runs[0].request.arguments, (std::vector<std::string>{"explorer", "/desktop=TinyGame,1280x960",
                                                                   (folder.path() / "mp2.exe").string()}));
    // In Wine's override syntax "b" stands for builtin, so Wine's own d3d9 is loaded even if the
    // game's folder brings another.
    EXPECT_EQ(runs[0].request.environment.at("WINEDLLOVERRIDES"), "d3d9=b");
    EXPECT_FALSE(runs[0].request.environment.contains("D3DM_MTL4"));
}

TEST_F(LauncherRoutesTest, ExeWithoutCrossOverOpensWithItsDefaultApplication) {
    crossOver = false;
    folder.write("Game.exe", pe32());
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("Game.exe"));
    // No process is requested on this road; the file is handed over as a URL. With no process of
    // its own to watch, the launcher would never learn when a session ended.
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((folder.path() / "Game.exe").string())));
    EXPECT_TRUE(appModel->log().contains(QStringLiteral("Opened Tiny Game from Epic Games.")));
    EXPECT_FALSE(playtime.activeSessionKey()) << "no play-time session on this road";
}

TEST_F(LauncherRoutesTest, NativeProgramStartsDirectlyAndAMacBundleIsRefused) {
    // The literal is split after \x7f because a hex escape swallows every hex digit that follows,
    // and the E of ELF is one. The length 6 counts \x7f, E, L, F, \x02 and \x01.
    const fs::path program = folder.write("game.x86_64", std::string("\x7f"
                                                                     "ELF\x02\x01",
                                                                     6));
    // A file that was merely written normally has no execute bit, so it is granted here to make
    // this a program that can be started directly.
    fs::permissions(program, fs::perms::owner_all);
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("game.x86_64"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.program, program.string());
    EXPECT_TRUE(runs[0].request.arguments.empty());
    EXPECT_EQ(runs[0].request.environment.at("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    EXPECT_FALSE(runs[0].request.environment.contains("CX_ROOT")) << "the user's own environment, not Wine's";
    EXPECT_TRUE(countdown.isActive());
    EXPECT_EQ(appModel->log().count(QStringLiteral("Launched Tiny Game from Epic Games.")), 1);

    // From here the same file fails to start. The earlier success has already put one "Launched"
    // line in the log, so the count must stay at 1 rather than be 0.
    startError = "Exec format error";
    s.launchExternalStoreGame(external("game.x86_64"));
    settle();
    EXPECT_EQ(lastBanner(), QStringLiteral("Could not open Tiny Game: Exec format error"));
    EXPECT_EQ(appModel->log().count(QStringLiteral("Launched Tiny Game from Epic Games.")), 1)
        << "a program that did not start is not logged as launched";
    startError.clear();

    // Writing the plist creates the folders above it, which is what makes Game.app a bundle: a
    // directory, not a file.
    folder.write("Game.app/Contents/Info.plist", "<plist/>");
    s.launchExternalStoreGame(external("Game.app"));
    // The two runs are the good start and the failed one, which is recorded as well. The bundle
    // adds none, so it was refused before a process was requested.
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(lastBanner(), QStringLiteral("Could not open Tiny Game: it is a macOS program and cannot run here."));
}

// With an empty path the launch depends on the link: the first game has one and it is opened, the
// second has neither path nor link and ends in a banner.
TEST_F(LauncherRoutesTest, UriLauncherAndNothing) {
    GameLauncher& s = make();
    stores::ExternalStoreGame byUri = external("");
    byUri.launchURI = "com.epicgames.launcher://apps/tiny?action=launch&silent=true";
    s.launchExternalStoreGame(byUri);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("com.epicgames.launcher"));
    EXPECT_TRUE(appModel->log().contains(QStringLiteral("Opening Tiny Game via Epic Games…")));

    s.launchExternalStoreGame(external(""));
    EXPECT_EQ(lastBanner(), QStringLiteral("Could not find a launch binary for Tiny Game (Epic Games)."));
    // A game without a path and a link must not fall back to opening the store's launcher, which
    // would look like a launch while no game starts.
    EXPECT_TRUE(launchersOpened.empty());
}

TEST_F(LauncherRoutesTest, AProgramThatCannotStartShowsWhyAndEndsItsSession) {
    folder.write("Game.exe", pe32(0x20B));
    startError = "No such file or directory";
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("Game.exe"));
    // The failure reaches the launcher through the event loop, so the banner and the closed
    // trackers can be read once the loop has been drained.
    settle();
    EXPECT_EQ(lastBanner(), QStringLiteral("Failed to launch Tiny Game: No such file or directory"));
    // The session, the active program and the running mark have to be taken back together. One
    // left behind would show a game as running that never started, and its play time would go on
    // counting.
    EXPECT_FALSE(playtime.activeSessionKey());
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(appModel->running());
}

// The clock runs like this: the first program starts at 0 s, the second at 30 s, and both are
// reported ended at 80 s, one after the other.
TEST_F(LauncherRoutesTest, TheFirstProgramsEndLeavesTheSecondLaunchAlone) {
    folder.write("a/First.exe", pe32(0x20B));
    folder.write("b/Second.exe", pe32(0x20B));
    GameLauncher& s = make();
    s.launchExternalStoreGame(external("a/First.exe"));
    clock.advance(30s);
    auto second = external("b/Second.exe");
    second.title = "Second Game";
    s.launchExternalStoreGame(second);
    clock.advance(50s);
    // This end belongs to a launch that has already been replaced. The launcher has to match an
    // end to the launch it came from; clearing whatever is active would wipe out the second game.
    runs[0].ended({0, {}, {}});
    settle();
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("Second.exe"));
    EXPECT_EQ(appModel->running(), QStringLiteral("Second Game"));
    EXPECT_EQ(playtime.activeSessionKey(),
              artwork::localArtKey(QString::fromStdString((folder.path() / "b/Second.exe").string())).toStdString());
    // The clock has not moved since the first end, so the second session runs from 30 s to 80 s.
    runs[1].ended({0, {}, {}});
    settle();
    EXPECT_FALSE(s.activeDirectExecutable());
    // The record shows 30 s and not 80 s, because the second launch closed the first session when
    // it began. The late end adds nothing to it.
    EXPECT_EQ(
        playtime.localRecords()
            .at(artwork::localArtKey(QString::fromStdString((folder.path() / "a/First.exe").string())).toStdString())
            .totalSeconds,
        30);
    EXPECT_EQ(
        playtime.localRecords()
            .at(artwork::localArtKey(QString::fromStdString((folder.path() / "b/Second.exe").string())).toStdString())
            .totalSeconds,
        50);
}

TEST_F(LauncherRoutesTest, StandaloneProgramRunsInTheBottleWithoutBottleOverrides) {
    folder.write("Tools/Editor.exe", pe32());
    GameLauncher& s = make();
    ASSERT_TRUE(appModel->isCrossOver());
    // The program gets no bottle here. The tests further down name one as the sixth value, which
    // changes where the program runs.
    WindowsProgram program{QString(), QStringLiteral("Editor"), QStringLiteral("Tools"),
                           QString::fromStdString((folder.path() / "Tools/Editor.exe").string()),
                           QStringLiteral("CrossOver")};
    s.launchStandalone(program);
    ASSERT_EQ(runs.size(), 1u);
    // A store game sets both of these variables. A standalone program leaves them out, yet it
    // still gets the explorer desktop, since that follows from the 32-bit header and not from the
    // bottle.
    EXPECT_FALSE(runs[0].request.environment.contains("CX_BOTTLE"));
    EXPECT_FALSE(runs[0].request.environment.contains("WINEPREFIX"));
    EXPECT_EQ(runs[0].request.arguments.front(), "explorer");
    EXPECT_TRUE(appModel->log().contains(
        QStringLiteral("Launching standalone program Editor (32-bit DX9 Cinema Full Screen)…")));
    EXPECT_EQ(countdown.launcherLabel(), QStringLiteral("CrossOver"));

    // Stopping a program that was spawned through Wine asks for it by its file name, without the
    // folder. The next test covers the other road, where no name is used.
    programStops = true;
    // The expected value is wrapped in an optional so that an answer that never comes fails the
    // comparison instead of passing as an empty result.
    EXPECT_EQ(awaitAnswer<StopResult>([&](auto done) { s.stopRunningGame(done); }), std::make_optional(StopResult()));
    ASSERT_EQ(stoppedPrograms.size(), 1u);
    EXPECT_EQ(stoppedPrograms[0], std::vector<std::string>{"Editor.exe"});
    EXPECT_FALSE(s.activeDirectExecutable());
}

// The stop of a program the tool runs ends that run, and the run ends exactly the program it started: no program
// is looked for by its name, which a program of another bottle (or one started elsewhere) may share.
TEST_F(LauncherRoutesTest, StopEndsTheToolRunOfTheProgramAndLooksForNoProgramByName) {
    crossOver = false;
    // A bottle choice left in the stored settings could decide which bottle is selected, so it is
    // removed before the launcher is built and again at the end.
    Defaults::remove(prefs::kSelectedWineBottle);
    wineBottles = {{"Alpha", folder.path() / "bottles/Alpha"}, {"Steam", folder.path() / "bottles/Steam"}};
    const fs::path tool = folder.write("bottles/Alpha/drive_c/Program Files/Tool/Tool.exe", pe32(0x20B));
    // The run has to stay open until it is asked to end. If it ended by itself, the session could
    // close before the stop and the test would prove nothing.
    whiskyRunsUntilStopped = true;
    // 128 + 15 is 143, the shell convention for an end by signal 15, SIGTERM. The status is not
    // zero, which makes the check for an empty banner list at the end meaningful.
    whiskyRunEnds = whisky::ToolRun{"", 128 + 15};  // as the tool ends when asked to
    // A search by name would succeed if it were tried, so the empty `stoppedPrograms` below comes
    // from the road taken and not from a search that failed.
    programStops = true;
    GameLauncher& s = make();
    const QString path = QString::fromStdString(tool.string());
    s.launchStandalone(
        {path, QStringLiteral("Tool"), QStringLiteral("Tool"), path, QStringLiteral("Wine"), QStringLiteral("Alpha")});
    // The run does not have to be recorded when launchStandalone returns, so the test waits for it
    // before asking for the stop.
    ASSERT_TRUE(testing::eventually([&] { return whiskyRuns.size() == 1; }));
    EXPECT_EQ(playtime.activeSessionKey(), artwork::localArtKey(path).toStdString());

    EXPECT_EQ(awaitAnswer<StopResult>([&](auto done) { s.stopRunningGame(done); }), std::make_optional(StopResult()));
    EXPECT_TRUE(testing::eventually([&] { return whiskyRunStopped.load(); })) << "the run was asked to end";
    EXPECT_TRUE(stoppedPrograms.empty()) << "no program was looked for by its name";
    EXPECT_FALSE(playtime.activeSessionKey());
    EXPECT_FALSE(s.activeDirectExecutable());
    // Gives a banner that is still on its way the time to arrive; without this the list could be
    // empty just because it was read too early.
    settle();
    EXPECT_TRUE(banners.empty()) << "a program the user stopped has not failed, whatever its status";
    Defaults::remove(prefs::kSelectedWineBottle);
}

// Without CrossOver a program starts in the Wine bottle it was found in, not in the one that holds Steam.
TEST_F(LauncherRoutesTest, AProgramOfAWineBottleRunsInThatBottle) {
    crossOver = false;
    Defaults::remove(prefs::kSelectedWineBottle);
    wineBottles = {{"Alpha", folder.path() / "bottles/Alpha"}, {"Steam", folder.path() / "bottles/Steam"}};
    folder.write("bottles/Alpha/drive_c/Program Files/Tool/Tool.exe", pe32(0x20B));
    GameLauncher& s = make();
    // Makes sure the selected bottle is not the program's own. If "Alpha" were selected, a run
    // there would not show which of the two decided.
    ASSERT_EQ(appModel->bottleName(), QStringLiteral("Steam"));
    const QString path =
        QString::fromStdString((folder.path() / "bottles/Alpha/drive_c/Program Files/Tool/Tool.exe").string());
    WindowsProgram program{path, QStringLiteral("Tool"), QStringLiteral("Tool"),
                           path, QStringLiteral("Wine"), QStringLiteral("Alpha")};
    s.launchStandalone(program);
    ASSERT_TRUE(testing::eventually([&] { return whiskyRuns.size() == 1; }));
    program.bottle.clear();  // a program found where no Wine bottle is named
    s.launchStandalone(program);
    // Waiting for each run before going on keeps their order fixed, which the comparison below
    // relies on: first the named bottle, then the selected one.
    ASSERT_TRUE(testing::eventually([&] { return whiskyRuns.size() == 2; }));
    EXPECT_EQ(whiskyRuns, (std::vector<QString>{"Alpha|" + path, "Steam|" + path}));
    settle();
    EXPECT_TRUE(banners.empty());

    // A program that ran and then exited with an error has ended, not failed: no banner, its status logged.
    whiskyRunEnds = whisky::ToolRun{"err:module:import_dll Library foo.dll not found\n", 3};
    s.launchStandalone(program);
    // The wait is in two steps, first for the run to begin and then for its end to clear the
    // active program. After both, an empty banner list says something about the end.
    ASSERT_TRUE(testing::eventually([&] { return whiskyRuns.size() == 3; }));
    ASSERT_TRUE(testing::eventually([&] { return !s.activeDirectExecutable(); }));
    settle();
    EXPECT_TRUE(banners.empty());
    EXPECT_TRUE(appModel->log().contains(QStringLiteral("Tool ended with status 3.")));

    // A program the tool cannot start ends its launch at once, saying why.
    whiskyRunEnds =
        whisky::ToolRun{"No program \"C:\\Tool.exe\" in the bottle \"Alpha\"\n", whisky::kProgramNotStarted};
    s.launchStandalone(program);
    // The list was still empty a moment ago, so its first entry can serve as the signal that this
    // launch has ended.
    ASSERT_TRUE(testing::eventually([&] { return !banners.empty(); }));
    // The status kProgramNotStarted is what turns an end into a failed launch, where the status 3
    // above did not. The banner takes over the tool's own output, without its closing line break.
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Failed to launch Tool: No program \"C:\\Tool.exe\" in the bottle \"Alpha\""));
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(playtime.activeSessionKey());
    Defaults::remove(prefs::kSelectedWineBottle);
}

// Plays a Steam game of the Wine bottle "Steam", the tool ending as `ends`.
class WineSteamGameTest : public LauncherRoutesTest {
protected:
    // Sets the bottles and the way the run will end before it builds the launcher, and puts the
    // game in the library as installed before playing it. It does not wait: the caller has to wait
    // for the end it expects.
    void play(whisky::ToolRun ends) {
        crossOver = false;
        Defaults::remove(prefs::kSelectedWineBottle);
        wineBottles = {{"Steam", folder.path() / "bottles/Steam"}};
        whiskyRunEnds = std::move(ends);
        GameLauncher& s = make();
        SteamGame game;
        game.appID = 570;
        game.name = QStringLiteral("Dota 2");
        game.installState = steam::InstallState::Installed;
        library.setGames({game});
        s.play(game, false);
    }
    // The cleanup sits here and not at the end of the tests because a failed ASSERT leaves the
    // test body early, while TearDown still runs.
    void TearDown() override { Defaults::remove(prefs::kSelectedWineBottle); }
};

// A Steam game the tool cannot start (no Steam in the bottle) ends its launch at once: no countdown left waiting
// for a window, the banner names the cause.
TEST_F(WineSteamGameTest, ASteamGameTheToolCannotStartEndsItsLaunchSayingWhy) {
    play(whisky::ToolRun{"Steam is not installed in \"Steam\"\n", whisky::kProgramNotStarted});
    ASSERT_TRUE(testing::eventually([&] { return !banners.empty(); }));
    EXPECT_EQ(lastBanner(), QStringLiteral("Failed to launch Dota 2: Steam is not installed in \"Steam\""));
    // Starting the game opens the countdown, the running mark and the session before the tool has
    // answered. A tool that could not start the game has to undo all three.
    EXPECT_FALSE(countdown.isActive());
    EXPECT_FALSE(appModel->running());
    EXPECT_FALSE(playtime.activeSessionKey());
    EXPECT_TRUE(appModel->log().contains(QStringLiteral("Steam is not installed in \"Steam\"")));
}

// A Steam game that ran and then exited with an error status ends as any game ends: no failure banner, the status
// in the activity log.
TEST_F(WineSteamGameTest, ASteamGameThatRanAndExitedWithAnErrorHasEndedNotFailed) {
    play(whisky::ToolRun{"Game crashed\n", 1});
    // No banner will come on this road, so the line in the log is the sign to wait for.
    ASSERT_TRUE(
        testing::eventually([&] { return appModel->log().contains(QStringLiteral("Dota 2 ended with status 1.")); }));
    settle();
    // The text after << is evaluated when the check fails and not otherwise, so lastBanner() is
    // not asked for a banner while the list is empty.
    EXPECT_TRUE(banners.empty()) << lastBanner().toStdString();
    EXPECT_FALSE(appModel->running());
    EXPECT_FALSE(playtime.activeSessionKey());
}

}  // namespace
}  // namespace tolvane::app::launch
