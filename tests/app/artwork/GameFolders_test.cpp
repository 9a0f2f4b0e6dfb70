/*
 * Checks which folder counts as a game's own, where its cover is written as a result, and how the
 * in-memory art store limits itself. A program path goes through resolvedGameDirectory, and its
 * answer, a folder or nullopt, is handed to persistCover together with the cache file's path. The
 * tests then look at which files appeared. The folder tests work in the process's real HOME and
 * XDG_CONFIG_HOME, so they share what they create there, while the store tests each use a store of
 * their own.
 */
#include "app/artwork/GameFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/artwork/LocalArtStore.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::text;

// Asked anew on each call, so after a change of HOME it names the new folder. A test that has to
// put HOME back must keep the old value first.
fs::path home() { return QDir::homePath().toStdString(); }

TEST(GameFolders, SharedFoldersAreRefusedButTheirSubfoldersAreNot) {
    // The folder has to exist, because a program in a missing folder resolves to nullopt, as the
    // last check of this test shows.
    fs::create_directories(home() / "Downloads" / "Pathfinder");
    EXPECT_TRUE(isSharedUserFolder(home()));
    EXPECT_TRUE(isSharedUserFolder(home() / "Downloads"));
    // With the trailing slash the path has an empty last component, so it does not compare equal
    // to the plain one unless it is normalised first.
    EXPECT_TRUE(isSharedUserFolder(home() / "Downloads/"));
    EXPECT_TRUE(isSharedUserFolder("/"));
    EXPECT_TRUE(isSharedUserFolder("/usr"));
    EXPECT_TRUE(isSharedUserFolder(QDir::tempPath().toStdString()));
    // Being below a shared folder is not enough to be refused: the match is on the folder itself,
    // not on a prefix.
    EXPECT_FALSE(isSharedUserFolder(home() / "Downloads" / "Pathfinder"));
    EXPECT_FALSE(isSharedUserFolder("/usr/share"));

    // No setup.exe is created here; the answer depends on the folder the path names.
    EXPECT_EQ(resolvedGameDirectory(home() / "Downloads" / "setup.exe", {}), std::nullopt);
    EXPECT_EQ(resolvedGameDirectory("/game.exe", {}), std::nullopt);
    EXPECT_EQ(resolvedGameDirectory(home() / "Downloads" / "Pathfinder" / "game.exe", {}),
              home() / "Downloads" / "Pathfinder");
    // A shared or empty working directory counts as none.
    EXPECT_EQ(resolvedGameDirectory(home() / "Downloads" / "Pathfinder" / "game.exe", text(home())),
              home() / "Downloads" / "Pathfinder");
    EXPECT_EQ(resolvedGameDirectory(home() / "Downloads" / "Pathfinder" / "game.exe", QString()),
              home() / "Downloads" / "Pathfinder");
    EXPECT_EQ(resolvedGameDirectory(home() / "missing" / "game.exe", {}), std::nullopt);
}

// The shared folders are kept between calls, yet a renamed desktop folder or another home is seen at once.
TEST(GameFolders, TheSharedFoldersFollowTheDesktopsFolderNamesAndTheHome) {
    // XDG_CONFIG_HOME must be set to an existing folder: building a path from a null pointer is
    // undefined, and the stream below creates no folders.
    const fs::path userDirs = fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
    fs::create_directories(home() / "Incoming");
    EXPECT_FALSE(isSharedUserFolder(home() / "Incoming"));
    EXPECT_TRUE(isSharedUserFolder(home() / "Downloads"));
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the next check reads it.
    std::ofstream(userDirs) << "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n";
    EXPECT_TRUE(isSharedUserFolder(home() / "Incoming"));
    // The configured name replaces the default one, so Downloads becomes an ordinary folder until
    // the file is removed again.
    EXPECT_FALSE(isSharedUserFolder(home() / "Downloads"));
    fs::remove(userDirs);
    EXPECT_FALSE(isSharedUserFolder(home() / "Incoming"));
    EXPECT_TRUE(isSharedUserFolder(home() / "Downloads"));

    const fs::path previous = home();
    const tolvane::testing::TempDir other;
    ::setenv("HOME", other.path().c_str(), 1);
    // All three answers are taken while HOME points at the other folder and are compared after it
    // has been put back, so the final check sees the original home again.
    const bool otherShared = isSharedUserFolder(other.path());
    const bool previousShared = isSharedUserFolder(previous);
    const std::optional<fs::path> looseGame = resolvedGameDirectory(other.path() / "game.exe", {});
    ::setenv("HOME", previous.c_str(), 1);
    EXPECT_TRUE(otherShared);
    EXPECT_FALSE(previousShared);
    EXPECT_EQ(looseGame, std::nullopt);
    EXPECT_TRUE(isSharedUserFolder(previous));
}

