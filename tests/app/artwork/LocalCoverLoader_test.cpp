/*
 * Checks how a tile gets its picture. displayedArt answers at once from what is already known,
 * while startLoad reports "done", "custom" or "pending"; a pending load carries a ticket that
 * comes back as the first argument of loadFinished. The answer's source is an image address, which
 * ArtImageProvider turns into pixels. Loader and provider share the process-wide memory of local
 * art, and a cover installed through CustomArtworkStore takes precedence over it.
 */
#include "app/artwork/LocalCoverLoader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/ArtKeys.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalArtStore.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::save;
using fixtures::text;

// The address in a tile's answer, as the image provider is asked for it.
QString providerID(const QVariantMap& shown) {
    const QString prefix = QStringLiteral("image://tolvaneart/");
    const QString source = shown.value(QStringLiteral("source")).toString();
    // A source of another kind gives an empty id, so a wrong address shows up as a missing
    // picture.
    return source.startsWith(prefix) ? source.mid(prefix.size()) : QString();
}

class LocalCoverLoaderTest : public ::testing::Test {
protected:
    // Writes the cover alone and returns the path of a program that does not exist, which is
    // enough for resolving.
    QString gameWithCover(const char* name, int width, int height) {
        save(picture(width, height, Qt::darkCyan), folder_.path() / name / "cover.png");
        return text(folder_.path() / name / "game.exe");
    }
    QString key(const QString& target) const { return localArtKey(target); }
    void SetUp() override { BoundedLocalArtStore::shared().clear(std::nullopt); }
    void TearDown() override {
        // Installed covers can be read without store_, so they would outlast the test. The
        // removals are drained and running loads awaited before the members are destroyed.
        for (const QString& installed : installed_) store_.removeCustomImage(installed);
        store_.drain();
        loader_.waitForLoads();
    }
    // Waits for the load of the ticket and answers its signal's arguments.
    QList<QVariant> finished(QSignalSpy& spy, quint64 ticket) {
        for (int round = 0; round < 100; ++round) {
            // Every recorded signal is looked at before waiting, because the one wanted may have
            // arrived already. At most 100 waits of 100 ms, about ten seconds, pass before an
            // empty list is returned.
            for (const QList<QVariant>& arguments : spy) {
                if (arguments.at(0).toULongLong() == ticket) return arguments;
            }
            spy.wait(100);
        }
        return {};
    }

    tolvane::testing::TempDir folder_;
    CustomArtworkStore store_;
    LocalCoverLoader loader_;
    QStringList installed_;
};

TEST_F(LocalCoverLoaderTest, ALoadResolvesInTheBackgroundAndLaterTilesReadMemory) {
    const QString target = gameWithCover("Harbor", 480, 240);
    // The cover is on disk but not in memory, and displayedArt does not go looking for it.
    EXPECT_FALSE(loader_.displayedArt(target, {}, {}, false, false, 0).value("shown").toBool());

    // The spy has to exist before the load starts, or an early signal would be lost.
    QSignalSpy spy(&loader_, &LocalCoverLoader::loadFinished);
    const QVariantMap started = loader_.startLoad(target, {});
    ASSERT_EQ(started.value("state").toString(), "pending");
    const QList<QVariant> outcome = finished(spy, started.value("ticket").toULongLong());
    // An empty list means the load did not finish in time; stopping here keeps the at() calls
    // below in range.
    ASSERT_EQ(outcome.size(), 4);
    EXPECT_EQ(outcome.at(1).toString(), target);
    EXPECT_TRUE(outcome.at(2).toBool());
    EXPECT_TRUE(outcome.at(3).toBool());

    // Memory now answers both the next load and what another tile draws.
    const QVariantMap again = loader_.startLoad(target, {});
    EXPECT_EQ(again.value("state").toString(), "done");
    EXPECT_TRUE(again.value("shown").toBool());
    const QVariantMap shown = loader_.displayedArt(target, {}, {}, false, false, 0);
    EXPECT_TRUE(shown.value("wide").toBool());
    const QImage drawn = ArtImageProvider::pictureFor(providerID(shown));
    EXPECT_EQ(drawn.size(), QSize(480, 240));

    // A picture that left the memory is found again by the provider, from the saved cover.
    BoundedLocalArtStore::shared().clear(std::nullopt);
    EXPECT_EQ(ArtImageProvider::pictureFor(providerID(shown)).size(), QSize(480, 240));
}

