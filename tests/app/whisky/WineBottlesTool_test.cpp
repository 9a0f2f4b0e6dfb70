#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/crossover/BottleGraphicsWrite.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/engine/AppModel.h"
#include "app/library/SteamLibrary.h"
#include "app/paths/Paths.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/ProcessTable.h"
#include "app/settings/Defaults.h"
#include "app/store/MachineScan.h"
#include "app/store/ScanResult.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WhiskyTable.h"
#include "app/whisky/WineBottleRules.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/text/PlatformWording.h"
#include "tests/app/engine/DetectionPhases.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::whisky {
namespace {

namespace fs = std::filesystem;

constexpr char kRegistry[] =
    "WINE REGISTRY Version 2\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n"
    "\"CurrentVersion\"=\"6.3\"\n\"ProductName\"=\"Microsoft Windows 10 Pro\"\n";

std::string manifest(const std::string& appID, const std::string& name, const std::string& installDir,
                     const std::string& stateFlags = "4") {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + appID + "\"\n\t\"name\"\t\t\"" + name + "\"\n\t\"StateFlags\"\t\t\"" +
           stateFlags + "\"\n\t\"installdir\"\t\t\"" + installDir + "\"\n\t\"SizeOnDisk\"\t\t\"100\"\n}\n";
}

// The bottles tool of the build tree over a bottles folder of the test's own, with a "wine" on the search path
// that prints the prefix and the arguments it is given, and makes the registry of a prefix when it boots one.
class WineBottlesToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles().string()));
        fs::permissions(
            dir.write("bin/wine",
                      "#!/bin/sh\n"
                      "if [ \"$1\" = wineboot ]; then printf reg > \"$WINEPREFIX/system.reg\"; "
                      "printf '<%s>\\n' \"$WINEDEBUG\" \"$@\";\n"
                      // a name with "broken" in it fails half-way, as wine does on some names
                      "case \"$WINEPREFIX\" in *broken*) echo 'could not load kernel32.dll'; exit 53;; esac\n"
                      "mkdir -p \"$WINEPREFIX/drive_c/windows/system32\"; "
                      "printf MZ > \"$WINEPREFIX/drive_c/windows/system32/kernel32.dll\"; exit 0; fi\n"
                      "printf '<%s>\\n' \"$WINEPREFIX\" \"$@\"\n"),
            fs::perms::owner_all);
    }
    void TearDown() override { Defaults::remove(prefs::kWineBottlesFolder); }

    fs::path bottles() const { return dir.path() / "Bottles"; }
    fs::path prefix(const std::string& name) const {
        dir.write("Bottles/" + name + "/system.reg", kRegistry);
        dir.write("Bottles/" + name + "/drive_c/windows/system32/kernel32.dll", "MZ");
        return bottles() / name;
    }
    void installGame(const std::string& bottle, const std::string& appID, const std::string& name,
                     const std::string& installDir, const std::string& stateFlags = "4") const {
        const std::string steamapps = "Bottles/" + bottle + "/drive_c/Program Files (x86)/Steam/steamapps/";
        dir.write(steamapps + "appmanifest_" + appID + ".acf", manifest(appID, name, installDir, stateFlags));
        dir.write(steamapps + "common/" + installDir + "/Game.exe", "MZ");
    }

    Whisky tool() const { return Whisky(wineBottlesTool()); }

    testing::TempDir dir;
    testing::ScopedEnv path{"PATH", (dir.path() / "bin").string() + ":/usr/bin:/bin"};
};