TEST(GameFolders, ALooseProgramGetsOnlyTheCoverCacheFile) {
    fs::create_directories(home() / "Downloads");
    const fs::path loose = home() / "Downloads" / "loose.exe";
    // With no game folder, persistCover is left with the cache file as its one destination. The
    // second half passes a real folder, and the picture appears there as .tolvane-cover.png.
    persistCover(picture(200, 100, Qt::red), resolvedGameDirectory(loose, {}), coverCacheFile(text(loose)));
    EXPECT_TRUE(fs::exists(coverCacheFile(text(loose))));
    EXPECT_FALSE(fs::exists(home() / "Downloads" / ".tolvane-cover.png"));

    tolvane::testing::TempDir game;
    const fs::path target = game.path() / "Game.exe";
    persistCover(picture(200, 100, Qt::red), resolvedGameDirectory(target, {}), coverCacheFile(text(target)));
    EXPECT_EQ(QImage(text(game.path() / ".tolvane-cover.png")).size(), QSize(200, 100));
}

// Every entry under the folder with its kind, size, mode and times of change.
std::map<std::string, std::string> statOfEveryEntry(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // The iterator does not descend into linked folders, and the top folder itself is not among
    // the entries.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        // lstat describes a link itself rather than its target. EXPECT is used because ASSERT
        // returns without a value, which does not compile in a function that returns a map.
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        // A folder's time of change moves when an entry is added or removed, so even a file
        // written and deleted again leaves a trace. The ctime is included because programs can set
        // the mtime back but not the ctime.
        entries[entry.path().string()] = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                                         std::to_string(info.st_mtim.tv_sec) + "." +
                                         std::to_string(info.st_mtim.tv_nsec) + " " +
                                         std::to_string(info.st_ctim.tv_nsec);
    }
    return entries;
}

// A game folder reached through a link out of the home folder gets nothing written: its cover goes to the cache
// only, and every entry of the link's target is as it was. A link that stays inside the home is written through.
TEST(GameFolders, AGameFolderLinkedOutOfTheHomeGetsOnlyTheCoverCacheFile) {
    std::string pattern = "/var/tmp/tolvane-outside-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer and
    // why the path is built from the string afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path outside(pattern);
    fs::create_directories(outside / "Game/Data");
    std::ofstream(outside / "Game/Game.exe") << "MZ";
    // Taken after the last change the test itself makes in there; creating the link later touches
    // the home folder and not the target.
    const auto before = statOfEveryEntry(outside);
    fs::create_directories(home() / "Games");
    fs::create_directory_symlink(outside / "Game", home() / "Games/Linked");
    const fs::path target = home() / "Games/Linked/Game.exe";
    persistCover(picture(200, 100, Qt::red), resolvedGameDirectory(target, {}), coverCacheFile(text(target)));
    const auto after = statOfEveryEntry(outside);
    // mkdtemp's folder has no owner that cleans it up, so it is removed by hand, once the second
    // snapshot has been taken.
    fs::remove_all(outside);
    EXPECT_EQ(after, before);
    EXPECT_EQ(QImage(text(coverCacheFile(text(target)))).size(), QSize(200, 100));

    fs::create_directories(home() / "Games/Real");
    fs::create_directory_symlink(home() / "Games/Real", home() / "Games/Alias");
    const fs::path inside = home() / "Games/Alias/Game.exe";
    persistCover(picture(200, 100, Qt::red), resolvedGameDirectory(inside, {}), coverCacheFile(text(inside)));
    // Written through the alias, the cover is found under the real folder.
    EXPECT_EQ(QImage(text(home() / "Games/Real/.tolvane-cover.png")).size(), QSize(200, 100));
}

