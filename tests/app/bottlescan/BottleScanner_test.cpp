#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "app/bottlescan/BottleScanner.h"
#include "app/settings/Defaults.h"
#include "core/text/DecimalNumber.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::BottleScanner {
namespace {

namespace fs = std::filesystem;

QStringList namesOf(const std::vector<WindowsProgram>& programs) {
    QStringList names;
    for (const WindowsProgram& program : programs) names << program.name;
    return names;
}

class BottleScannerTest : public ::testing::Test {
protected:
    fs::path crossOver() const { return bottles.path() / "cx/drive_c"; }
    fs::path builtIn() const { return bottles.path() / "builtin/drive_c"; }
    std::vector<SearchRoot> roots() const { return searchRoots(crossOver(), builtIn()); }
    void exe(const std::string& relative) const { bottles.write(relative, "MZ"); }

    tolvane::testing::TempDir bottles;
};

TEST_F(BottleScannerTest, SearchesTheProgramFoldersThatExistInOrder) {
    EXPECT_TRUE(roots().empty());
    exe("builtin/drive_c/Program Files/a.exe");
    exe("cx/drive_c/GOG Games/b.exe");
    exe("cx/drive_c/Program Files (x86)/c.exe");
    exe("cx/drive_c/Program Files/d.txt");
    const std::vector<SearchRoot> expected = {{crossOver() / "Program Files", "CrossOver"},
                                              {crossOver() / "Program Files (x86)", "CrossOver"},
                                              {crossOver() / "GOG Games", "CrossOver"},
                                              {builtIn() / "Program Files", "Tolvane Bottle"}};
    EXPECT_EQ(roots(), expected);
    EXPECT_TRUE(findPrograms({}, 40).empty());
}

TEST_F(BottleScannerTest, KeepsGamesAndLeavesOutInstallersRuntimesAndTools) {
    for (const char* path :
         {"Game/Game.exe", "Game/unins000.exe", "Game/Redist/vc_redist.x64.exe", "Game/GameSetup.exe",
          "Game/CrashReporter.exe", "Game/UpdateTool.exe", "Tools/SteamworksSample.exe", "Tools/msedgewebview2.exe",
          "Tools/libcef_host.exe", "Tools/NOTEPAD.EXE", "Tools/cmd.exe", "Tools/notepad2.exe", "Tools/readme.txt",
          "Tools/Patch.Exe", ".hidden/Hidden.exe", "Tools/.Dot.exe", "Rockstar/SocialClubHelper.exe",
          "Other/EAUninstall.exe", "Other/winecfg.exe"}) {
        exe(std::string("cx/drive_c/Program Files/") + path);
    }
    const std::vector<WindowsProgram> programs = findPrograms(roots(), 40);
    EXPECT_EQ(namesOf(programs), (QStringList{"Game", "notepad2", "Patch"}));
    ASSERT_FALSE(programs.empty());
    const QString path = QString::fromStdString((crossOver() / "Program Files/Game/Game.exe").string());
    EXPECT_EQ(programs[0].id, path);
    EXPECT_EQ(programs[0].path, path);
    EXPECT_EQ(programs[0].folder, "Game");
    EXPECT_EQ(programs[0].engineLabel, "CrossOver");
}

TEST_F(BottleScannerTest, LooksFourLevelsDeepAtMost) {
    exe("cx/drive_c/Program Files/A/B/C/Four.exe");
    exe("cx/drive_c/Program Files/A/B/C/D/Five.exe");
    EXPECT_EQ(namesOf(findPrograms(roots(), 40)), QStringList{"Four"});
}

TEST_F(BottleScannerTest, TheFirstProgramOfANameWinsAcrossRoots) {
    exe("cx/drive_c/Program Files/First/Launcher.exe");
    exe("cx/drive_c/Program Files (x86)/Second/launcher.exe");
    exe("builtin/drive_c/Program Files/Third/LAUNCHER.exe");
    const std::vector<WindowsProgram> programs = findPrograms(roots(), 40);
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0].name, "Launcher");
    EXPECT_EQ(programs[0].folder, "First");
    exe("builtin/drive_c/Program Files/Only Here/Builtin.exe");
    EXPECT_EQ(findPrograms(roots(), 40).front().engineLabel, "Tolvane Bottle");
}

TEST_F(BottleScannerTest, StopsAtTheLimitAndSortsByNameIgnoringCase) {
    for (int index = 0; index < 100; ++index) {
        const std::string name = "Game" + text::formatInteger(100 + index);
        exe("cx/drive_c/Program Files/" + name + "/" + name + ".exe");
    }
    const std::vector<WindowsProgram> programs = findPrograms(roots(), 40);
    ASSERT_EQ(programs.size(), 40u);
    EXPECT_EQ(programs.front().name, "Game100");
    EXPECT_EQ(programs.back().name, "Game139");
    EXPECT_TRUE(findPrograms(roots(), 0).empty());

    tolvane::testing::TempDir other;
    for (const char* name : {"Beta", "alpha", "Gamma", "beta2"}) {
        other.write(std::string("Program Files/") + name + "/" + name + ".exe", "MZ");
    }
    EXPECT_EQ(namesOf(findPrograms(searchRoots(other.path(), bottles.path() / "none"), 40)),
              (QStringList{"alpha", "Beta", "beta2", "Gamma"}));
}