TEST_F(WineBottlesToolTest, ListsThePrefixesTheDriverCanNameAndNothingElse) {
    const fs::path steam = prefix("Steam");
    const fs::path spaced = prefix("My Games");
    prefix("a|b");           // a bar would split the cell
    prefix("well---known");  // three hyphens make the reader take the row for a separator
    prefix(" padded");       // the reader trims the space, so no command could name it
    fs::create_directories(bottles() / "Empty");
    dir.write("Bottles/Documents/notes.txt", "not a prefix");
    dir.write("Bottles/loose.reg", "a file");

    EXPECT_EQ(tool().bottles(), (std::vector<Bottle>{{"My Games", QString::fromStdString(spaced.string())},
                                                     {"Steam", QString::fromStdString(steam.string())}}));
    const std::optional<QString> table = tool().run({"list"});
    ASSERT_TRUE(table);
    const auto rows = tableRows(table->toStdString());
    ASSERT_EQ(rows.size(), 3u) << table->toStdString();
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Name", "Windows Version", "Path"}));
    EXPECT_EQ(rows[2][1], "Windows 10 Pro");
}

TEST_F(WineBottlesToolTest, AnEmptyOrMissingBottlesFolderListsNoBottle) {
    EXPECT_TRUE(tool().bottles().empty()) << "no folder yet";
    fs::create_directories(bottles());
    EXPECT_TRUE(tool().bottles().empty()) << "an empty folder";
    const std::optional<QString> table = tool().run({"list"});
    ASSERT_TRUE(table);
    EXPECT_EQ(tableRows(table->toStdString()).size(), 1u) << "the header alone";
}

TEST_F(WineBottlesToolTest, ListsTheInstalledSteamGamesOfTheBottlesOwnSteam) {
    prefix("Steam");
    installGame("Steam", "570", "Dota 2", "dota 2 beta");
    installGame("Steam", "220", "Half | Life", "Half Life");
    installGame("Steam", "400", "Portal --- Still Alive", "Portal");
    installGame("Steam", "10", "Downloading Game", "dl", "1026");
    // The shared library in the home folder is not the bottle's own.
    dir.write("home/Games/SteamLibrary/steamapps/appmanifest_730.acf", manifest("730", "Shared", "shared"));
    const testing::ScopedEnv home("HOME", (dir.path() / "home").string());

    std::vector<std::tuple<std::uint32_t, QString, QString>> listed;
    for (const SteamGame& game : tool().games("Steam")) listed.emplace_back(game.appID, game.name, game.installDir);
    EXPECT_EQ(listed, (std::vector<std::tuple<std::uint32_t, QString, QString>>{
                          {570, "Dota 2", "dota 2 beta"},
                          {220, QString::fromUtf8("Half \u00A6 Life"), "Half Life"},
                          {400, QString::fromUtf8("Portal --\u2010 Still Alive"), "Portal"}}));
    EXPECT_TRUE(tool().games("Other").empty()) << "no such bottle";
    EXPECT_TRUE(tool().games("a|b").empty()) << "no bottle can have that name";
}

// Without CrossOver the rescan takes its games and bottles from the tool, as from Whisky's: the games of the
// bottle that holds Steam, not of the first by name, until another is chosen.
TEST_F(WineBottlesToolTest, TheRescanTakesTheGamesOfTheSteamBottleAndListsEveryBottle) {
    Defaults::remove(prefs::kWhiskyToolPath);
    Defaults::remove(prefs::kSelectedWineBottle);
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((dir.path() / "no-crossover").string()));
    const fs::path alpha = prefix("Alpha");
    const fs::path steam = prefix("Steam");
    installGame("Alpha", "570", "Dota 2", "dota 2 beta");
    installGame("Steam", "220", "Half Orbit", "Half Orbit");
    dir.write("Bottles/Steam/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    const auto gamesOfTheRescan = [] {
        std::vector<std::uint32_t> appIDs;
        for (const SteamGame& game : scanMachine([] { return model::HostSnapshot{}; }).games) {
            EXPECT_EQ(game.sourceEngine, "Wine");
            appIDs.push_back(game.appID);
        }
        return appIDs;
    };
    EXPECT_EQ(gamesOfTheRescan(), std::vector<std::uint32_t>{220});
    Defaults::write(prefs::kSelectedWineBottle, QStringLiteral("Alpha"));
    EXPECT_EQ(gamesOfTheRescan(), std::vector<std::uint32_t>{570}) << "the user's choice";
    Defaults::write(prefs::kSelectedWineBottle, QStringLiteral("Gone"));
    EXPECT_EQ(gamesOfTheRescan(), std::vector<std::uint32_t>{220}) << "a choice no longer listed";
    const ScanResult result = scanMachine([] { return model::HostSnapshot{}; });
    Defaults::remove(prefs::kSelectedWineBottle);
    Defaults::remove(prefs::kCrossOverRoot);
    EXPECT_EQ(result.whiskyBottles, (std::vector<Bottle>{{"Alpha", QString::fromStdString(alpha.string())},
                                                         {"Steam", QString::fromStdString(steam.string())}}));
}

