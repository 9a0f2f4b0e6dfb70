/*
 * Drives the custom artwork store through real files: pictures are made or converted at test time,
 * queued for install, and then read back from disk and through the store's static lookups.
 * Installs finish in the background, so a test calls settle() before it checks their results. The
 * revision counts belong to each test's own store object, while remembered pictures and misses are
 * shared by the whole process, which is why keys differ from test to test. The local-game test
 * also follows the copies kept beside the game and in the cover cache.
 */
#include "app/artwork/CustomArtworkStore.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>

#include <fstream>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/GameFolders.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalArtwork.h"
#include "app/artwork/SavedPicture.h"
#include "app/paths/Paths.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::save;
using fixtures::text;

// Each test gets a new store whose revision starts at 0. Members are destroyed in reverse order,
// so store_ goes before files_, the folder its source pictures lie in.
class CustomArtworkStoreTest : public ::testing::Test {
protected:
    // A key of this test's own, so the process-wide memory of other tests does not meet it.
    QString key(const char* suffix = "") const {
        // The running test's name makes the key, so AHeicPictureInstalls uses
        // "web:aheicpictureinstalls"; a test that needs several keys adds a suffix.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("web:") + QString::fromLatin1(info->name()).toLower() + QLatin1String(suffix);
    }
    // Waits for the queue and lets the revision's change reach the main thread.
    void settle() {
        // The order matters: events processed before the queue is empty could miss a change that a
        // later job posts, and revision() would still show the old count.
        store_.drain();
        QCoreApplication::processEvents();
    }

    tolvane::testing::TempDir files_;
    CustomArtworkStore store_;
};

TEST_F(CustomArtworkStoreTest, LargePicturesAreStoredAtMost1920PixelsASide) {
    // The longer side is brought to 1920 and the other follows: 4000 by 3000 scales by 0.48 to
    // 1920 by 1440, and 1000 by 4000 to 480 by 1920. The 1000 by 800 picture is within the limit
    // and must not be enlarged.
    const struct {
        int width, height, storedWidth, storedHeight;
    } cases[] = {{4000, 3000, 1920, 1440}, {1000, 800, 1000, 800}, {1000, 4000, 480, 1920}};
    int index = 0;
    for (const auto& c : cases) {
        const QString k = key(std::to_string(index++).c_str());
        // Each pass writes over the same source file, which works only because settle() has let
        // the previous install finish reading it.
        const fs::path source = save(picture(c.width, c.height, Qt::darkCyan), files_.path() / "big.png");
        store_.installImageFile(text(source), k);
        settle();
        const QImage stored(text(CustomArtworkStore::filePath(k)));
        EXPECT_EQ(stored.size(), QSize(c.storedWidth, c.storedHeight));
        EXPECT_EQ(CustomArtworkStore::customImage(k).size(), QSize(c.storedWidth, c.storedHeight));
    }
    EXPECT_EQ(store_.revision(), 3u);
}

TEST_F(CustomArtworkStoreTest, ARotatedPhotoIsStoredUpright) {
    tolvane::testing::TempDir scratch;
    if (tolvane::testing::runTool({"exiftool", "-ver"}, scratch.path(), scratch.path() / "v") != 0) {
        TOLVANE_SKIP_MISSING("exiftool (libimage-exiftool-perl)");
    }
    // Stored landscape with a red top band, tagged "rotate 90 clockwise": shown portrait with the band on the right.
    const fs::path photo = save(picture(400, 200, Qt::blue, Qt::red), files_.path() / "photo.jpg", "JPEG");
    // The "#" makes exiftool take 6 as the raw tag value instead of a description to look up.
    ASSERT_EQ(tolvane::testing::runTool({"exiftool", "-q", "-overwrite_original", "-Orientation#=6", photo.string()},
                                        scratch.path()),
              0);
    store_.installImageFile(text(photo), key());
    settle();
    const QImage stored(text(CustomArtworkStore::filePath(key())));
    // Turning 400 by 200 swaps the sides. The band was the top 50 rows and becomes columns 150 to
    // 199, so x 195 is red and x 5 is blue. JPEG shifts colours slightly, hence thresholds instead
    // of exact values.
    ASSERT_EQ(stored.size(), QSize(200, 400));
    EXPECT_GT(qRed(stored.pixel(195, 200)), 200);
    EXPECT_GT(qBlue(stored.pixel(5, 200)), 200);
}

