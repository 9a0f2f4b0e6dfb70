/*
 * Checks how the CrossOver bottle, its Steam folders, Windows user, settings file and Retina
 * switch are found, and when a Wine bottle stands in for it. The tests lay out files in temporary
 * folders, then call CrossOverEngine functions that take no arguments and read preferences, the
 * environment and the disk instead. The tree must exist before a choice is saved, because its
 * constructor clears the saved choice. It does not cover the Wine preferences, so the tests that
 * set those remove them again.
 */
#include "app/crossover/Bottles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/crossover/GameProcesses.h"
#include "app/whisky/WineBottleRules.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

using testing::BottleTree;
using tolvane::testing::ScopedEnv;

// In the two optional fields an unset value and an empty one are different cases: an empty
// variable is set but has to be passed over.
struct BottleChoiceCase {
    std::string name;
    std::optional<std::string> forced;  // TOLVANE_CX_BOTTLE
    std::optional<std::string> saved;   // the saved choice
    std::vector<std::string> withSteam;
    std::vector<std::string> withoutSteam;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const BottleChoiceCase& c, std::ostream* os) { *os << c.name; }

class BottleChoice : public ::testing::TestWithParam<BottleChoiceCase> {};

TEST_P(BottleChoice, FollowsVariableThenSavedChoiceThenSteamOnDisk) {
    const BottleChoiceCase& c = GetParam();
    BottleTree tree;
    for (const std::string& name : c.withSteam) tree.addSteamBottle(name);
    for (const std::string& name : c.withoutSteam) tree.addBottle(name, true);
    if (c.saved) BottleTree::choose(*c.saved);
    // Set last and held until the test ends, so the variable is in force for all three checks.
    ScopedEnv forced("TOLVANE_CX_BOTTLE", c.forced);
    EXPECT_EQ(CrossOverEngine::discoverBottleName(), c.expected);
    // Both paths are built from the chosen name, even when no such folder exists, as with
    // "Nowhere".
    EXPECT_EQ(CrossOverEngine::bottleURL(), tree.bottle(c.expected));
    EXPECT_EQ(CrossOverEngine::bottleConfigURL(), tree.bottle(c.expected) / "cxbottle.conf");
}

// A set variable wins unchecked, while a saved choice needs its bottle on disk: "Gone" has none,
// so the scan finds "Games". The scan looks only at bottles holding Steam and prefers one named
// Steam in any case, returning "steam" as spelled on disk. "Office" counts when it is saved but
// not in a scan, because it has no Steam, and then the fixed name "Steam" is the last resort.
INSTANTIATE_TEST_SUITE_P(
    Cases, BottleChoice,
    ::testing::Values(
        BottleChoiceCase{"VariableWinsEvenForMissingBottle", "Nowhere", "Games", {"Games"}, {}, "Nowhere"},
        BottleChoiceCase{"EmptyVariableIsIgnored", "", "Games", {"Steam"}, {"Games"}, "Games"},
        BottleChoiceCase{"SavedChoiceWithoutSteamCounts", std::nullopt, "Office", {"Steam"}, {"Office"}, "Office"},
        BottleChoiceCase{"DeletedSavedChoiceFallsToScan", std::nullopt, "Gone", {"Games"}, {}, "Games"},
        BottleChoiceCase{
            "SteamNamedBottlePreferredAnyCase", std::nullopt, std::nullopt, {"Games", "steam"}, {}, "steam"},
        BottleChoiceCase{"OnlyBottlesWithSteamAreScanned", std::nullopt, std::nullopt, {"Games"}, {"Steam"}, "Games"},
        BottleChoiceCase{"NothingOnDiskGivesSteam", std::nullopt, std::nullopt, {}, {"Office"}, "Steam"}),
    [](const auto& info) { return info.param.name; });

TEST(Bottles, SteamIsFoundWhateverTheCaseOnDisk) {
    BottleTree tree;
    // Both folder and file differ in case from the usual spelling. The paths returned must keep
    // the spelling on disk, as Linux file systems usually tell the two apart.
    const auto bottle = tree.addBottle("Games", true, "program files (x86)/STEAM/Steam.exe");
    EXPECT_EQ(CrossOverEngine::discoverBottleName(), "Games");
    EXPECT_EQ(CrossOverEngine::steamExecutable(), bottle / "drive_c/program files (x86)/STEAM/Steam.exe");
    EXPECT_EQ(CrossOverEngine::steamRootDirectories(),
              std::vector<std::filesystem::path>{bottle / "drive_c/program files (x86)/STEAM"});
}

