// Imported games started from the store over a recorded process starter: the road of each kind, the Wine
// arguments by target, the error output's last lines and the exit status, and launches that overlap.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/artwork/ArtKeys.h"
#include "app/library/LibraryRules.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using importer::ImportedGame;
using importer::ImportedGameKind;
using optimize::testing::settle;
using testing::pe32;

// Launches imported games through the store and checks what reaches the process starter, the
// banner, the log and the countdown. Most tests read the launch from runs, where the request is
// recorded; those that set realPrograms let a program start for real and then wait for the files
// it leaves behind. Everything launched lies under the fixture's folder, so the expected paths are
// built from folder.path(). Switches such as hostedWine, userEnvironment and startError have to be
// set before the launch they are meant to affect.
class ImportedLaunchTest : public testing::RecordedLaunches {
protected:
    // Builds a program from C source with the named compiler; the test is skipped without the compiler.
    fs::path compile(const char* compiler, const std::string& source, const fs::path& output) {
        // A missing compiler and a failed build both come back as an empty path, so a caller must
        // test the result before it launches anything; the helper itself does not skip the test.
        if (tolvane::testing::runTool({"which", compiler}, folder.path()) != 0) return {};
        // The source takes the output's whole file name plus ".c", so OLDGAME.EXE is built from
        // src/OLDGAME.EXE.c and programs with different names do not overwrite each other's
        // source.
        const fs::path file = folder.write("src/" + output.filename().string() + ".c", source);
        // The compiler does not create the folders of its -o path, so they must exist before it
        // runs.
        fs::create_directories(output.parent_path());
        if (tolvane::testing::runTool({compiler, "-O1", "-o", output.string(), file.string()}, folder.path()) != 0) {
            return {};
        }
        return output;
    }

    std::string sessionKeyOf(const fs::path& target) {
        return artwork::localArtKey(QString::fromStdString(target.string())).toStdString();
    }
};

TEST_F(ImportedLaunchTest, ViewsStartAListedGameByItsID) {
    folder.write("Game.exe", pe32(0x20B));
    TolvaneStore& s = make();
    const ImportedGame game = imported(ImportedGameKind::windowsGame, "Listed", folder.path() / "Game.exe");
    s.setImportedGames({game});
    // Text that is no ID must start nothing. It is checked first, while runs is still empty, so
    // the single run counted below can only come from the real ID.
    s.launchImportedGameWithID(QStringLiteral("not-an-id"));
    EXPECT_TRUE(runs.empty());
    // The ID goes in with its letters in capitals, so the lookup must not depend on the case a
    // view passes.
    s.launchImportedGameWithID(QString::fromStdString(game.id.text()).toUpper());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Listed"));
}

TEST_F(ImportedLaunchTest, ANativeProgramRunsDirectlyInItsWorkingFolder) {
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape. The length counts one byte for \x7f, three for ELF and two for the last
    // escapes, which makes 6.
    const fs::path program = folder.write("Linux Game/bin/game", std::string("\x7f"
                                                                             "ELF\x02\x01",
                                                                             6));
    fs::permissions(program, fs::perms::owner_all);
    TolvaneStore& s = make();
    // The kind macApp also carries native Linux programs. The same kind is refused for Game.app in
    // the next test, so the target decides the road and not the kind alone.
    ImportedGame game = imported(ImportedGameKind::macApp, "Linux Game", program);
    // The working folder is one level above the program's own folder "Linux Game/bin", so the
    // check on the request can tell the game's setting from a fallback to the program's parent.
    game.workingDirectory = (folder.path() / "Linux Game").string();
    s.launchImportedGame(game);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.program, program.string());
    EXPECT_TRUE(runs[0].request.arguments.empty());
    EXPECT_EQ(runs[0].request.workingFolder, folder.path() / "Linux Game");
    EXPECT_EQ(s.launchCountdown()->launcherLabel(), QStringLiteral("Linux"));
    EXPECT_EQ(s.appModel()->log().count(QStringLiteral("Launched native Linux app Linux Game.")), 1);
    EXPECT_FALSE(s.activeDirectExecutable()) << "a native program is not a Wine launch";

    // From here the starter reports a failure. The log is counted and not merely searched, because
    // the line from the first, successful launch is still there and the count has to stay at 1.
    startError = "Exec format error";
    s.launchImportedGame(game);
    settle();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not open Linux Game: Exec format error"));
    EXPECT_EQ(s.appModel()->log().count(QStringLiteral("Launched native Linux app Linux Game.")), 1)
        << "a program that did not start is not logged as launched";
}