TEST_F(WineBottlesToolTest, RunsWineInTheNamedPrefixWithTheArgumentsUntouched) {
    const fs::path games = prefix("My Games");
    const std::string at = "<" + games.string() + ">\n";
    const QString hostile = "C:\\Games\\My Game\\game.exe; $(touch pwned) 'x'";
    dir.write("Bottles/My Games/drive_c/Games/My Game/game.exe; $(touch pwned) 'x'", "MZ");
    EXPECT_EQ(tool().run("My Games", hostile, {"-silent", "", "a b"}),
              (ToolRun{QString::fromStdString(at + "<" + hostile.toStdString() + ">\n<-silent>\n<>\n<a b>\n"), 0}));
    const fs::path host = dir.write("home/me/Game.exe", "MZ");
    EXPECT_EQ(tool().run("My Games", QString::fromStdString(host.string()), {}),
              (ToolRun{QString::fromStdString(at + "<" + host.string() + ">\n"), 0}));

    // A failure says why in its last line, with a status that is not 0.
    const std::optional<ToolRun> withoutSteam = tool().launch(570, "My Games");
    ASSERT_TRUE(withoutSteam);
    EXPECT_FALSE(withoutSteam->output.contains("-applaunch")) << "no Steam in the bottle";
    EXPECT_EQ(failureOf(withoutSteam), QStringLiteral("Steam is not installed in \"My Games\""));
    EXPECT_EQ(failureOf(tool().run("Nowhere", "C:\\Game.exe", {})),
              QString::fromStdString("No bottle named \"Nowhere\" in " + bottles().string()));
    EXPECT_EQ(failureOf(tool().run("My Games", "C:\\Games\\Gone.exe", {})),
              QStringLiteral("No program \"C:\\Games\\Gone.exe\" in the bottle \"My Games\""));
    const fs::path steam = dir.write("Bottles/My Games/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    EXPECT_EQ(tool().launch(570, "My Games"),
              (ToolRun{QString::fromStdString(at + "<" + steam.string() + ">\n<-applaunch>\n<570>\n"), 0}));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

struct ProgramEndCase {
    const char* name;
    QString executable;   // as the caller gives it; "<drive_c>" and "<host>" stand for the test's folders
    bool programThere;    // whether the test puts the program where the path points
    const char* wineEnd;  // what the stand-in wine does once started
    bool failed;          // a failed launch (banner) rather than a program that ran and ended
    int status;
};

// The tool tells a program that could not be started (a failed launch) from one that ran and ended with a status
// that is not 0 (a program's own end): one status is the tool's own, every other one is the program's.
TEST_F(WineBottlesToolTest, TellsAProgramThatDidNotStartFromOneThatEndedWithAnError) {
    prefix("Steam");
    const fs::path host = dir.path() / "host/Game.exe";
    const std::vector<ProgramEndCase> cases{
        {"ran and ended well", "C:\\Games\\Game.exe", true, "exit 0", false, 0},
        {"ran and ended with an error", "C:\\Games\\Game.exe", true, "echo crashed; exit 3", false, 3},
        {"ended with the status of a shell's missing command", "c:/GAMES/game.exe", true, "exit 127", false, 127},
        {"a host program ran and ended with an error", QString::fromStdString(host.string()), true, "exit 1", false, 1},
        {"a name wine looks for itself", "winecfg", false, "exit 0", false, 0},
        {"no such Windows program", "C:\\Games\\Gone.exe", false, "exit 0", true, kProgramNotStarted},
        {"no such host program", QString::fromStdString((dir.path() / "host/Gone.exe").string()), false, "exit 0", true,
         kProgramNotStarted},
    };
    dir.write("Bottles/Steam/drive_c/Games/Game.exe", "MZ");
    dir.write("host/Game.exe", "MZ");
    for (const ProgramEndCase& c : cases) {
        fs::permissions(dir.write("bin/wine", std::string("#!/bin/sh\n") + c.wineEnd + "\n"), fs::perms::owner_all);
        const std::optional<ToolRun> run = tool().run("Steam", c.executable, {});
        ASSERT_TRUE(run) << c.name;
        EXPECT_EQ(run->exitStatus, c.status) << c.name;
        EXPECT_EQ(failureOf(run).has_value(), c.failed) << c.name << ": " << run->output.toStdString();
        EXPECT_EQ(endedWithStatusLine("Game", run).has_value(), !c.failed && c.status != 0) << c.name;
    }
    EXPECT_EQ(endedWithStatusLine("Game", ToolRun{"crashed\n", 3}), QStringLiteral("Game ended with status 3."));

    // A wine that cannot be started has started no program either.
    dir.write("bin/wine",
              "\x7f"
              "ELF not a program");
    fs::permissions(dir.path() / "bin/wine", fs::perms::owner_all);
    const std::optional<ToolRun> noWine = tool().run("Steam", "C:\\Games\\Game.exe", {});
    ASSERT_TRUE(noWine);
    EXPECT_EQ(noWine->exitStatus, kProgramNotStarted) << noWine->output.toStdString();
    EXPECT_TRUE(failureOf(noWine).value_or("").startsWith("Could not start ")) << noWine->output.toStdString();
    EXPECT_EQ(tool().launch(570, "Steam")->exitStatus, kProgramNotStarted) << "no Steam in the bottle";
}

TEST_F(WineBottlesToolTest, CreatesABottleThatTheListingThenNames) {
    EXPECT_TRUE(tool().bottles().empty());
    const std::optional<QString> made = tool().run({"create", "Steam"}, 60);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->startsWith("<-all>\n<wineboot>\n<-u>\n")) << made->toStdString();
    EXPECT_EQ(tool().bottles(),
              (std::vector<Bottle>{{"Steam", QString::fromStdString((bottles() / "Steam").string())}}));
    EXPECT_TRUE(tool().run({"create", "a|b"}));
    EXPECT_FALSE(fs::exists(bottles() / "a|b")) << "a name no command could give back is refused";
}