TEST_F(CustomArtworkStoreTest, AHeicPictureInstalls) {
    tolvane::testing::TempDir scratch;
    const fs::path png = save(picture(64, 48, Qt::green), files_.path() / "shot.png");
    const fs::path heic = files_.path() / "shot.heic";
    // The conversion doubles as the check for the tool: any non-zero result skips the test.
    if (tolvane::testing::runTool({"heif-enc", "-q", "90", "-o", heic.string(), png.string()}, scratch.path(),
                                  scratch.path() / "log") != 0) {
        TOLVANE_SKIP_MISSING("heif-enc (libheif-examples)");
    }
    store_.installImageFile(text(heic), key());
    settle();
    const QImage stored = CustomArtworkStore::customImage(key());
    ASSERT_EQ(stored.size(), QSize(64, 48));
    // HEIC at quality 90 is lossy, so the green only has to stay strong.
    EXPECT_GT(qGreen(stored.pixel(32, 24)), 200);
    EXPECT_EQ(store_.revision(), 1u);
}

TEST_F(CustomArtworkStoreTest, AFailedInstallChangesNothing) {
    const fs::path notAPicture = files_.write("notes.png", "plain text, not a picture");
    store_.installImageFile(text(notAPicture), key());
    settle();
    EXPECT_EQ(store_.revision(), 0u);
    EXPECT_FALSE(CustomArtworkStore::hasCustomImage(key()));

    // A file where the folder should be: the picture cannot be written, so it is neither cached nor announced.
    const fs::path folder = Paths::support() / "CustomArtwork";
    // Covers already stored by other tests are moved aside here and put back below, since the
    // folder is shared.
    const fs::path aside = Paths::support() / "CustomArtwork.aside";
    // An output stream creates no folders, so without this the blocking file might not come into
    // being and the install would succeed.
    fs::create_directories(Paths::support());
    if (fs::exists(folder)) fs::rename(folder, aside);
    { std::ofstream(folder) << "blocked"; }
    const fs::path good = save(picture(50, 50, Qt::yellow), files_.path() / "good.png");
    store_.installImageFile(text(good), key("blocked"));
    settle();
    // The blocking file has to go first, because a folder cannot be renamed onto a plain file.
    // Both steps come before the checks, so the lookup below meets the folder in its normal state.
    fs::remove(folder);
    if (fs::exists(aside)) fs::rename(aside, folder);
    EXPECT_EQ(store_.revision(), 0u);
    EXPECT_TRUE(CustomArtworkStore::customImage(key("blocked")).isNull());
}

TEST_F(CustomArtworkStoreTest, AMissIsRememberedUntilAnInstall) {
    const QString k = key();
    // This read is what records the miss that the next lines rely on.
    EXPECT_TRUE(CustomArtworkStore::customImage(k).isNull());
    // Now a file appears behind the store's back: the miss keeps the disk untouched.
    save(picture(30, 30, Qt::red), CustomArtworkStore::filePath(k));
    EXPECT_TRUE(CustomArtworkStore::customImage(k).isNull());
    EXPECT_FALSE(CustomArtworkStore::hasCustomImage(k));
    store_.installImageFile(text(save(picture(40, 20, Qt::blue), files_.path() / "b.png")), k);
    settle();
    // The size tells the installed picture from the 30 by 30 file placed there directly.
    EXPECT_EQ(CustomArtworkStore::customImage(k).size(), QSize(40, 20));
    EXPECT_TRUE(CustomArtworkStore::hasCustomImage(k));
}

// Asking whether a key has a cover neither reads the picture nor remembers a miss: a file that appears later is
// found.
TEST_F(CustomArtworkStoreTest, AskingForACoverRemembersNoMiss) {
    const QString k = key();
    EXPECT_FALSE(CustomArtworkStore::hasCustomImage(k));
    save(picture(30, 30, Qt::red), CustomArtworkStore::filePath(k));
    EXPECT_TRUE(CustomArtworkStore::hasCustomImage(k));
    // hasCustomImage() saw the file, but the cached lookup answers from memory alone and stays
    // null until customImage() has loaded the picture.
    EXPECT_TRUE(CustomArtworkStore::cachedCustomImage(k).isNull()) << "nothing was read";
    EXPECT_EQ(CustomArtworkStore::customImage(k).size(), QSize(30, 30));
}

TEST_F(CustomArtworkStoreTest, ARemovalAfterAQueuedInstallWins) {
    const fs::path source = save(picture(300, 200, Qt::magenta), files_.path() / "m.png");
    QSignalSpy revisions(&store_, &CustomArtworkStore::revisionChanged);
    store_.installImageFile(text(source), key());
    store_.removeCustomImage(key());
    // Checked before settle() on purpose: the count must already be 1 while the install may still
    // be queued.
    EXPECT_EQ(store_.revision(), 1u) << "a removal is announced at once";
    EXPECT_FALSE(CustomArtworkStore::hasCustomImage(key()));
    settle();
    // After the queue has run, the overtaken install must not have put the file back, nor
    // announced itself: the spy below still counts one change.
    EXPECT_FALSE(fs::exists(CustomArtworkStore::filePath(key())));
    EXPECT_TRUE(CustomArtworkStore::customImage(key()).isNull());
    EXPECT_EQ(revisions.count(), 1);
    // Installed again afterwards, the cover is back.
    store_.installImageFile(text(source), key());
    settle();
    EXPECT_EQ(CustomArtworkStore::customImage(key()).size(), QSize(300, 200));
    EXPECT_EQ(store_.revision(), 2u);
}