// Without a CrossOver bottle the Wine bottles' Steam folders are read, whatever their case on disk; a CrossOver
// bottle keeps them out.
TEST(Bottles, WineBottlesSteamFoldersCountOnlyWithoutACrossOverBottle) {
    BottleTree tree;
    tolvane::testing::TempDir wine;
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(wine.path().string()));
    // The registry file and the system library below make this folder count as a Wine bottle.
    // "Loose" has Steam but neither of them.
    wine.write("Steam/system.reg", "WINE REGISTRY Version 2\n");
    wine.write("Steam/drive_c/windows/system32/kernel32.dll", "MZ");
    wine.write("Steam/drive_c/Program Files (x86)/steam/steam.exe", "MZ");
    wine.write("Loose/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");  // no registry: not a bottle
    EXPECT_EQ(CrossOverEngine::steamRootDirectories(),
              std::vector<std::filesystem::path>{wine.path() / "Steam/drive_c/Program Files (x86)/steam"});
    // This bottle has no Steam of its own, so the empty result shows that choosing it is enough to
    // shut out the Wine folders.
    tree.addBottle("Games", true);
    BottleTree::choose("Games");
    EXPECT_TRUE(CrossOverEngine::steamRootDirectories().empty());
    Defaults::remove(prefs::kWineBottlesFolder);
}

// Without a CrossOver bottle the Steam games run in the Wine bottle holding Steam (or the one chosen), never the first
// by name; their processes and settings are looked for there, and a CrossOver bottle takes its place again.
TEST(Bottles, TheSteamGamesPrefixIsTheWineBottleOfTheSteamGames) {
    BottleTree tree;
    tolvane::testing::TempDir wine;
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(wine.path().string()));
    // Both are complete Wine bottles and "Alpha" sorts first, but Steam is added to the second one
    // only, so a pick by name alone would fail the first check.
    for (const char* name : {"Alpha", "Steam"}) {
        wine.write(std::string(name) + "/system.reg", "WINE REGISTRY Version 2\n");
        wine.write(std::string(name) + "/drive_c/windows/system32/kernel32.dll", "MZ");
    }
    wine.write("Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
    // The games' prefix, the identity used to look for processes and the configuration path must
    // agree, so each step checks all three together.
    const auto expectPrefix = [](const std::filesystem::path& prefix, const std::filesystem::path& config) {
        EXPECT_EQ(CrossOverEngine::steamGamesPrefix(), prefix);
        EXPECT_EQ(CrossOverEngine::BottleIdentity::chosen().prefix, prefix);
        EXPECT_EQ(CrossOverEngine::bottleConfigURL(), config);
    };
    expectPrefix(wine.path() / "Steam", whisky::bottleConfigOf(wine.path() / "Steam"));
    // An explicit choice wins over the bottle with Steam, although "Alpha" has none.
    Defaults::write(prefs::kSelectedWineBottle, QStringLiteral("Alpha"));
    expectPrefix(wine.path() / "Alpha", whisky::bottleConfigOf(wine.path() / "Alpha"));
    Defaults::remove(prefs::kSelectedWineBottle);
    tree.addSteamBottle("Games");
    BottleTree::choose("Games");
    // The Wine folder preference is still set here, so the CrossOver bottle wins over existing
    // Wine bottles and not just in their absence.
    expectPrefix(tree.bottle("Games"), tree.bottle("Games") / "cxbottle.conf");
    Defaults::remove(prefs::kWineBottlesFolder);
}

// The executable path falls back to the usual location even though nothing is there, whereas the
// list of roots contains just folders that were found.
TEST(Bottles, MissingSteamGivesLiteralPathAndNoRoots) {
    BottleTree tree;
    tree.addBottle("Steam", true);
    EXPECT_EQ(CrossOverEngine::steamExecutable(), tree.bottle("Steam") / "drive_c/Program Files (x86)/Steam/steam.exe");
    EXPECT_TRUE(CrossOverEngine::steamRootDirectories().empty());
}

