/*
 * Checks how a game title is reduced to search words, which disc image in a downloads folder fits
 * a title best, and when a game's target path follows its disc to a new mount point. The image
 * search runs on real files in temporary folders, while the mount check works on path text alone.
 * Where no result is expected, the tables hold an empty string, and the loops turn an empty
 * optional into the same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/import/DiscsAtLaunch.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Words come out in lower case, accented letters included, and short pieces such as "d", "2" and
// "v2" are dropped along with "the" and "edition". If that would leave nothing, the words stay, as
// "Go" and "The Game" show. A repeated word is kept twice.
TEST(CompanionDiscs, TitleWords) {
    const struct {
        std::string title;
        std::vector<std::string> words;
    } cases[] = {
        {"Crimson Harbor: The Sunken Edition", {"crimson", "harbor", "sunken"}},
        {"Go", {"go"}},
        {"The Game", {"the", "game"}},
        {"!!! ...", {}},
        {"Échos d'Été 2", {"échos", "été"}},
        {"Road Road v2", {"road", "road"}},
    };
    for (const auto& c : cases) EXPECT_EQ(companionTitleWords(c.title), c.words) << c.title;
}

struct CompanionCase {
    const char* name;
    std::string title;
    std::vector<std::string> images;
    std::string found;  // relative; empty for none
};

TEST(CompanionDiscs, FindsTheBestImageInDownloads) {
    // A three-word title needs two hits, so "crimson.iso" fails while "crimson_harbor_disc1.iso"
    // passes. A word may match inside a longer one: "go" is found in "goal.iso".
    const std::vector<CompanionCase> cases = {
        {"two of three words",
         "Crimson Harbor: The Sunken Edition",
         {"crimson_harbor_disc1.iso", "notes.txt"},
         "crimson_harbor_disc1.iso"},
        {"never an nkit image", "Crimson Harbor: The Sunken Edition", {"crimson_harbor.nkit.iso"}, ""},
        {"one word of three is too few", "Crimson Harbor: The Sunken Edition", {"crimson.iso"}, ""},
        {"more words win",
         "Crimson Harbor: The Sunken Edition",
         {"crimson_harbor.iso", "Sub/Crimson Harbor Sunken.CDR"},
         "Sub/Crimson Harbor Sunken.CDR"},
        {"one word title", "Go", {"goal.iso"}, "goal.iso"},
        {"stop words only", "The Game", {"the_best_game.dmg"}, "the_best_game.dmg"},
        {"punctuation only", "!!!", {"anything.iso"}, ""},
        {"three folders deep", "Go", {"a/b/go.iso"}, ""},
        {"two folders deep", "Go", {"a/go.iso"}, "a/go.iso"},
        {"hidden", "Go", {".cache/go.iso", ".go.iso"}, ""},
        {"other extensions", "Go", {"go.img", "go.zip"}, ""},
    };
    for (const CompanionCase& c : cases) {
        // A new folder for each case keeps the images of earlier rows out of the search.
        const TempDir downloads;
        for (const std::string& image : c.images) downloads.write(image, "x");
        const std::optional<fs::path> found = findCompanionDiscImage(c.title, downloads.path());
        EXPECT_EQ(found ? fs::relative(*found, downloads.path()).string() : "", c.found) << c.name;
    }
    // A folder that does not exist must give an empty result; an exception would fail the test.
    EXPECT_FALSE(findCompanionDiscImage("Go", "/nonexistent/Downloads"));
}

// Both names contain the single title word, so neither scores higher.
TEST(CompanionDiscs, ATieGoesToTheFirstMet) {
    const TempDir downloads;
    downloads.write("go-one.iso", "x");
    downloads.write("go-two.iso", "x");
    fs::path first;
    // Directory order is unspecified, so the expected winner is read from the folder itself and
    // not assumed to be the alphabetically first name.
    for (const auto& entry : fs::directory_iterator(downloads.path())) {
        first = entry.path();
        break;
    }
    EXPECT_EQ(findCompanionDiscImage("Go", downloads.path()), first);
}

// The old mount must match as whole path components. "/media/u/GAME/bin/game.exe" loses
// "/media/u/GAME" and keeps "bin/game.exe" under the new mount, whereas "/media/u/GAMES" merely
// shares its first letters and stays.
TEST(Remount, TheTargetMovesOnlyFromBelowTheOldMountPoint) {
    const struct {
        const char* name;
        std::string oldMount;
        std::string target;
        std::string moved;  // empty: stays
    } cases[] = {
        {"below", "/media/u/GAME", "/media/u/GAME/bin/game.exe", "/vol/GAME 1/bin/game.exe"},
        {"old mount with a slash", "/media/u/GAME/", "/media/u/GAME/setup.exe", "/vol/GAME 1/setup.exe"},
        {"a sibling volume is not below", "/media/u/GAME", "/media/u/GAME 2/setup.exe", ""},
        {"a longer name is not below", "/media/u/GAME", "/media/u/GAMES/setup.exe", ""},
        {"elsewhere", "/media/u/GAME", "/home/u/game.exe", ""},
        {"no old mount", "", "/media/u/GAME/setup.exe", ""},
    };
    for (const auto& c : cases) {
        const auto moved = targetOnNewMount(c.oldMount, "/vol/GAME 1", c.target);
        EXPECT_EQ(moved ? moved->string() : "", c.moved) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::importer