TEST_F(ImportedLaunchTest, MacOSProgramsAndPackagesAreRefusedAndAMissingProgramIsNamed) {
    folder.write("Game.app/Contents/Info.plist", "<plist/>");
    folder.write("Game.pkg", "xar!");
    TolvaneStore& s = make();
    s.launchImportedGame(imported(ImportedGameKind::macApp, "Mac Game", folder.path() / "Game.app"));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Could not open Mac Game: it is a macOS program and cannot run here."));
    s.setBannerNotice(QString());
    s.launchImportedGame(imported(ImportedGameKind::macInstaller, "Mac Package", folder.path() / "Game.pkg"));
    EXPECT_EQ(s.bannerNotice(),
              QStringLiteral("Could not open Mac Package: it is a macOS program and cannot run here."));
    // The target was never written, so this gets the missing-file text and not the macOS refusal,
    // though the kind is the same as above. Only the last part of the path is shown: lost/game
    // becomes "game".
    s.launchImportedGame(imported(ImportedGameKind::macApp, "Lost", folder.path() / "lost/game"));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("App not found at game. Re-connect its drive or remove and re-add it."));
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(s.launchCountdown()->isActive());
}

TEST_F(ImportedLaunchTest, AMissingConsoleGameIsNamedAndTheSectionStays) {
    TolvaneStore& s = make();
    ImportedGame game = imported(ImportedGameKind::consoleGame, "Cart", folder.path() / "roms/cart.nes");
    s.launchImportedGame(game);
    EXPECT_EQ(s.bannerNotice(),
              QStringLiteral("Console game not found at cart.nes. Re-connect its drive or re-import it."));
    EXPECT_EQ(s.selectedSection(), StudioSection::home);
}

// A program that writes the folder it runs in to "marker" there.
constexpr char kMarkerProgram[] = R"(#include <stdio.h>
#include <unistd.h>
int main(void) {
    char here[4096];
    FILE* marker = fopen("marker", "w");
    if (!marker || !getcwd(here, sizeof here)) return 1;
    fprintf(marker, "%s", here);
    return fclose(marker) == 0 ? 0 : 1;
}
)";

TEST_F(ImportedLaunchTest, ABuiltProgramPlainOrAsAnAppImageRunsAndWritesItsMarker) {
    realPrograms = true;
    // Both names are built from the same source, so the second is an ordinary program that merely
    // ends in .AppImage; the suffix must not change how it is started.
    for (const char* name : {"Plain/bin/plain", "Packed/Packed.AppImage"}) {
        SCOPED_TRACE(name);
        const fs::path program = compile("cc", kMarkerProgram, folder.path() / name);
        if (program.empty()) TOLVANE_SKIP_MISSING("cc");
        // Two levels up gives a different folder in each round: Plain for Plain/bin/plain, and the
        // test folder itself for Packed/Packed.AppImage. The marker of the first round therefore
        // cannot satisfy the second.
        const fs::path workingFolder = program.parent_path().parent_path();
        TolvaneStore& s = make();
        ImportedGame game = imported(ImportedGameKind::macApp, "Marker", program);
        game.workingDirectory = workingFolder.string();
        s.launchImportedGame(game);
        ASSERT_TRUE(optimize::testing::eventually([&] { return fs::exists(workingFolder / "marker"); }));
        // Opening the marker for writing creates it empty, so its existence does not mean the text
        // is there yet; the content is polled separately.
        EXPECT_TRUE(optimize::testing::eventually(
            [&] { return tolvane::testing::readFile(workingFolder / "marker") == workingFolder.string(); }));
        EXPECT_EQ(s.bannerNotice(), QString());
    }
}

// A program that writes, to "seen" in its folder, the variables a desktop program relies on, one a line.
constexpr char kEnvironmentProgram[] = R"(#include <stdio.h>
#include <stdlib.h>
int main(void) {
    const char* names[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER",
                           "TOLVANE_SKIP_TUTORIAL"};
    FILE* seen = fopen("seen", "w");
    if (!seen) return 1;
    for (int i = 0; i < 5; ++i) fprintf(seen, "%s=%s\n", names[i], getenv(names[i]) ? getenv(names[i]) : "-");
    return fclose(seen) == 0 ? 0 : 1;
}
)";