TEST(Bottles, AvailableBottlesNeedConfigurationSkipHiddenAndSortByBytes) {
    BottleTree tree;
    tree.addBottle("beta", true);
    tree.addBottle("Alpha", true);
    tree.addBottle(".hidden", true);
    // Holding Steam does not make up for the missing cxbottle.conf, so this folder is not listed.
    tree.addBottle("NoConfig", false, "Program Files (x86)/Steam/steam.exe");
    tree.write("loose-file", "x");
    EXPECT_EQ(CrossOverEngine::availableBottles(), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST(Bottles, NoBottlesFolderGivesFallbacks) {
    BottleTree tree;
    // The preference still names the folder that is now gone, so each lookup has to cope with a
    // missing directory and return its fallback.
    std::filesystem::remove_all(tree.root());
    EXPECT_EQ(CrossOverEngine::discoverBottleName(), "Steam");
    EXPECT_TRUE(CrossOverEngine::availableBottles().empty());
    EXPECT_EQ(CrossOverEngine::discoverWindowsUser(), "crossover");
    EXPECT_FALSE(CrossOverEngine::isBottleRetinaModeEnabled());
}

TEST(Bottles, RootsDefaultToTheLinuxLayout) {
    // There is no BottleTree here, so the test clears both preferences itself to reach the
    // built-in defaults.
    Defaults::remove(prefs::kCrossOverBottlesRoot);
    Defaults::remove(prefs::kCrossOverRoot);
    EXPECT_EQ(CrossOverEngine::bottlesFolder(), CrossOverEngine::realUserHome() / ".cxoffice");
    EXPECT_EQ(CrossOverEngine::crossOverRoot(), "/opt/cxoffice");
    // A leading tilde in the preference is expanded from HOME.
    Defaults::write(prefs::kCrossOverRoot, "~/cx");
    EXPECT_EQ(CrossOverEngine::crossOverRoot(), std::filesystem::path(std::getenv("HOME")) / "cx");
    Defaults::remove(prefs::kCrossOverRoot);
}

struct WindowsUserCase {
    std::string name;
    std::vector<std::string> folders;
    std::string expected;
};

void PrintTo(const WindowsUserCase& c, std::ostream* os) { *os << c.name; }

class WindowsUser : public ::testing::TestWithParam<WindowsUserCase> {};

// The user is picked from the folders under drive_c/users. One named crossover in any case is
// preferred and returned as spelled on disk, the shared folders are skipped in any case, and
// "crossover" is the answer when nothing is left.
TEST_P(WindowsUser, PrefersCrossoverSkipsPublicFolders) {
    BottleTree tree;
    const auto bottle = tree.addSteamBottle("Steam");
    for (const std::string& folder : GetParam().folders)
        std::filesystem::create_directories(bottle / "drive_c/users" / folder);
    EXPECT_EQ(CrossOverEngine::discoverWindowsUser(), GetParam().expected);
    EXPECT_EQ(CrossOverEngine::settingsURL().filename(), "system.xml");
}

// In the third case "gamer" would do, yet "CrossOver" wins and keeps its capitals. In the first,
// "PUBLIC" is skipped and leaves no candidate.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsUser,
                         ::testing::Values(WindowsUserCase{"OnlyPublic", {"PUBLIC"}, "crossover"},
                                           WindowsUserCase{"PublicAndOther", {"Public", "All Users", "gamer"}, "gamer"},
                                           WindowsUserCase{
                                               "CrossoverSpelledOnDisk", {"gamer", "CrossOver"}, "CrossOver"},
                                           WindowsUserCase{"NoFolders", {}, "crossover"}),
                         [](const auto& info) { return info.param.name; });

TEST(Bottles, SettingsFileTakesTheSpellingOnDisk) {
    BottleTree tree;
    const auto bottle = tree.addSteamBottle("Steam");
    // Spells "documents", "settings" and "SYSTEM.xml" in an unusual case, so a path put together
    // from fixed names would not match the file.
    const auto file =
        bottle / "drive_c/users/crossover/documents/Rockstar Games/Red Dead Redemption 2/settings/SYSTEM.xml";
    std::filesystem::create_directories(file.parent_path());
    // The helper wants a path below the bottles root, so the full path is made relative first.
    tree.write(std::filesystem::relative(file, tree.root()), "<xml/>");
    EXPECT_EQ(CrossOverEngine::settingsURL(), file);
}

struct RetinaCase {
    std::string name;
    std::string registry;
    bool expected;
};

void PrintTo(const RetinaCase& c, std::ostream* os) { *os << c.name; }

class RetinaMode : public ::testing::TestWithParam<RetinaCase> {};

// The value counts only under the Mac Driver key, so the answer depends on which section header
// came before it.
TEST_P(RetinaMode, ReadsTheMacDriverKeyOnly) {
    BottleTree tree;
    tree.addSteamBottle("Steam");
    tree.write("Steam/user.reg", GetParam().registry);
    EXPECT_EQ(CrossOverEngine::isBottleRetinaModeEnabled(), GetParam().expected);
}

// Four backslashes in these literals are two in the file, which is how Wine escapes key names. The
// number after a header is ignored, as are indentation and CRLF endings. A value above the first
// header or under another key does not count, the first matching value settles the answer even if
// a later one says yes, and the stray 0xFF byte makes the result false.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetinaMode,
    ::testing::Values(
        RetinaCase{"Yes", "[Software\\\\Wine\\\\Mac Driver] 1700000000\n\"RetinaMode\"=\"y\"\n", true},
        RetinaCase{"CapitalYWithCrLf", "[Software\\\\Wine\\\\Mac Driver] 1\r\n  \"RetinaMode\"=\"Y\"\r\n", true},
        RetinaCase{"No", "[Software\\\\Wine\\\\Mac Driver] 1\n\"RetinaMode\"=\"n\"\n", false},
        RetinaCase{"BeforeAnyKey", "\"RetinaMode\"=\"y\"\n[Software\\\\Wine\\\\Mac Driver] 1\n", false},
        RetinaCase{"OtherKey", "[Software\\\\Wine\\\\X11 Driver] 1\n\"RetinaMode\"=\"y\"\n", false},
        RetinaCase{"LongerValueName", "[Software\\\\Wine\\\\Mac Driver] 1\n\"RetinaModeX\"=\"y\"\n", false},
        RetinaCase{"FirstValueDecides",
                   "[Software\\\\Wine\\\\Mac Driver] 1\n\"RetinaMode\"=\"n\"\n\"RetinaMode\"=\"y\"\n", false},
        RetinaCase{"NotUtf8", "[Software\\\\Wine\\\\Mac Driver] 1\n\"RetinaMode\"=\"y\"\xff\n", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::app