// Without CrossOver the Wine bottles stand in its place: their programs are listed under "Wine", the built-in
// bottle (a Wine bottle too) only once, under its own label. A CrossOver bottle keeps them out.
TEST_F(BottleScannerTest, WineBottlesAreSearchedOnlyWithoutACrossOverBottle) {
    testing::BottleTree crossOverBottles;
    const fs::path wine = bottles.path() / "Bottles";
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(wine.string()));
    for (const auto& [bottle, game] : {std::pair{"Steam", "Racer"}, std::pair{"Games", "Puzzle"}}) {
        bottles.write(std::string("Bottles/") + bottle + "/system.reg", "WINE REGISTRY Version 2\n");
        bottles.write(std::string("Bottles/") + bottle + "/drive_c/windows/system32/kernel32.dll", "MZ");
        exe(std::string("Bottles/") + bottle + "/drive_c/Program Files/" + game + "/" + game + ".exe");
    }
    exe("Bottles/Empty/drive_c/Program Files/Loose/Loose.exe");  // no registry: not a bottle

    const std::vector<SearchRoot> wineRoots = {{wine / "Games/drive_c/Program Files", "Wine", "Games"},
                                               {wine / "Steam/drive_c/Program Files", "Wine", "Steam"}};
    EXPECT_EQ(
        searchRoots(crossOver(), wine / "Steam/drive_c", {{"Games", wine / "Games"}, {"Steam", wine / "Steam/"}}),
        (std::vector<SearchRoot>{{wine / "Steam/drive_c/Program Files", "Tolvane Bottle", "Steam"}, wineRoots[0]}));
    std::vector<SearchRoot> withoutCrossOver = searchRoots();
    std::erase_if(withoutCrossOver, [](const SearchRoot& root) { return root.engineLabel != "Wine"; });
    EXPECT_EQ(withoutCrossOver, wineRoots);
    // Each program keeps the bottle it was found in: it starts there, whichever bottle holds Steam.
    const std::vector<WindowsProgram> programs = findPrograms(withoutCrossOver, 40);
    EXPECT_EQ(namesOf(programs), (QStringList{"Puzzle", "Racer"}));
    EXPECT_EQ((QStringList{programs.at(0).bottle, programs.at(1).bottle}), (QStringList{"Games", "Steam"}));

    crossOverBottles.addBottle("Steam", true);
    testing::BottleTree::choose("Steam");
    const std::vector<SearchRoot> withCrossOver = searchRoots();
    EXPECT_TRUE(std::none_of(withCrossOver.begin(), withCrossOver.end(),
                             [](const SearchRoot& root) { return root.engineLabel == "Wine"; }));
    Defaults::remove(prefs::kWineBottlesFolder);
}

TEST_F(BottleScannerTest, ProgramsAreTheSameByPathAlone) {
    const WindowsProgram a{"/p/Game.exe", "Game", "p", "/p/Game.exe", "CrossOver"};
    const WindowsProgram b{"/p/Game.exe", "Other", "q", "/p/Game.exe", "Tolvane Bottle"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, (WindowsProgram{"/q/Game.exe", "Game", "p", "/q/Game.exe", "CrossOver"}));
}

// A program in the install folder of another store's game is that game's: it is listed once, with its store. The
// folder may be a Windows path in the game's bottle, spelled in another letter case than on disk.
TEST_F(BottleScannerTest, AStoreGamesProgramIsListedOnlyWithItsStore) {
    exe("cx/drive_c/Program Files/Epic Games/AlanWake2/AlanWake2.exe");
    exe("cx/drive_c/Program Files/Epic Games/AlanWake2/bin/Editor.exe");
    exe("cx/drive_c/Program Files/Epic Games/AlanWake20/Other.exe");
    exe("cx/drive_c/Program Files/Lantern/Lantern.exe");
    exe("cx/drive_c/Program Files/Heroic/Quest/Quest.exe");
    const std::vector<WindowsProgram> found = findPrograms(roots(), 50);
    ASSERT_EQ(found.size(), 5u);

    stores::ExternalStoreGame epic;
    epic.store = stores::ExternalStoreKind::epic;
    epic.installPath = "C:\\program files\\EPIC GAMES\\AlanWake2";
    epic.bottleName = "cx";
    stores::ExternalStoreGame heroic;
    heroic.store = stores::ExternalStoreKind::gog;
    heroic.installPath = (crossOver() / "Program Files/Heroic/Quest").string();
    stores::ExternalStoreGame elsewhere = epic;
    elsewhere.bottleName = "another";
    EXPECT_EQ(namesOf(withoutStoreGames(found, {epic, heroic}, bottles.path())), (QStringList{"Lantern", "Other"}));
    EXPECT_EQ(namesOf(withoutStoreGames(found, {elsewhere}, bottles.path())), namesOf(found))
        << "the same Windows path in another bottle is another folder";
}

}  // namespace
}  // namespace tolvane::app::BottleScanner