// A create that fails leaves nothing behind and counts as failed; a folder wineboot left half-made (a registry
// without the Windows system) is no bottle: it is not listed and a later create makes it afresh.
TEST_F(WineBottlesToolTest, AFailedCreateLeavesNoBottleAndAHalfMadeOneBlocksNothing) {
    const std::optional<ToolRun> failed = tool().runToEnd({"create", "broken"}, 60);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->exitStatus, 53);
    EXPECT_FALSE(fs::exists(bottles() / "broken")) << "what the run made is gone";
    EXPECT_TRUE(tool().bottles().empty());

    dir.write("Bottles/Half/system.reg", kRegistry);
    dir.write("Bottles/Half/drive_c/windows/system32/notes.txt", "");
    EXPECT_TRUE(tool().bottles().empty()) << "a registry alone is no bottle";
    const std::optional<ToolRun> made = tool().runToEnd({"create", "Half"}, 60);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->exitStatus, 0);
    EXPECT_TRUE(made->output.contains("<wineboot>")) << "made, not found made: " << made->output.toStdString();
    EXPECT_EQ(tool().bottles(), (std::vector<Bottle>{{"Half", QString::fromStdString((bottles() / "Half").string())}}));
    EXPECT_EQ(tool().runToEnd({"create", "Half"}, 60)->output, "Bottle \"Half\" already exists.\n");
}