TEST(LocalArtStore, KeepsHitsAndABoundedSetOfMisses) {
    BoundedLocalArtStore store;
    for (int i = 0; i < 512; ++i) store.storeMiss(QString::number(i));
    EXPECT_EQ(store.missCount(), 512u);
    // The set holds 512 misses. One more empties it before being added, so the count falls to 1
    // and "0" is forgotten.
    store.storeMiss("new");
    EXPECT_EQ(store.missCount(), 1u);
    EXPECT_TRUE(store.hasKnownOutcome("new"));
    EXPECT_FALSE(store.hasKnownOutcome("0"));

    store.storeHit(ExtractedArt{picture(10, 10, Qt::red), false, "a"}, "new");
    EXPECT_EQ(store.missCount(), 0u);
    // 10 x 10 pixels at four bytes are 400 bytes, yet 4096 are charged. That is a floor and not a
    // surcharge: the next picture counts exactly 1920 x 1080 x 4 = 8,294,400.
    EXPECT_EQ(store.cachedBytes(), 4096u);
    store.storeHit(ExtractedArt{picture(1920, 1080, Qt::red), true, "b"}, "/Games/Foo.exe");
    EXPECT_EQ(store.cachedBytes(), 4096u + 8'294'400u);
    EXPECT_FALSE(store.cachedArt("/games/foo.exe")) << "memory keys are the paths as given";
    store.storeMiss("/Games/Foo.exe");
    EXPECT_TRUE(store.cachedArt("/Games/Foo.exe")) << "a miss leaves the picture";

    store.clear(QStringLiteral("new"));
    EXPECT_FALSE(store.hasKnownOutcome("new"));
    EXPECT_TRUE(store.hasKnownOutcome("/Games/Foo.exe"));
    // nullopt clears every entry, where a key clears just its own.
    store.clear(std::nullopt);
    EXPECT_FALSE(store.hasKnownOutcome("/Games/Foo.exe"));
    EXPECT_EQ(store.cachedBytes(), 0u);
}

TEST(LocalArtStore, StaysWithinItsCountAndBudget) {
    BoundedLocalArtStore store;
    for (int i = 0; i < 100; ++i) store.storeHit(ExtractedArt{picture(8, 8, Qt::red), false, {}}, QString::number(i));
    // At the 4096-byte floor, 100 pictures come to 409,600 bytes, far below the budget, so it is
    // the limit on their number that pushed "0" out.
    EXPECT_FALSE(store.cachedArt("0")) << "the least recently used went first";
    EXPECT_TRUE(store.cachedArt("99"));
    // 13 pictures of 2000 x 1000 (8 MB each) pass 96 MiB.
    for (int i = 0; i < 13; ++i) {
        store.storeHit(ExtractedArt{picture(2000, 1000, Qt::red), true, {}},
                       QStringLiteral("big") + QString::number(i));
    }
    // Twelve pictures are 96,000,000 bytes and fit in 100,663,296; the thirteenth makes
    // 104,000,000, so the oldest have to go.
    EXPECT_LE(store.cachedBytes(), BoundedLocalArtStore::kByteBudget);
    EXPECT_FALSE(store.cachedArt("big0"));
    EXPECT_TRUE(store.cachedArt("big12"));
}

}  // namespace
}  // namespace tolvane::app::artwork