// A native game finds its saves and settings where the user's desktop keeps them, talks to the user's session
// bus and sound server, and never sees the switches that steer this application.
TEST_F(ImportedLaunchTest, ANativeProgramStartsInTheUsersOwnEnvironmentLessOurSwitches) {
    realPrograms = true;
    userEnvironment = true;
    const fs::path program = compile("cc", kEnvironmentProgram, folder.path() / "Env Game/env-game");
    if (program.empty()) TOLVANE_SKIP_MISSING("cc");
    const std::map<std::string, std::string> variables{
        {"XDG_DATA_HOME", (folder.path() / "data").string()},
        {"XDG_CONFIG_HOME", (folder.path() / "config").string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder.path() / "bus").string()},
        {"PULSE_SERVER", "unix:" + (folder.path() / "pulse").string()},
        {"TOLVANE_SKIP_TUTORIAL", "1"}};
    // An empty optional records that a variable was not set at all, which differs from being set
    // to empty text. The restore below unsets the first kind and puts the old value back for the
    // second.
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : variables) {
        const char* before = std::getenv(name.c_str());
        saved[name] = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    TolvaneStore& s = make();
    s.launchImportedGame(imported(ImportedGameKind::macApp, "Env Game", program));
    const fs::path seen = program.parent_path() / "seen";
    // The program prints TOLVANE_SKIP_TUTORIAL last, so finding that name shows the earlier lines
    // are in the file. The outcome is kept in a variable, since an assertion here would leave the
    // test before the environment is restored.
    const bool written = optimize::testing::eventually([&] {
        return fs::exists(seen) && tolvane::testing::readFile(seen).find("TOLVANE_SKIP_TUTORIAL=") != std::string::npos;
    });
    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ASSERT_TRUE(written);
    // The order follows the names array in the program. Four values pass through unchanged, while
    // the switch, set to "1" in this process, must show "-", which the program prints for an unset
    // variable.
    EXPECT_EQ(tolvane::testing::readFile(seen),
              "XDG_DATA_HOME=" + variables.at("XDG_DATA_HOME") +
                  "\nXDG_CONFIG_HOME=" + variables.at("XDG_CONFIG_HOME") +
                  "\nDBUS_SESSION_BUS_ADDRESS=" + variables.at("DBUS_SESSION_BUS_ADDRESS") +
                  "\nPULSE_SERVER=" + variables.at("PULSE_SERVER") + "\nTOLVANE_SKIP_TUTORIAL=-\n");
}

// Stands in for CrossOver's Wine launcher: records its arguments, environment and folder into the folder,
// writes 21,000 bytes of numbered error lines and ends with status 3.
std::string recordingLauncher(const fs::path& record) {
    // Each argument goes on a line of its own, so blanks inside one stay visible. The record path
    // stands in single quotes in the script and so must not contain one. Tools that are not shell
    // builtins are called by full path, so the PATH given to the launcher does not matter.
    return "#!/bin/bash\npwd > '" + (record / "pwd").string() + "'\nprintf '%s\\n' \"$@\" > '" +
           (record / "args").string() + "'\n/usr/bin/env > '" + (record / "env").string() +
           "'\nfor i in $(/usr/bin/seq 1000 1999); do echo \"err:module:line $i\" >&2; done\nexit 3\n";
}

TEST_F(ImportedLaunchTest, AFakeLauncherGetsTheArgumentsEnvironmentAndFolderAndItsErrorTailIsLogged) {
    realPrograms = true;
    const fs::path record = folder.path() / "record";
    // The script's redirections do not create folders, so the record folder has to be there before
    // the launch.
    fs::create_directories(record);
    hostedWine = folder.write("cx/bin/wine", recordingLauncher(record));
    ::chmod(hostedWine.c_str(), 0755);
    // A 32-bit program built by the i686 mingw compiler runs in the virtual desktop.
    const fs::path target =
        compile("i686-w64-mingw32-gcc", "int main(void) { return 0; }\n", folder.path() / "Old Game/OLDGAME.EXE");
    if (target.empty()) TOLVANE_SKIP_MISSING("i686-w64-mingw32-gcc (gcc-mingw-w64-i686)");
    TolvaneStore& s = make();
    s.launchImportedGame(imported(ImportedGameKind::windowsGame, "Old Game: Remastered", target));
    // The active executable is cleared once the store has taken the launcher's end. The script
    // writes its three files before it exits, so they are complete from here on.
    ASSERT_TRUE(optimize::testing::eventually([&] { return !s.activeDirectExecutable(); }));
    // The desktop's name is the title without its blanks and colon: "Old Game: Remastered" becomes
    // OldGameRemastered.
    EXPECT_EQ(tolvane::testing::readFile(record / "args"),
              "explorer\n/desktop=OldGameRemastered,1280x960\n" + target.string() + "\n");
    EXPECT_EQ(tolvane::testing::readFile(record / "pwd"), target.parent_path().string() + "\n");
    // The added line break lets the first variable be matched like the others. Searching from line
    // break to line break finds whole lines, not the tail of a longer name or the start of a
    // longer value.
    const std::string environment = "\n" + tolvane::testing::readFile(record / "env");
    EXPECT_NE(environment.find("\nWINEDLLOVERRIDES=d3d9=b\n"), std::string::npos);
    EXPECT_NE(environment.find("\nCX_ROOT=/opt/cx\n"), std::string::npos);
    EXPECT_EQ(environment.find("D3DM_MTL4"), std::string::npos);
    EXPECT_EQ(s.bannerNotice(),
              QStringLiteral("Old Game: Remastered exited with status 3. Open Diagnostics for Wine logs."));
    EXPECT_TRUE(s.appModel()->log().contains(
        QStringLiteral("CrossOver (Old Game: Remastered):\nerr:module:line 1994\nerr:module:line 1995\n"
                       "err:module:line 1996\nerr:module:line 1997\nerr:module:line 1998\nerr:module:line 1999")));
}

}  // namespace
}  // namespace tolvane::app
