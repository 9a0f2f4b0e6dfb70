/*
 * Checks walkFolder, which hands each item below a root to a callback and lets the returned step
 * continue, skip a folder's contents or stop. plantTree builds the same small tree for each test,
 * with symbolic links in it. The first test compares the walk with the output of find; the others
 * look at links, steering by the callback, file status and unusual roots.
 */
#include "core/files/FolderWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/files/WholeFile.h"
#include "core/text/DecimalNumber.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::files {
namespace {

namespace fs = std::filesystem;

// Copies of what the callback saw of one item, so that the tests can examine the list after the
// walk has ended.
struct Met {
    std::string path;
    int depth;
    bool folder;
};

// Collects the items in the order the walk meets them, which the parent-before-child check depends
// on. The root must be walkable, or the expectation fails.
std::vector<Met> walkAll(const fs::path& root, int deepest) {
    std::vector<Met> met;
    EXPECT_TRUE(walkFolder(root, deepest, [&](const FolderWalkItem& item) {
        met.push_back({item.path(), item.depth(), item.isFolder()});
        return FolderWalkStep::next;
    }));
    return met;
}

// A tree five levels deep with files at each level, a link to a folder and a link to a file.
void plantTree(testing::TempDir& dir) {
    dir.write("top.txt", "t");
    dir.write("a/one.dat", "1");
    dir.write("a/b/two.dat", "22");
    dir.write("a/b/c/three.dat", "333");
    dir.write("a/b/c/d/four.dat", "4444");
    dir.write("a/b/c/d/e/five.dat", "55555");
    dir.write("z/last.bin", "z");
    // Following this link would report the contents of a second time, under z/back-to-a. The
    // folder z exists by now because last.bin was written into it.
    fs::create_directory_symlink(dir.path() / "a", dir.path() / "z" / "back-to-a");
    fs::create_symlink(dir.path() / "top.txt", dir.path() / "z" / "top-link");
}

TEST(FolderWalk, MeetsWhatFindListsAtEveryDepthWithFoldersBeforeTheirContents) {
    testing::TempDir dir;
    plantTree(dir);
    // five.dat lies at depth 6, counting top.txt as depth 1, so the last round covers the whole
    // tree and the others cut it off.
    for (const int deepest : {1, 2, 4, 6}) {
        // The listing goes to a folder of its own; inside the tree, find would list its own output
        // file.
        testing::TempDir out;
        ASSERT_EQ(
            testing::runTool({"find", dir.path().string(), "-mindepth", "1", "-maxdepth", text::formatInteger(deepest)},
                             dir.path(), out.path() / "find.txt"),
            0);
        std::set<std::string> expected;
        std::istringstream lines(readWholeFile(out.path() / "find.txt").value_or(""));
        for (std::string line; std::getline(lines, line);) expected.insert(line);

        const std::vector<Met> met = walkAll(dir.path(), deepest);
        std::set<std::string> seen;
        for (const Met& item : met) seen.insert(item.path);
        EXPECT_EQ(seen, expected) << "deepest " << deepest;
        // The set drops repeats, so equal sizes prove that no path was met twice.
        EXPECT_EQ(seen.size(), met.size()) << "each item once";

        std::map<std::string, std::size_t> position;
        for (std::size_t i = 0; i < met.size(); ++i) position[met[i].path] = i;
        for (const Met& item : met) {
            const std::string parent = fs::path(item.path).parent_path().string();
            // Counts the slashes after the root's path: /a/b has two, so b is at depth 2.
            const int depthBelowRoot =
                static_cast<int>(std::count(item.path.begin() + dir.path().string().size(), item.path.end(), '/'));
            EXPECT_EQ(item.depth, depthBelowRoot) << item.path;
            // Items directly below the root have no parent in the list, because the walk does not
            // report the root itself, and position.at would throw.
            if (parent != dir.path().string()) {
                EXPECT_LT(position.at(parent), position.at(item.path)) << item.path;
            }
        }
    }
}

TEST(FolderWalk, ReportsALinkToAFolderAsAFolderWithoutEnteringIt) {
    testing::TempDir dir;
    plantTree(dir);
    const std::vector<Met> met = walkAll(dir.path(), 6);
    const auto find = [&](const std::string& relative) {
        return std::find_if(met.begin(), met.end(),
                            [&](const Met& m) { return m.path == (dir.path() / relative).string(); });
    };
    ASSERT_NE(find("z/back-to-a"), met.end());
    EXPECT_TRUE(find("z/back-to-a")->folder);
    EXPECT_FALSE(find("z/top-link")->folder);
    // one.dat would be at depth 3, well within the limit of 6, so it is absent only because the
    // link was not entered.
    EXPECT_EQ(find("z/back-to-a/one.dat"), met.end());
    EXPECT_TRUE(find("a/b")->folder);
    EXPECT_FALSE(find("a/one.dat")->folder);
}

TEST(FolderWalk, SkipsInsideAndStopsWhenAsked) {
    testing::TempDir dir;
    plantTree(dir);
    std::vector<std::string> met;
    walkFolder(dir.path(), 6, [&](const FolderWalkItem& item) {
        met.push_back(item.path());
        return item.name() == "a" ? FolderWalkStep::skipInside : FolderWalkStep::next;
    });
    // The folder a itself is still reported, and its path ends in /a without a further slash. Only
    // its contents would match.
    EXPECT_TRUE(std::none_of(met.begin(), met.end(), [](const std::string& p) { return p.find("/a/") != p.npos; }));
    // Skipping a folder leaves its siblings in the walk.
    EXPECT_EQ(std::count(met.begin(), met.end(), (dir.path() / "z/last.bin").string()), 1);

    // The third call asks to stop; one call more would make the count 4.
    int calls = 0;
    walkFolder(dir.path(), 6,
               [&](const FolderWalkItem&) { return ++calls == 3 ? FolderWalkStep::stop : FolderWalkStep::next; });
    EXPECT_EQ(calls, 3);
}

TEST(FolderWalk, StatusFollowsLinksAndAMissingFolderCannotBeWalked) {
    testing::TempDir dir;
    plantTree(dir);
    std::map<std::string, off_t> sizes;
    walkFolder(dir.path(), 6, [&](const FolderWalkItem& item) {
        // S_ISREG leaves out folders, and also z/back-to-a, whose status is that of the folder it
        // leads to.
        if (const struct stat* status = item.status(); status && S_ISREG(status->st_mode)) {
            sizes[std::string(item.name())] = status->st_size;
        }
        return FolderWalkStep::next;
    });
    EXPECT_EQ(sizes.at("five.dat"), 5);
    // One byte is the size of top.txt. The link's own size would be the length of the path it
    // holds.
    EXPECT_EQ(sizes.at("top-link"), 1);
    EXPECT_FALSE(walkFolder(dir.path() / "missing", 4, [](const FolderWalkItem&) { return FolderWalkStep::next; }));
    EXPECT_FALSE(walkFolder(dir.path() / "top.txt", 4, [](const FolderWalkItem&) { return FolderWalkStep::next; }));
    // A root given with a trailing slash joins without a doubled one.
    std::vector<std::string> paths;
    walkFolder(dir.path().string() + "/", 1, [&](const FolderWalkItem& item) {
        paths.push_back(item.path());
        return FolderWalkStep::next;
    });
    EXPECT_NE(std::find(paths.begin(), paths.end(), (dir.path() / "top.txt").string()), paths.end());
}

}  // namespace
}  // namespace tolvane::files