// The vault looks for a game's saves in the bottle it ran in: CrossOver's when there is one, else the Wine bottle
// of that name, whose Windows user is the prefix's own.
TEST_F(WineBottlesToolTest, SavesAreLookedForInTheBottleTheGamesRanIn) {
    const fs::path steam = prefix("Steam");
    dir.write("Bottles/Steam/drive_c/users/ann/Documents/Harbor/slot.sav", "slot 1");
    const fs::path crossOver = dir.path() / "cxoffice" / "Steam";
    EXPECT_EQ(whisky::bottleOfTheGames(crossOver, "Steam"), steam);
    EXPECT_EQ(CrossOverEngine::discoverWindowsUser(steam), "ann");
    EXPECT_EQ(whisky::bottleOfTheGames(crossOver, "Other"), crossOver) << "no Wine bottle of that name";
    fs::create_directories(crossOver / "drive_c");
    EXPECT_EQ(whisky::bottleOfTheGames(crossOver, "Steam"), crossOver) << "CrossOver stays the first road";
}

// Without CrossOver the HUD switches write the settings of the Wine bottle of the Steam games, and every program
// the tool starts there gets them: MangoHud's variables reach the game, whatever the caller's environment holds.
TEST_F(WineBottlesToolTest, TheHUDSwitchesReachWhatTheToolStartsInTheBottle) {
    Defaults::remove(prefs::kSelectedWineBottle);
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((dir.path() / "no-cxoffice").string()));
    fs::permissions(dir.write("bin/wine",
                              "#!/bin/sh\n"
                              "if [ \"$1\" = wineboot ]; then printf reg > \"$WINEPREFIX/system.reg\"; "
                              "mkdir -p \"$WINEPREFIX/drive_c/windows/system32\"; "
                              "printf MZ > \"$WINEPREFIX/drive_c/windows/system32/kernel32.dll\"; exit 0; fi\n"
                              "printf '<%s>\\n' \"$WINEPREFIX\" \"${MANGOHUD-unset}\" \"${MANGOHUD_CONFIG-unset}\"\n"),
                    fs::perms::owner_all);
    ASSERT_EQ(tool().runToEnd({"create", "Alpha"}, 60)->exitStatus, 0);
    ASSERT_EQ(tool().runToEnd({"create", "Steam"}, 60)->exitStatus, 0);
    dir.write("Bottles/Steam/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    dir.write("Bottles/Steam/drive_c/Game.exe", "MZ");
    dir.write("Bottles/Alpha/drive_c/Game.exe", "MZ");
    EXPECT_EQ(CrossOverEngine::bottleConfigURL(), bottles() / "Steam/cxbottle.conf") << "the bottle holding Steam";

    const testing::ScopedEnv callers("MANGOHUD", "0");
    writeHUDVariables(CrossOverEngine::bottleConfigURL(), true, false);
    const std::optional<ToolRun> run = tool().run("Steam", "C:\\Game.exe", {});
    ASSERT_TRUE(run);
    const QStringList lines = run->output.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), "<" + (bottles() / "Steam").string() + ">");
    EXPECT_EQ(lines[1], "<1>");
    EXPECT_TRUE(lines[2].contains(QString::fromStdString("output_folder=" + Paths::frameLogs().string())))
        << lines[2].toStdString();
    const std::optional<ToolRun> other = tool().run("Alpha", "C:\\Game.exe", {});
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->output.contains("<0>\n<unset>")) << "another bottle keeps its own settings";
    Defaults::remove(prefs::kCrossOverBottlesRoot);
}