// A local game's cover is also saved as the game's cover; "Reset to Automatic Image" takes those copies too, so the
// lookup finds the game's own pictures again instead of the removed one. A saved cover since replaced stays.
TEST_F(CustomArtworkStoreTest, ALocalGameCoverIsAlsoItsSavedCoverUntilItIsRemoved) {
    for (const bool replacedMeanwhile : {false, true}) {
        SCOPED_TRACE(replacedMeanwhile ? "the saved cover replaced" : "the upload's own copies");
        // Each pass has its own game folder, and so its own target and key, so nothing remembered
        // in the first pass answers in the second.
        const fs::path game = files_.path() / (replacedMeanwhile ? "Later" : "Games") / "Pathfinder";
        fs::create_directories(game);
        // The program file itself is never created, so the lookup at the end has no picture of the
        // game's own to find.
        const QString target = text(game / "Pathfinder.exe");
        const QString k = localArtKey(target);
        store_.installImageFile(text(save(picture(640, 360, Qt::darkGreen), files_.path() / "c.png")), k, target, {});
        settle();
        EXPECT_TRUE(fs::exists(game / ".tolvane-cover.png"));
        EXPECT_TRUE(fs::exists(coverCacheFile(target)));
        const auto cached = BoundedLocalArtStore::shared().cachedArt(target);
        ASSERT_TRUE(cached);
        EXPECT_TRUE(cached->isWideCover);
        EXPECT_EQ(cached->sourceNote, "installed cover");
        if (replacedMeanwhile) {
            const QImage other = picture(640, 360, Qt::darkRed);
            const std::vector<fs::path> cacheFile = {coverCacheFile(target)};
            savePicture(other, cacheFile);
        }

        store_.removeCustomImage(k, target, {});
        settle();
        // The remembered art must be forgotten as well as the files deleted, or the lookup would
        // go on showing the removed cover.
        EXPECT_FALSE(BoundedLocalArtStore::shared().hasKnownOutcome(target));
        EXPECT_FALSE(fs::exists(CustomArtworkStore::filePath(k)));
        EXPECT_FALSE(fs::exists(game / ".tolvane-cover.png"));
        // The cached cover survives only in the pass that replaced it, where its contents are no
        // longer those of the upload.
        EXPECT_EQ(fs::exists(coverCacheFile(target)), replacedMeanwhile);
        const std::optional<ExtractedArt> found = resolveArtwork(target, {}, false);
        if (replacedMeanwhile) {
            ASSERT_TRUE(found);
            // The centre of the 640 by 360 picture: dark red is the replacement, dark green would
            // be the removed upload.
            EXPECT_EQ(found->image.pixelColor(320, 180), QColor(Qt::darkRed));
        } else {
            EXPECT_FALSE(found) << "the game has no picture of its own";
        }
    }
}

TEST_F(CustomArtworkStoreTest, DroppedFilesWinOverPictureData) {
    const fs::path file = save(picture(20, 10, Qt::red), files_.path() / "drop.png");
    // The data is 10 by 20 and the file 20 by 10, so the stored size shows which source was used.
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture(10, 20, Qt::blue).save(&buffer, "PNG");
    }
    // The web address stands first, so it has to be passed over to reach the local file.
    const QList<QUrl> urls = {QUrl(QStringLiteral("https://example.invalid/a.png")), QUrl::fromLocalFile(text(file))};
    EXPECT_TRUE(store_.installDroppedImage(DroppedItems{urls, data}, false, key("a")));
    // With the flag set the picture data is taken instead of the file; without data, as for key
    // "c", the drop is refused although a local file is present.
    EXPECT_TRUE(store_.installDroppedImage(DroppedItems{urls, data}, true, key("b")));
    EXPECT_FALSE(store_.installDroppedImage(DroppedItems{urls, {}}, true, key("c")));
    EXPECT_FALSE(store_.installDroppedImage(DroppedItems{}, false, key("d")));
    settle();
    EXPECT_EQ(CustomArtworkStore::customImage(key("a")).size(), QSize(20, 10));
    EXPECT_EQ(CustomArtworkStore::customImage(key("b")).size(), QSize(10, 20));
    // Only the two accepted drops count.
    EXPECT_EQ(store_.revision(), 2u);
}

}  // namespace
}  // namespace tolvane::app::artwork
