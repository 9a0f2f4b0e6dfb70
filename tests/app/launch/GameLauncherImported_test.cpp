// Imported games started by the launcher over a recorded process starter: the Wine arguments by target, the error
// output's last lines and the exit status, and launches that overlap.
#include <gtest/gtest.h>

#include "app/artwork/ArtKeys.h"
#include "tests/app/launch/LauncherRig.h"

namespace tolvane::app::launch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::testing::pe32;
using importer::ImportedGame;
using importer::ImportedGameKind;
using optimize::testing::settle;

// A launch that gets through leaves an entry in runs, and a test ends that game by calling the
// entry's ended(). This lets a test overlap games and choose the exit status.
class LauncherImportedTest : public testing::LauncherRig {
protected:
    // Playtime is filed under a key made from the target's full path, so games with the same file
    // name keep separate records.
    std::string sessionKeyOf(const fs::path& target) {
        return artwork::localArtKey(QString::fromStdString(target.string())).toStdString();
    }
};

TEST_F(LauncherImportedTest, WineArgumentsFollowTheTargetsKind) {
    struct Case {
        const char* file;
        std::string bytes;
        ImportedGameKind kind;
        const char* title;
        std::vector<std::string> before;  // the arguments ahead of the target
        // True where the Direct3D 9 override is expected and D3DM_MTL4 is not; in the table these
        // are the games with the default pe32() bytes.
        bool classicEnvironment;
    };
    const std::vector<Case> cases{
        {"mh/Moon.exe",
         pe32(),
         ImportedGameKind::windowsGame,
         "Moon Harbor 2: Night of Iron",
         {"explorer", "/desktop=MoonHarbor2Nightof,1280x960"},
         true},
        {"q/Q.exe",
         pe32(),
         ImportedGameKind::windowsGame,
         "???",
         {"explorer", "/desktop=TolvaneClassic,1280x960"},
         true},
        {"w64/Game.exe", pe32(0x20B), ImportedGameKind::windowsGame, "Wide", {}, false},
        {"msi/setup.msi", "msi", ImportedGameKind::windowsInstaller, "Setup", {"msiexec", "/i"}, false},
        // The 32-bit test is made for games only.
        {"inst/setup.exe", pe32(), ImportedGameKind::windowsInstaller, "Setup", {}, false},
        {"lnk/GAME.LNK", "lnk", ImportedGameKind::windowsGame, "Shortcut", {"start", "/unix"}, false},
        {"bat/run.bat", "@echo off\r\n", ImportedGameKind::windowsGame, "Batch", {"cmd", "/c"}, false},
        {"cmd/RUN.CMD", "cmd", ImportedGameKind::windowsGame, "Command", {"cmd", "/c"}, false},
    };
    // The files must exist before the launches, since a missing target starts nothing, and their
    // bytes tell a classic game from the others.
    for (const Case& c : cases) folder.write(c.file, c.bytes);
    GameLauncher& s = make();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        const fs::path target = folder.path() / c.file;
        s.launchImportedGame(imported(c.kind, c.title, target));
        // No earlier run has been ended, so each launch must go ahead beside the open ones and add
        // exactly one entry.
        ASSERT_EQ(runs.size(), i + 1);
        const platform::SpawnRequest& request = runs[i].request;
        std::vector<std::string> expected = c.before;
        expected.push_back(target.string());
        EXPECT_EQ(request.program, "/opt/cx/bin/wine");
        EXPECT_EQ(request.arguments, expected);
        EXPECT_EQ(request.workingFolder, target.parent_path());
        EXPECT_EQ(request.errorTailBytes, 16384u);
        EXPECT_EQ(request.environment.contains("D3DM_MTL4"), !c.classicEnvironment);
        EXPECT_EQ(request.environment.contains("WINEDLLOVERRIDES"), c.classicEnvironment);
        // Just the file name, with its case kept; the full path goes into the session key.
        EXPECT_EQ(s.activeDirectExecutable(), QString::fromStdString(target.filename().string()));
        EXPECT_EQ(appModel->running(), QString::fromStdString(c.title));
        EXPECT_EQ(playtime.activeSessionKey(), sessionKeyOf(target));
        EXPECT_EQ(countdown.launcherLabel(), QStringLiteral("CrossOver"));
        // A classic game's window is awaited for the cinema mode.
        EXPECT_TRUE(appModel->log().contains(
            QStringLiteral("Launching ") + QString::fromStdString(c.title) + QStringLiteral(" (") +
            QString::fromStdString(target.filename().string()) + QStringLiteral(")") +
            (c.classicEnvironment ? QStringLiteral(" in Cinema Full Screen") : QString()) + QStringLiteral("…")));
    }
    // Three games start after the last installer without a banner of their own, so the installer's
    // is still the latest.
    EXPECT_EQ(lastBanner(), QStringLiteral("Running Setup installer in CrossOver — click Rescan once setup finishes."));
}

