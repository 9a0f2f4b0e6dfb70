/*
 * Checks how a game's save folder is found from its title, against a made-up directory tree in a
 * temporary folder. The fixture's file helper creates saves and find runs locateSaveDirectory with
 * fixed roots, so a test adds files step by step and watches the answer change. The word and
 * folder-name helpers behind the matching are tested first without any files.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ledger/SaveDiscovery.h"
#include "tests/support/TempDir.h"

namespace tolvane::ledger {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::TempDir;
using Words = std::set<std::string, std::less<>>;

// A hyphen separates words and a lone "2" is too short, while "iv" is long enough to stay. A title
// such as "The Game 2" can end up with no words at all, which the search has to handle.
// Lower-casing also covers letters outside ASCII.
TEST(SaveDiscoveryWords, KeepPiecesOfTwoOrMoreThatAreNotStopWords) {
    EXPECT_EQ(normalizedWords("Star Harbor IV: Deep Tide GOTY Edition"),
              (Words{"star", "harbor", "iv", "deep", "tide", "goty"}));
    EXPECT_EQ(normalizedWords("Sky-Runner 2: Episode One"), (Words{"sky", "runner", "episode", "one"}));
    EXPECT_EQ(normalizedWords("The Game 2"), Words{});
    EXPECT_EQ(normalizedWords("Ökö Straße"), (Words{"ökö", "straße"}));
}

// Dots and slashes become underscores one for one, so "../../etc" cannot climb out of its parent
// folder. A blank title falls back to "Game", and long names are cut to 120 characters.
TEST(SaveDiscoveryNames, SanitiseTitlesIntoFolderNames) {
    EXPECT_EQ(sanitizeFolderName("Sky-Runner 2: Episode One"), "Sky-Runner 2_ Episode One");
    EXPECT_EQ(sanitizeFolderName("   "), "Game");
    EXPECT_EQ(sanitizeFolderName("???"), "___");
    EXPECT_EQ(sanitizeFolderName("../../etc"), "______etc");
    EXPECT_EQ(sanitizeFolderName(std::string(130, 'a')), std::string(120, 'a'));
}

class SaveDiscoveryTest : public ::testing::Test {
protected:
    fs::path profile(std::string_view folder) const { return home.path() / "bottle/drive_c/users/crossover" / folder; }
    SaveRoots roots() const {
        return {home.path() / "bottle", "crossover", home.path() / "Zentaris/Saves", home.path() / "data"};
    }
    void file(const fs::path& path, std::string_view content = "save") const {
        fs::create_directories(path.parent_path());
        home.write(fs::relative(path, home.path()).string(), content);
    }
    // The game folder is home/game in each search, whether or not the test has created it.
    std::optional<fs::path> find(std::string title, SaveGameKind kind = SaveGameKind::windowsGame,
                                 std::optional<std::string> system = std::nullopt) const {
        return locateSaveDirectory({kind, std::move(title), home.path() / "game", std::move(system)}, roots());
    }

    TempDir home;
};

// The folder shares only "underground" with the title, too little for the word match, so the hit
// must come from the known titles. Both folders hold a save; AppData/Local wins over Documents.
TEST_F(SaveDiscoveryTest, KnownTitlesComeFirstInProfileOrder) {
    file(profile("AppData/Local/NFS Underground 2/save.dat"));
    file(profile("Documents/NFS Underground 2/save.dat"));
    EXPECT_EQ(find("Need for Speed Underground 2"), profile("AppData/Local/NFS Underground 2"));
}

TEST_F(SaveDiscoveryTest, WordMatchNeedsTwoCommonWordsUnlessTheTitleHasOne) {
    file(profile("Documents/Harbor 2/slot1.sav"));
    EXPECT_EQ(find("Harbor"), profile("Documents/Harbor 2"));
    // The long title shares one word with "Harbor 2" and one with "Deep", and neither is enough.
    // "Star Harbor Saves" shares two.
    file(profile("Documents/Deep/slot1.sav"));
    EXPECT_FALSE(find("Star Harbor IV: Deep Tide"));
    file(profile("Saved Games/Star Harbor Saves/slot1.sav"));
    EXPECT_EQ(find("Star Harbor IV: Deep Tide"), profile("Saved Games/Star Harbor Saves"));
}

// Steam and Temp are refused in either case even though title and folder agree. The Harbor folder
// exists, but an empty file, a hidden file and a file in a hidden folder do not make it a save
// folder.
TEST_F(SaveDiscoveryTest, NeverTakenNamesEmptyAndHiddenFilesDoNotCount) {
    file(profile("Documents/Steam/steam.sav"));
    file(profile("Documents/TEMP/temp.sav"));
    EXPECT_FALSE(find("Steam"));
    EXPECT_FALSE(find("Temp"));
    file(profile("Documents/Harbor/empty.sav"), "");
    file(profile("Documents/Harbor/.hidden/slot.sav"));
    file(profile("Documents/Harbor/.slot.sav"));
    EXPECT_FALSE(find("Harbor"));
}

// Both searches see the same folder. A title without usable words ends the search before the game
// folder is tried.
TEST_F(SaveDiscoveryTest, StopWordTitlesSkipTheGameFolder) {
    file(home.path() / "game/Saves/slot.sav");
    EXPECT_FALSE(find("The Game 2"));
    EXPECT_EQ(find("Harbor"), home.path() / "game/Saves");
}

TEST_F(SaveDiscoveryTest, TheProfileIsFoundWhateverTheCaseOnDisk) {
    file(home.path() / "bottle/drive_c/users/crossover/appdata/local/Harbor/slot.sav");
    // The result keeps the spelling found on disk, not the usual AppData/Local.
    EXPECT_EQ(find("Harbor"), home.path() / "bottle/drive_c/users/crossover/appdata/local/Harbor");
}

TEST_F(SaveDiscoveryTest, NativeProgramsAlsoLookInTheirDataFolder) {
    file(home.path() / "data/harbor/slot.sav");
    EXPECT_FALSE(find("Harbor"));
    EXPECT_EQ(find("Harbor", SaveGameKind::nativeProgram), home.path() / "data/harbor");
}

// The files are added from the least to the most preferred place, so each one changes the answer:
// the saves folder itself, then User/Wii, then User/GC. The system name matches in either case.
// Before the first file exists there is nothing to return.
TEST_F(SaveDiscoveryTest, ConsoleGamesUseTheEmulationSaves) {
    const fs::path saves = home.path() / "Zentaris/Saves";
    EXPECT_FALSE(find("Zap", SaveGameKind::consoleGame, "nes"));
    file(saves / "zap.srm");
    EXPECT_EQ(find("Zap", SaveGameKind::consoleGame, "nes"), saves);
    EXPECT_EQ(find("Cube", SaveGameKind::consoleGame, "GameCube"), saves);
    file(saves / "User/Wii/title.bin");
    EXPECT_EQ(find("Cube", SaveGameKind::consoleGame, "GameCube"), saves / "User/Wii");
    file(saves / "User/GC/card.raw");
    EXPECT_EQ(find("Cube", SaveGameKind::consoleGame, "gamecube"), saves / "User/GC");
}

}  // namespace
}  // namespace tolvane::ledger
