#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

#include "app/crossover/Bottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/engine/AppModel.h"
#include "app/library/SteamLibrary.h"
#include "app/paths/Paths.h"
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
    EXPECT_EQ(tool().run("My Games", hostile, {"-silent", "", "a b"}),
              (ToolRun{QString::fromStdString(at + "<" + hostile.toStdString() + ">\n<-silent>\n<>\n<a b>\n"), 0}));
    EXPECT_EQ(tool().run("My Games", "/home/me/Game.exe", {}),
              (ToolRun{QString::fromStdString(at + "<" + "/home/me/Game.exe>\n"), 0}));

    // A failure says why in its last line, with a status that is not 0.
    const std::optional<ToolRun> withoutSteam = tool().launch(570, "My Games");
    ASSERT_TRUE(withoutSteam);
    EXPECT_FALSE(withoutSteam->output.contains("-applaunch")) << "no Steam in the bottle";
    EXPECT_EQ(failureOf(withoutSteam), QStringLiteral("Steam is not installed in \"My Games\""));
    EXPECT_EQ(failureOf(tool().run("Nowhere", "C:\\Game.exe", {})),
              QString::fromStdString("No bottle named \"Nowhere\" in " + bottles().string()));
    const fs::path steam = dir.write("Bottles/My Games/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    EXPECT_EQ(tool().launch(570, "My Games"),
              (ToolRun{QString::fromStdString(at + "<" + steam.string() + ">\n<-applaunch>\n<570>\n"), 0}));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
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

// A launch through the tool writes the launch log: made afresh as the run starts (so a frame log of an earlier
// run is not taken for this one's), holding the tool's output once it ends.
TEST_F(WineBottlesToolTest, ALaunchThroughTheToolKeepsItsOutputAsTheLaunchLog) {
    prefix("Steam");
    const fs::path log = dir.write("Logs/last-launch.log", "an earlier launch\n");
    bool freshWhileRunning = false;
    const std::optional<ToolRun> run = keepingLaunchLog(log, [&] {
        freshWhileRunning = fs::exists(log) && fs::file_size(log) == 0;
        return tool().run("Steam", "C:\\Game.exe", {});
    });
    ASSERT_TRUE(run);
    EXPECT_TRUE(freshWhileRunning);
    EXPECT_EQ(QString::fromStdString(testing::readFile(log)), run->output);
    EXPECT_FALSE(keepingLaunchLog(log, [] { return std::optional<ToolRun>(); }));
    EXPECT_EQ(fs::file_size(log), 0u) << "a tool that could not run leaves an empty log";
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