// A bottle made before bottles kept a settings file: the first write of the switches makes the file (and keeps
// its backup, as every bottle write does), so the switches read back and reach what the tool starts there. A file
// outside the bottles is never made, and one that is there is edited, not replaced.
TEST_F(WineBottlesToolTest, TheSwitchesWorkOnABottleMadeWithoutASettingsFile) {
    Defaults::remove(prefs::kSelectedWineBottle);
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((dir.path() / "no-cxoffice").string()));
    prefix("Steam");
    prefix("Alpha");
    dir.write("Bottles/Steam/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    dir.write("Bottles/Steam/drive_c/Game.exe", "MZ");
    const fs::path config = CrossOverEngine::bottleConfigURL();
    ASSERT_EQ(config, bottles() / "Steam/cxbottle.conf");
    ASSERT_FALSE(fs::exists(config)) << "the old layout";
    EXPECT_FALSE(bottleHUDStateAt(config)) << "nothing to read yet";

    writeHUDVariables(config, true, false);
    const std::optional<patchers::HUDState> hud = bottleHUDStateAt(config);
    ASSERT_TRUE(hud) << "the switches read the bottle back";
    EXPECT_TRUE(hud->overlayEnabled);
    EXPECT_FALSE(hud->compact);
    EXPECT_EQ(testing::readFile(bottles() / "Steam/cxbottle.conf.tolvane-backup"), "[EnvironmentVariables]\n");
    fs::permissions(dir.write("bin/wine", "#!/bin/sh\nprintf '<%s>\\n' \"${MANGOHUD-unset}\"\n"), fs::perms::owner_all);
    EXPECT_EQ(tool().run("Steam", "C:\\Game.exe", {})->output, "<1>\n") << "MangoHud reaches the program";

    // The graphics switches' write makes the file of such a bottle as well.
    const fs::path alpha = bottles() / "Alpha/cxbottle.conf";
    const BottleStates states = writeBottleGraphics(BottleGraphicsChoice{}, alpha);
    EXPECT_TRUE(states.graphics && states.hud) << "written and read back";

    // Nowhere else: a folder outside the bottles, a prefix that is no bottle, another file name.
    const fs::path outside = dir.path() / "elsewhere/Steam";
    fs::create_directories(outside);
    const fs::path halfMade = dir.write("Bottles/Half/system.reg", kRegistry).parent_path();
    for (const fs::path& elsewhere : {outside / "cxbottle.conf", halfMade / "cxbottle.conf",
                                      bottles() / "Steam/other.conf", bottles() / "cxbottle.conf"}) {
        writeHUDVariables(elsewhere, true, false);
        EXPECT_FALSE(fs::exists(elsewhere)) << elsewhere;
    }
    // A file that is there keeps what it holds besides the switches' variables.
    dir.write("Bottles/Alpha/cxbottle.conf", "[EnvironmentVariables]\n\"WINEDEBUG\" = \"-all\"\n");
    writeHUDVariables(alpha, true, true);
    EXPECT_NE(testing::readFile(alpha).find("\"WINEDEBUG\" = \"-all\""), std::string::npos);
    EXPECT_TRUE(bottleHUDStateAt(alpha)->overlayEnabled);
    Defaults::remove(prefs::kCrossOverBottlesRoot);
}

// A launch through the tool writes the launch log: made afresh as the run starts (so a frame log of an earlier
// run is not taken for this one's), holding the tool's output once it ends.
TEST_F(WineBottlesToolTest, ALaunchThroughTheToolKeepsItsOutputAsTheLaunchLog) {
    prefix("Steam");
    dir.write("Bottles/Steam/drive_c/Game.exe", "MZ");
    const fs::path log = dir.write("Logs/last-launch.log", "an earlier launch\n");
    bool freshWhileRunning = false;
    const std::optional<ToolRun> run = keepingLaunchLog(log, [&](const std::optional<fs::path>& output) {
        freshWhileRunning = fs::exists(log) && fs::file_size(log) == 0;
        return tool().run("Steam", "C:\\Game.exe", {}, output);
    });
    ASSERT_TRUE(run);
    EXPECT_TRUE(freshWhileRunning);
    EXPECT_EQ(run->output.toStdString(), "<" + bottles().string() + "/Steam>\n<C:\\Game.exe>\n");
    EXPECT_EQ(QString::fromStdString(testing::readFile(log)), run->output);
    EXPECT_FALSE(keepingLaunchLog(log, [](const auto&) { return std::optional<ToolRun>(); }));
    EXPECT_EQ(fs::file_size(log), 0u) << "a tool that could not run leaves an empty log";
}