TEST_F(LocalCoverLoaderTest, ARememberedMissIsNotResolvedAgain) {
    fs::create_directories(folder_.path() / "Empty");
    const QString target = text(folder_.path() / "Empty" / "game.exe");
    BoundedLocalArtStore::shared().storeMiss(target);
    // A picture put there after the miss is not looked for.
    gameWithCover("Empty", 480, 240);
    const QVariantMap started = loader_.startLoad(target, {});
    // A remembered miss ends the load at once: "done" with nothing shown, and no ticket to wait
    // for.
    EXPECT_EQ(started.value("state").toString(), "done");
    EXPECT_FALSE(started.value("shown").toBool());
    // The provider respects the miss too, although the cover now lies in the folder.
    EXPECT_TRUE(
        ArtImageProvider::pictureFor(providerID({{"source", LocalCoverLoader::localSource(target, QString(), 0)}}))
            .isNull());
}

TEST_F(LocalCoverLoaderTest, TheUsersCoverComesFirstAndStopsTheLoad) {
    const QString target = gameWithCover("Custom", 64, 64);
    save(picture(300, 200, Qt::red), folder_.path() / "mine.png");
    // Noted before the installation, so TearDown removes the cover even if the test stops early.
    installed_ << key(target);
    store_.installImageFile(text(folder_.path() / "mine.png"), key(target));
    // Installing is queued work; without the drain the cover might not be there yet when the
    // loader asks.
    store_.drain();

    EXPECT_EQ(loader_.startLoad(target, {}).value("state").toString(), "custom");
    // No outcome was recorded, so the custom cover ended the request before any local search.
    EXPECT_FALSE(BoundedLocalArtStore::shared().hasKnownOutcome(target));
    // Even over the tile's own icon outcome, the custom cover is drawn full-bleed.
    const QVariantMap shown = loader_.displayedArt(target, {}, target, true, false, 7);
    EXPECT_TRUE(shown.value("wide").toBool());
    // The revision becomes part of the address, so a new number gives a new address and a picture
    // cached under the old one is not reused.
    EXPECT_TRUE(shown.value("source").toString().contains("revision=7"));
    EXPECT_EQ(ArtImageProvider::pictureFor(providerID(shown)).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(LocalCoverLoaderTest, TheTilesOwnOutcomeWinsOverMemoryForItsTarget) {
    const QString target = gameWithCover("Own", 480, 240);
    // Memory knows nothing, but the tile's finished load found an icon.
    const QVariantMap own = loader_.displayedArt(target, {}, target, true, false, 0);
    EXPECT_TRUE(own.value("shown").toBool());
    // The cover on disk is 480 x 240 and would count as wide, so the answer comes from the tile's
    // flags and not from a fresh search.
    EXPECT_FALSE(own.value("wide").toBool());
    // An outcome for another target does not count.
    EXPECT_FALSE(loader_.displayedArt(target, {}, QStringLiteral("/elsewhere"), true, true, 0).value("shown").toBool());
}

TEST(ArtImageProvider, ScalesDownToCoverTheRequestedSize) {
    CustomArtworkStore store;
    tolvane::testing::TempDir folder;
    save(picture(800, 400, Qt::blue), folder.path() / "wide.png");
    const QString key = webArtKey(QStringLiteral("scaled"));
    store.installImageFile(text(folder.path() / "wide.png"), key);
    store.drain();
    ArtImageProvider provider;
    // Qt hands a provider the part of the address after the provider's name, so the prefix is cut
    // off here as well.
    const QString id = LocalCoverLoader::customSource(key, 1).mid(QStringLiteral("image://tolvaneart/").size());
    QSize size;
    // Covering 100 x 100 takes the larger of 100 / 800 and 100 / 400, that is 0.25, which gives
    // 200 x 100. The size reported back remains that of the original.
    EXPECT_EQ(provider.requestImage(id, &size, QSize(100, 100)).size(), QSize(200, 100));
    EXPECT_EQ(size, QSize(800, 400));
    // A request larger than the picture does not scale it up.
    EXPECT_EQ(provider.requestImage(id, &size, QSize(2000, 2000)).size(), QSize(800, 400));
    EXPECT_TRUE(provider.requestImage(QStringLiteral("nothing?key=x"), &size, QSize()).isNull());
    store.removeCustomImage(key);
    store.drain();
}

}  // namespace
}  // namespace tolvane::app::artwork