// The target itself lies in Game/bin, so the expected folder can come only from the record and not
// from the target's parent.
TEST_F(LauncherImportedTest, TheRecordsWorkingFolderIsWhereWineStarts) {
    folder.write("Game/bin/Game.exe", pe32(0x20B));
    GameLauncher& s = make();
    ImportedGame game = imported(ImportedGameKind::windowsGame, "Game", folder.path() / "Game/bin/Game.exe");
    game.workingDirectory = (folder.path() / "Game").string();
    s.launchImportedGame(game);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.workingFolder, folder.path() / "Game");
}

TEST_F(LauncherImportedTest, AFailingStatusGivesTheBannerAndTheLastSixErrorLines) {
    folder.write("Game.exe", pe32(0x20B));
    GameLauncher& s = make();
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Crash Test", folder.path() / "Game.exe"));
    ASSERT_EQ(runs.size(), 1u);
    // Eight lines, with Windows line ends, a blank line and a line separator among them.
    runs[0].ended({3,
                   {},
                   "one\r\ntwo\r\nthree\n\nfour\xE2\x80\xA8"
                   "five\nsix\nseven\neight\n"});
    settle();
    EXPECT_EQ(lastBanner(), QStringLiteral("Crash Test exited with status 3. Open Diagnostics for Wine logs."));
    // Eight lines have text, and the last six run from three to eight. The blank line takes no
    // place among them, and no carriage return may be left after three.
    EXPECT_TRUE(
        appModel->log().contains(QStringLiteral("CrossOver (Crash Test):\nthree\nfour\nfive\nsix\nseven\neight")));
    EXPECT_FALSE(appModel->log().contains(QStringLiteral("two")));
    // A failed game is cleared as fully as one that ended with status 0: executable, running title
    // and playtime session.
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(appModel->running());
    EXPECT_FALSE(playtime.activeSessionKey());
}

TEST_F(LauncherImportedTest, ACleanEndSaysNothingAndAStartFailureSaysWhy) {
    folder.write("Game.exe", pe32(0x20B));
    GameLauncher& s = make();
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Quiet", folder.path() / "Game.exe"));
    runs[0].ended({0, {}, {}});
    settle();
    EXPECT_EQ(lastBanner(), QString());
    EXPECT_FALSE(appModel->log().contains(QStringLiteral("CrossOver (Quiet)")));

    // From here on the start fails with this text. The banner must carry it, and neither an active
    // executable nor a playtime session may be left from a game that never ran.
    startError = "Permission denied";
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Quiet", folder.path() / "Game.exe"));
    settle();
    EXPECT_EQ(lastBanner(), QStringLiteral("Failed to launch Quiet: Permission denied"));
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(playtime.activeSessionKey());
}

// Title and file name are the same for both games, so neither can tell whose end has arrived. The
// late end of the first must not clear what now belongs to the second.
TEST_F(LauncherImportedTest, AnEarlierGamesEndLeavesALaterGameOfTheSameFileNameAlone) {
    folder.write("first/setup.exe", pe32(0x20B));
    folder.write("second/setup.exe", pe32(0x20B));
    GameLauncher& s = make();
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Same Name", folder.path() / "first/setup.exe"));
    clock.advance(20s);
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Same Name", folder.path() / "second/setup.exe"));
    clock.advance(40s);
    runs[0].ended({0, {}, {}});
    settle();
    EXPECT_EQ(s.activeDirectExecutable(), QStringLiteral("setup.exe"));
    EXPECT_EQ(appModel->running(), QStringLiteral("Same Name"));
    EXPECT_EQ(playtime.activeSessionKey(), sessionKeyOf(folder.path() / "second/setup.exe"));

    runs[1].ended({0, {}, {}});
    settle();
    EXPECT_FALSE(s.activeDirectExecutable());
    EXPECT_FALSE(appModel->running());
    // The first game's time stops at 20 s, when the second launch takes over the session; its own
    // end at 60 s adds nothing. The second counts from 20 s to 60 s, which is 40, as the clock
    // stands still between the two ends.
    EXPECT_EQ(playtime.localRecords().at(sessionKeyOf(folder.path() / "first/setup.exe")).totalSeconds, 20);
    EXPECT_EQ(playtime.localRecords().at(sessionKeyOf(folder.path() / "second/setup.exe")).totalSeconds, 40);
}

TEST_F(LauncherImportedTest, AMissingTargetOrNoEngineStartsNothing) {
    GameLauncher& s = make();
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Gone", folder.path() / "gone/Game.exe"));
    EXPECT_EQ(lastBanner(),
              QStringLiteral("File not found: Game.exe. Check that its drive or disc image is available."));
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(s.activeDirectExecutable());

    // Cleared before make() is called again. This time the file exists, so the banner is about the
    // engine and not about a missing target.
    crossOver = false;
    folder.write("Game.exe", pe32());
    GameLauncher& without = make();
    without.launchImportedGame(imported(ImportedGameKind::windowsGame, "Game", folder.path() / "Game.exe"));
    EXPECT_EQ(lastBanner(),
              QStringLiteral("Install CrossOver or Wine first so Tolvane can run Windows games and installers."));
    EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace tolvane::app::launch