// A program that goes on after wine and the tool have ended (a host program wine hands on, a game its launcher
// leaves behind) keeps writing into the launch log; a pipe closed with the tool would end it at its next write.
TEST_F(WineBottlesToolTest, AProgramThatOutlivesTheToolGoesOnWritingIntoTheLaunchLog) {
    prefix("Steam");
    fs::permissions(dir.write("bin/wine",
                              "#!/bin/sh\n"
                              "( while [ ! -e \"$WINEPREFIX/go\" ]; do sleep 0.05; done; echo 'the game goes on' ) &\n"
                              "echo 'wine handed the game on'\n"),
                    fs::perms::owner_all);
    const fs::path game = dir.write("games/game", "");
    const fs::path log = dir.path() / "Logs/last-launch.log";
    const std::optional<ToolRun> run = keepingLaunchLog(log, [&](const std::optional<fs::path>& output) {
        return tool().run("Steam", QString::fromStdString(game.string()), {}, output);
    });
    ASSERT_TRUE(run && run->succeeded());
    EXPECT_EQ(run->output, "wine handed the game on\n");
    dir.write("Bottles/Steam/go", "");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return testing::readFile(log).find("the game goes on") != std::string::npos; }, 10000))
        << testing::readFile(log);
}

TEST_F(WineBottlesToolTest, WithoutWineItPrintsNothingAndFails) {
    prefix("Steam");
    const testing::ScopedEnv noWine("PATH", "/nonexistent");
    for (const QStringList& arguments : {QStringList{"list"}, QStringList{"games", "Steam"},
                                         QStringList{"create", "Steam"}, QStringList{"run", "Steam", "x.exe"}}) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(wineBottlesTool(), arguments);
        ASSERT_TRUE(process.waitForFinished(10000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(process.exitCode(), 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.readAll(), QByteArray()) << arguments.join(' ').toStdString();
    }
}

// A termination of the tool ends what its run started (the program and the processes the program started), and
// nothing of a run of the same program in another bottle.
TEST_F(WineBottlesToolTest, ATerminatedRunEndsItsProgramAndNoRunInAnotherBottle) {
    fs::permissions(
        dir.write("bin/wine",
                  "#!/bin/sh\n"
                  "sleep 300 &\n"
                  "echo $$ $! > \"$WINEPREFIX/pids.tmp\" && mv \"$WINEPREFIX/pids.tmp\" \"$WINEPREFIX/pids\"\n"
                  "wait\n"),
        fs::perms::owner_all);
    auto& children = platform::ChildProcesses::shared();
    std::map<std::string, std::int32_t> tools;
    for (const std::string bottle : {"Alpha", "Steam"}) {
        prefix(bottle);
        dir.write("Bottles/" + bottle + "/drive_c/Games/Sleeper.exe", "MZ");
        const platform::SpawnResult started = children.spawn(
            {wineBottlesTool().toStdString(), {"run", bottle, "C:\\Games\\Sleeper.exe"}, platform::ownEnvironment()});
        ASSERT_TRUE(started.started()) << started.error;
        tools[bottle] = started.pid;
    }
    // The program's process and the one it started, of each bottle.
    std::map<std::string, std::vector<std::int32_t>> programs;
    for (const std::string bottle : {"Alpha", "Steam"}) {
        const fs::path pids = bottles() / bottle / "pids";
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(pids); }, 10000)) << bottle;
        std::istringstream numbers(testing::readFile(pids));
        for (std::int32_t pid = 0; numbers >> pid;) programs[bottle].push_back(pid);
        ASSERT_EQ(programs[bottle].size(), 2u) << bottle;
    }
    const auto runs = [](std::int32_t pid) {
        const auto listing = platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{});
        return std::any_of(listing.begin(), listing.end(),
                           [pid](const platform::ProcessEntry& process) { return process.pid == pid; });
    };

    ASSERT_TRUE(platform::sendTermination(tools["Alpha"]));
    EXPECT_EQ(children.waitForExit(tools["Alpha"], std::chrono::seconds(20)), 128 + SIGTERM);
    for (const std::int32_t pid : programs["Alpha"]) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !runs(pid); }, 5000)) << "Alpha's " << pid << " ended";
    }
    for (const std::int32_t pid : programs["Steam"]) EXPECT_TRUE(runs(pid)) << "Steam's " << pid << " runs on";
    EXPECT_FALSE(children.waitForExit(tools["Steam"], std::chrono::milliseconds(0))) << "its run goes on";

    platform::sendTermination(tools["Steam"]);
    EXPECT_EQ(children.waitForExit(tools["Steam"], std::chrono::seconds(20)), 128 + SIGTERM);
    for (const std::int32_t pid : programs["Steam"]) EXPECT_TRUE(QTest::qWaitFor([&] { return !runs(pid); }, 5000));
}

