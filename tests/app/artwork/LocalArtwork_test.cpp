/*
 * Runs the search for a game's local picture on folders built for each test. Some tests call
 * scanGameFolderForCover alone to pin down its scores and limits. The others go through
 * resolveArtwork, which draws on remembered outcomes, saved covers, the scan, pictures inside the
 * program and, last, icons, and which saves a found cover for the next run. Outcomes are
 * remembered in the process-wide BoundedLocalArtStore::shared(), so it has to be emptied wherever
 * a test wants a fresh search.
 */
#include "app/artwork/LocalArtwork.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "app/artwork/GameFolders.h"
#include "app/artwork/LocalArtStore.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::padTo;
using fixtures::picture;
using fixtures::save;
using fixtures::text;

// A scanned file: a flat picture, grown to 13,000 bytes so it passes the size test.
fs::path scanned(const fs::path& file, int width, int height, QColor colour = Qt::darkBlue) {
    // A flat picture compresses to very little and would fall below the scan's minimum of 12,000
    // bytes. A PNG reader stops at the end chunk, so bytes added after it do not change the
    // picture.
    save(picture(width, height, colour), file);
    padTo(file, 13'000);
    return file;
}

// Gives each test an empty game folder and an empty memory. The program that target() names is not
// created; the search works from its path.
class LocalArtworkTest : public ::testing::Test {
protected:
    fs::path game() const { return folder_.path() / "Pathfinder"; }
    QString target() const { return text(game() / "Pathfinder.exe"); }
    void SetUp() override {
        fs::create_directories(game());
        // The store outlives the single test, so an outcome left by an earlier one could answer in
        // place of a search.
        BoundedLocalArtStore::shared().clear(std::nullopt);
    }
    tolvane::testing::TempDir folder_;
};

TEST_F(LocalArtworkTest, TheScanScoresNamesShapesAndDepth) {
    // title_logo in Splash: 120 + 50 + 60 + 80 = 310; poster directly in the folder: 120 + 60 + 80 + 20 = 280.
    scanned(game() / "Splash" / "title_logo.png", 1920, 1080, Qt::red);
    scanned(game() / "poster.png", 1920, 1080, Qt::green);
    auto found = scanGameFolderForCover(game());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sourceNote, "title_logo.png");
    EXPECT_TRUE(found->isWideCover);
    // The same name directly in the folder scores 330 and wins.
    scanned(game() / "poster_logo.png", 1920, 1080, Qt::blue);
    // The 330 are title_logo's 310 plus the 20 for lying directly in the folder. The scan reads
    // the disk on each call, so the new file counts without any clearing.
    found = scanGameFolderForCover(game());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sourceNote, "poster_logo.png");
}

TEST_F(LocalArtworkTest, TheScanBoundsSizesAndShapes) {
    struct Case {
        const char* name;
        int width, height;
        std::uintmax_t bytes;
        bool taken;
    };
    // Both byte limits are inclusive: 12,000 and 25,000,000 pass, one byte beyond either fails.
    // For tall shapes the line runs near a width of 0.9 times the height: 240 / 266 is 0.902 and
    // is taken, 240 / 267 is 0.899 and is not. At a width of 400, a height of 140 passes and 139
    // does not.
    const Case cases[] = {
        {"a.png", 400, 300, 11'999, false},    {"b.png", 400, 300, 12'000, true},
        {"c.png", 400, 300, 25'000'000, true}, {"d.png", 400, 300, 25'000'001, false},
        {"e.png", 240, 266, 13'000, true},     {"f.png", 240, 267, 13'000, false},
        {"g.png", 239, 300, 13'000, false},    {"h.png", 400, 140, 13'000, true},
        {"i.png", 400, 139, 13'000, false},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps a picture accepted earlier from answering for a later one.
        tolvane::testing::TempDir folder;
        const fs::path file = save(picture(c.width, c.height, Qt::gray), folder.path() / c.name);
        padTo(file, c.bytes);
        EXPECT_EQ(scanGameFolderForCover(folder.path()).has_value(), c.taken) << c.name;
    }
}

TEST_F(LocalArtworkTest, AtMostThreeCandidatesAreDecoded) {
    // Three headers that promise a picture whose data is broken, all scoring above a good fourth one.
    const QByteArray broken = [] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture(1920, 1080, Qt::red).save(&buffer, "PNG");
        // The header stays whole; the compressed pixels after it are spoilt.
        const qsizetype pixels = png.indexOf("IDAT") + 4;
        // Overwrites the first 16 bytes after the chunk's type, where the compressed stream
        // begins. The dimensions stand in an earlier chunk, so the file still scores as a 1920 x
        // 1080 picture and fails when it is decoded.
        for (qsizetype i = pixels; i < pixels + 16 && i < png.size(); ++i) png[i] = static_cast<char>(0xFF);
        return png;
    }();
    for (const char* name : {"cover1.png", "cover2.png", "cover3.png"}) {
        QFile file(text(game() / name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
        file.close();
        padTo(game() / name, 13'000);
    }
    scanned(game() / "shot.png", 400, 300);
    // The three broken covers use up all the decoding attempts, so shot.png is not reached. With
    // one of them removed it becomes the third candidate and is returned.
    EXPECT_FALSE(scanGameFolderForCover(game()));
    fs::remove(game() / "cover3.png");
    ASSERT_TRUE(scanGameFolderForCover(game()));
    EXPECT_EQ(scanGameFolderForCover(game())->sourceNote, "shot.png");
}

TEST_F(LocalArtworkTest, DeepHiddenAndExcludedFilesAreNotScanned) {
    // Three folders down is too deep; the same picture two folders down, in Art/one, is found
    // further below.
    scanned(game() / "Art" / "one" / "two" / "cover.png", 800, 450);
    scanned(game() / ".hidden" / "cover.png", 800, 450);
    scanned(game() / "Redist" / "cover.png", 800, 450);
    EXPECT_FALSE(scanGameFolderForCover(game()));
    scanned(game() / "Art" / "one" / "cover.png", 800, 450);
    EXPECT_TRUE(scanGameFolderForCover(game()));
    // A link to a folder elsewhere is not followed.
    tolvane::testing::TempDir elsewhere;
    scanned(elsewhere.path() / "cover.png", 800, 450);
    // The cover in Art would otherwise be found and hide whether the link was followed.
    fs::remove_all(game() / "Art");
    fs::create_directory_symlink(elsewhere.path(), game() / "Images");
    EXPECT_FALSE(scanGameFolderForCover(game()));
}

TEST_F(LocalArtworkTest, FoundCoversAreSavedAndFoundAgainFirst) {
    scanned(game() / "Splash" / "splash.png", 800, 450);
    const auto first = resolveArtwork(target(), {}, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sourceNote, "splash.png");
    EXPECT_TRUE(fs::exists(game() / ".tolvane-cover.png"));
    EXPECT_TRUE(fs::exists(coverCacheFile(target())));
    // A new run (empty memory) takes the saved cover.
    BoundedLocalArtStore::shared().clear(std::nullopt);
    const auto again = resolveArtwork(target(), {}, false);
    ASSERT_TRUE(again);
    // splash.png is still in its place, so this name shows that the saved cover is consulted
    // before the scan.
    EXPECT_EQ(again->sourceNote, ".tolvane-cover.png");
    EXPECT_TRUE(again->isWideCover);
}

TEST_F(LocalArtworkTest, SavedCoversHaveMinimumsAndAWideShape) {
    struct Case {
        int width, height;
        bool found, wide;
    };
    // A width of 160 is enough to be found, 159 is not. To count as wide, a picture needs a width
    // of 240 and a ratio of about 1.15: 240 / 208 is 1.154 and passes, 240 / 209 is 1.148 and does
    // not, and 239 x 100 fails on its width alone.
    const Case cases[] = {{159, 90, false, false},
                          {160, 90, true, false},
                          {240, 208, true, true},
                          {240, 209, true, false},
                          {239, 100, true, false}};
    for (const Case& c : cases) {
        tolvane::testing::TempDir folder;
        BoundedLocalArtStore::shared().clear(std::nullopt);
        save(picture(c.width, c.height, Qt::gray), folder.path() / "cover.png");
        // These files are not padded and stay below the scan's 12,000 bytes, so it is the lookup
        // of saved covers that accepts them.
        const auto art = resolveArtwork(text(folder.path() / "game.bin"), {}, false);
        ASSERT_EQ(art.has_value(), c.found) << c.width << "x" << c.height;
        if (art) {
            EXPECT_EQ(art->isWideCover, c.wide) << c.width << "x" << c.height;
        }
    }
}

TEST_F(LocalArtworkTest, ForceRefreshSearchesAgainAndAMissKeepsTheEarlierPicture) {
    save(picture(800, 450, Qt::gray), game() / ".tolvane-cover.png");
    ASSERT_TRUE(resolveArtwork(target(), {}, false));
    // Forcing passes over both the memory and the saved file and leaves the scan, which skips
    // hidden names. The miss that follows is recorded without removing the picture already held.
    EXPECT_FALSE(resolveArtwork(target(), {}, true)) << "the hidden saved cover is no scan result";
    EXPECT_TRUE(BoundedLocalArtStore::shared().cachedArt(target())) << "the earlier picture stays in memory";
    EXPECT_TRUE(resolveArtwork(target(), {}, false));
}

TEST_F(LocalArtworkTest, NothingFoundIsAMissAndIconsComeLast) {
    EXPECT_FALSE(resolveArtwork(target(), {}, false));
    EXPECT_TRUE(BoundedLocalArtStore::shared().hasKnownOutcome(target()));
    save(picture(16, 16, Qt::red), game() / "small.ico", "ICO");
    save(picture(32, 32, Qt::red), game() / "unins000.ico", "ICO");
    // The refresh is forced because the recorded miss would otherwise answer without looking at
    // the new files. Neither the 16 x 16 icon nor unins000.ico is accepted.
    EXPECT_FALSE(resolveArtwork(target(), {}, true));
    save(picture(48, 48, Qt::red), game() / "game.ico", "ICO");
    const auto icon = resolveArtwork(target(), {}, true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sourceNote, "game.ico");
    EXPECT_FALSE(icon->isWideCover);
    EXPECT_FALSE(fs::exists(coverCacheFile(target()))) << "icons are not saved as covers";
}

TEST_F(LocalArtworkTest, ALooseProgramInDownloadsGetsItsSplashAsTheCoverCacheOnly) {
    const fs::path downloads = fs::path(QDir::homePath().toStdString()) / "Downloads";
    fs::create_directories(downloads);
    save(picture(1280, 720, Qt::yellow), folder_.path() / "splash.png");
    // The resource script names splash.png, so the picture has to be in the build folder before
    // this call. An empty path means the program could not be built.
    const fs::path built = fixtures::buildProgram(folder_.path(), "Drifter", "3 RCDATA \"splash.png\"\n");
    if (built.empty()) GTEST_SKIP() << "missing: x86_64-w64-mingw32-windres (gcc-mingw-w64-x86-64)";
    const fs::path loose = downloads / "Drifter.exe";
    // The home folder is shared by the tests, and without overwriting, a copy already there would
    // make copy_file throw.
    fs::copy_file(built, loose, fs::copy_options::overwrite_existing);
    save(picture(800, 450, Qt::gray), downloads / "cover.png");  // lies beside it, but Downloads is not its folder
    const auto art = resolveArtwork(text(loose), {}, false);
    ASSERT_TRUE(art);
    // The source note tells the two pictures apart: this one came out of the program's resources
    // and not from cover.png beside it.
    EXPECT_EQ(art->sourceNote, QString::fromUtf8("Drifter.exe \u00B7 RT_RCDATA"));
    EXPECT_TRUE(fs::exists(coverCacheFile(text(loose))));
    EXPECT_FALSE(fs::exists(downloads / ".tolvane-cover.png"));
}

}  // namespace
}  // namespace tolvane::app::artwork