TEST_F(WineBottlesToolTest, TheDriverUsesTheToolOnlyWhereWineIs) {
    Defaults::remove(prefs::kWhiskyToolPath);
    EXPECT_EQ(Whisky::configured().toolPath(), wineBottlesTool());
    const testing::ScopedEnv noWine("PATH", "/nonexistent");
    EXPECT_EQ(Whisky::configured().toolPath(), QString()) << "no tool, so detection finds no engine";
}

// Without wine and without CrossOver the tool is never started: there is no engine.
TEST(WineBottlesDetection, WithoutWineOnThePathThereIsNoEngine) {
    testing::TempDir work;
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((work.path() / "no-crossover").string()));
    Defaults::remove(prefs::kWhiskyToolPath);
    const testing::ScopedEnv noWine("PATH", (work.path() / "empty").string());
    SteamLibrary library;
    AppModel model(library, EngineServices::system(), HostFacts{});
    const std::vector<AppModel::Phase> phases = app::testing::detectionPhases(model, 20000);
    Defaults::remove(prefs::kCrossOverRoot);
    EXPECT_EQ(phases, (std::vector<AppModel::Phase>{{AppModel::Phase::Kind::failed, AppModel::kNoEngineMessage}}));
    EXPECT_EQ(AppModel::kNoEngineMessage.toStdString(),
              text::platformWording("No engine found: install CrossOver or Whisky, and Tolvane will drive it."));
    EXPECT_TRUE(model.windowsEngineMissing());
    EXPECT_EQ(model.log(), QString()) << "no engine was started";
}

TEST(WineBottleRulesTest, NamesABottleOnlyWhenTheTableGivesTheNameBack) {
    struct Case {
        std::string name;
        bool bottle;
    };
    const std::vector<Case> cases = {
        {"Steam", true},    {"My Games", true},    {"Gäste – 2", true}, {"", false},      {".", false},
        {"..", false},      {"a/b", false},        {"a|b", false},      {"x---y", false}, {" lead", false},
        {"trail\t", false}, {"two\nlines", false}, {"\xFF", false},     {"--", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isBottleName(c.name), c.bottle) << c.name;
}

TEST(WineBottleRulesTest, FindsWineOnlyAsAnExecutableFileOfAnAbsoluteFolder) {
    testing::TempDir dir;
    dir.write("plain/wine", "not executable");
    fs::permissions(dir.write("exec/wine", "#!/bin/sh\n"), fs::perms::owner_all);
    const std::string plain = (dir.path() / "plain").string();
    const std::string exec = (dir.path() / "exec").string();
    EXPECT_EQ(wineOnSearchPath(plain + ":" + exec), dir.path() / "exec/wine");
    EXPECT_EQ(wineOnSearchPath("::" + plain), std::nullopt);
    EXPECT_EQ(wineOnSearchPath(""), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::whisky
