#include "app/artwork/SteamArtwork.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/ArtKeys.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/SteamArtViews.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::save;
using fixtures::text;
using Kind = SteamArtwork::Kind;

// Two bottles' Steam folders of a test, with "appcache/librarycache" spelt as Steam may spell it.
class SteamArtworkTest : public ::testing::Test {
protected:
    fs::path steam(int bottle) const { return folder_.path() / ("bottle" + std::to_string(bottle)) / "Steam"; }
    fs::path appFolder(std::uint32_t appID, int bottle = 0) const {
        return steam(bottle) / (bottle == 0 ? "appcache/librarycache" : "AppCache/LibraryCache") /
               std::to_string(appID);
    }
    void put(std::uint32_t appID, const std::string& relative, int width, int height, int bottle = 0) const {
        save(picture(width, height, Qt::darkGreen, Qt::yellow), appFolder(appID, bottle) / relative, "JPG");
    }
    void SetUp() override {
        SteamArtwork::setSourcesForTesting([this] { return steamFolders_; }, [this] { return clock_; });
        SteamArtwork::resetCaches();
    }
    void TearDown() override {
        SteamArtwork::setSourcesForTesting({}, {});
        SteamArtwork::resetCaches();
        std::error_code error;
        fs::remove_all(SteamArtwork::diskHeaderFile(0).parent_path(), error);
    }

    tolvane::testing::TempDir folder_;
    std::vector<fs::path> steamFolders_ = {steam(0), steam(1)};
    double clock_ = 1000;
};

struct KindCase {
    const char* name;
    std::vector<std::tuple<std::string, int, int>> files;
    std::map<Kind, QSize> expected;
};

TEST_F(SteamArtworkTest, EachKindProbesItsFilesInOrder) {
    const std::vector<KindCase> cases = {
        {"all three",
         {{"header.jpg", 460, 215}, {"library_hero.jpg", 960, 310}, {"library_600x900.jpg", 300, 450}},
         {{Kind::icon, {215, 215}}, {Kind::capsule, {300, 450}}, {Kind::header, {460, 215}}, {Kind::hero, {960, 310}}}},
        {"portrait one folder down",
         {{"v2/library_600x900.jpg", 300, 450}},
         {{Kind::icon, {300, 300}}, {Kind::capsule, {300, 450}}, {Kind::header, {300, 450}}, {Kind::hero, {300, 450}}}},
        {"capsule only",
         {{"library_capsule.jpg", 200, 300}},
         {{Kind::icon, {}}, {Kind::capsule, {200, 300}}, {Kind::header, {}}, {Kind::hero, {}}}},
        {"a small icon kept as it is",
         {{"4f0c9e.jpg", 32, 32}, {"header.jpg", 460, 215}},
         {{Kind::icon, {32, 32}}, {Kind::header, {460, 215}}}},
        {"a larger icon ignored", {{"4f0c9e.jpg", 64, 64}, {"header.jpg", 460, 215}}, {{Kind::icon, {215, 215}}}},
    };
    std::uint32_t appID = 100;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++appID;
        for (const auto& [file, width, height] : c.files) put(appID, file, width, height);
        for (const auto& [kind, size] : c.expected) {
            EXPECT_EQ(SteamArtwork::lookup(kind, appID).size(), size.isValid() ? size : QSize(0, 0))
                << SteamArtwork::kindName(kind);
        }
    }
}

TEST_F(SteamArtworkTest, TheIconIsTheCentreOfTheHeader) {
    // A red column at x = 122 of a 460 x 215 header becomes the icon's first column (kept lossless as PNG bytes).
    QImage header = picture(460, 215, Qt::darkBlue);
    for (int y = 0; y < 215; ++y) header.setPixelColor(122, y, Qt::red);
    save(header, appFolder(620) / "header.jpg", "PNG");
    const QImage icon = SteamArtwork::icon(620);
    ASSERT_EQ(icon.size(), QSize(215, 215));
    EXPECT_EQ(icon.pixelColor(0, 100), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(1, 100), QColor(Qt::darkBlue));
}

TEST_F(SteamArtworkTest, TheSecondBottleAndAnotherCaseAreSearched) {
    put(730, "library_hero.jpg", 960, 310, 1);
    EXPECT_EQ(SteamArtwork::hero(730).size(), QSize(960, 310));
    EXPECT_TRUE(SteamArtwork::hasLocalOrDiskArtwork(730));
}

TEST_F(SteamArtworkTest, OnlyTopLevelHeaderHeroOrPortraitCountAsLocalArtwork) {
    put(800, "library_capsule.jpg", 200, 300);
    put(801, "deep/header.jpg", 460, 215);
    EXPECT_FALSE(SteamArtwork::hasLocalOrDiskArtwork(800));
    EXPECT_FALSE(SteamArtwork::hasLocalOrDiskArtwork(801));
    EXPECT_FALSE(SteamArtwork::capsule(800).isNull());
    put(802, "library_600x900.jpg", 300, 450);
    EXPECT_TRUE(SteamArtwork::hasLocalOrDiskArtwork(802));
}

TEST_F(SteamArtworkTest, AMissIsNotSearchedAgainUntilTheMissesAreCleared) {
    EXPECT_TRUE(SteamArtwork::header(900).isNull());
    const std::uint64_t searches = SteamArtwork::diskSearches();
    put(900, "header.jpg", 460, 215);
    EXPECT_TRUE(SteamArtwork::header(900).isNull());
    EXPECT_EQ(SteamArtwork::diskSearches(), searches);
    EXPECT_TRUE(SteamArtwork::isMiss(Kind::header, 900));

    SteamArtwork::clearMisses();
    EXPECT_EQ(SteamArtwork::header(900).size(), QSize(460, 215));
    EXPECT_EQ(SteamArtwork::diskSearches(), searches + 1);
    // Now in memory: found without a search, and drawable from memory.
    EXPECT_FALSE(SteamArtwork::header(900).isNull());
    EXPECT_EQ(SteamArtwork::diskSearches(), searches + 1);
    EXPECT_EQ(SteamArtwork::cached(Kind::header, 900).size(), QSize(460, 215));
    EXPECT_TRUE(SteamArtwork::cached(Kind::hero, 900).isNull());
}

TEST_F(SteamArtworkTest, TheDiskCacheBacksTheFolders) {
    save(picture(460, 215, Qt::blue), SteamArtwork::diskHeaderFile(1000), "JPG");
    EXPECT_EQ(SteamArtwork::capsule(1000).size(), QSize(460, 215));
    EXPECT_EQ(SteamArtwork::hero(1000).size(), QSize(460, 215));
    EXPECT_EQ(SteamArtwork::icon(1000).size(), QSize(215, 215));
    EXPECT_TRUE(SteamArtwork::hasLocalOrDiskArtwork(1000));
}

TEST_F(SteamArtworkTest, TheFolderListIsKeptForThirtySeconds) {
    const fs::path later = folder_.path() / "later" / "Steam";
    save(picture(460, 215, Qt::blue), later / "appcache/librarycache/1100/header.jpg", "JPG");
    EXPECT_EQ(SteamArtwork::libraryCacheDirectories().size(), 2u);
    steamFolders_.push_back(later);
    clock_ += 29;
    EXPECT_EQ(SteamArtwork::libraryCacheDirectories().size(), 2u);
    EXPECT_FALSE(SteamArtwork::hasLocalOrDiskArtwork(1100));
    clock_ += 1;
    EXPECT_EQ(SteamArtwork::libraryCacheDirectories().size(), 3u);
    EXPECT_TRUE(SteamArtwork::hasLocalOrDiskArtwork(1100));
}

TEST_F(SteamArtworkTest, ACustomCoverAnswersEveryKindWithoutEnteringTheMemory) {
    CustomArtworkStore custom;
    save(picture(300, 200, Qt::red), folder_.path() / "mine.png");
    put(1200, "header.jpg", 460, 215);
    custom.installImageFile(text(folder_.path() / "mine.png"), steamArtKey(1200));
    custom.drain();
    const std::size_t bytes = SteamArtwork::cachedBytes();
    for (Kind kind : {Kind::icon, Kind::capsule, Kind::header, Kind::hero}) {
        EXPECT_EQ(SteamArtwork::lookup(kind, 1200).size(), QSize(300, 200)) << SteamArtwork::kindName(kind);
        EXPECT_EQ(SteamArtwork::cached(kind, 1200).size(), QSize(300, 200));
    }
    EXPECT_EQ(SteamArtwork::cachedBytes(), bytes);
    custom.removeCustomImage(steamArtKey(1200));
    custom.drain();
    EXPECT_EQ(SteamArtwork::header(1200).size(), QSize(460, 215));
}

TEST_F(SteamArtworkTest, ABottleSwitchEmptiesTheMemory) {
    put(1300, "header.jpg", 460, 215);
    EXPECT_FALSE(SteamArtwork::header(1300).isNull());
    EXPECT_GT(SteamArtwork::cachedBytes(), 0u);
    SteamArtwork::resetCaches();
    EXPECT_EQ(SteamArtwork::cachedBytes(), 0u);
    EXPECT_TRUE(SteamArtwork::cached(Kind::header, 1300).isNull());
}

// Each view tries its two kinds in memory before it searches any folder for either.
TEST_F(SteamArtworkTest, AViewTriesItsPairInMemoryBeforeTheFolders) {
    const struct {
        SteamArtView view;
        const char* name;
        Kind inMemory;
        const char* onDisk;
        QSize disk;
    } cases[] = {{SteamArtView::icon, "icon", Kind::header, "header.jpg", {215, 215}},
                 {SteamArtView::hero, "hero", Kind::header, "library_hero.jpg", {960, 310}},
                 {SteamArtView::cover, "cover", Kind::capsule, "header.jpg", {460, 215}}};
    std::uint32_t appID = 1400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++appID;
        put(appID, c.onDisk, c.disk.width(), c.disk.height());
        SteamArtwork::storeHit(picture(40, 30, Qt::blue), appID, c.inMemory);
        const std::uint64_t searches = SteamArtwork::diskSearches();
        EXPECT_EQ(steamViewPicture(c.view, appID).size(), QSize(40, 30));
        EXPECT_EQ(SteamArtwork::diskSearches(), searches);
        // With the memory emptied, the folders give the view's first kind.
        SteamArtwork::resetCaches();
        EXPECT_EQ(steamViewPicture(c.view, appID).size(), c.disk);
    }
}

TEST_F(SteamArtworkTest, EveryViewDrawsTheCustomCoverWithoutASearch) {
    CustomArtworkStore custom;
    save(picture(300, 200, Qt::red), folder_.path() / "mine.png");
    put(1500, "header.jpg", 460, 215);
    custom.installImageFile(text(folder_.path() / "mine.png"), steamArtKey(1500));
    custom.drain();
    const std::uint64_t searches = SteamArtwork::diskSearches();
    for (const char* name : {"icon", "hero", "cover"}) {
        const std::optional<SteamArtView> view = steamArtViewNamed(QLatin1String(name));
        ASSERT_TRUE(view) << name;
        EXPECT_EQ(steamViewPicture(*view, 1500).size(), QSize(300, 200)) << name;
    }
    EXPECT_EQ(SteamArtwork::diskSearches(), searches);
    custom.removeCustomImage(steamArtKey(1500));
    custom.drain();
}

// The image provider's addresses of the views (the icon first: a header in memory would be its picture); a
// malformed address gives no picture.
TEST_F(SteamArtworkTest, TheProviderServesTheViewsByAddress) {
    put(1600, "header.jpg", 460, 215);
    const struct {
        const char* id;
        QSize size;
    } cases[] = {
        {"steam?app=1600&view=icon&revision=0", {215, 215}}, {"steam?app=1600&view=cover&revision=3", {460, 215}},
        {"steam?app=1600&view=banner&revision=0", {0, 0}},   {"steam?app=16x00&view=cover&revision=0", {0, 0}},
        {"steam?app=-1600&view=cover&revision=0", {0, 0}},   {"steam?view=cover", {0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArtImageProvider::pictureFor(QLatin1String(c.id)).size(), c.size) << c.id;
    }
    // Nothing local: nothing drawn, and the miss is not searched again.
    EXPECT_TRUE(ArtImageProvider::pictureFor(QStringLiteral("steam?app=1700&view=hero&revision=0")).isNull());
    const std::uint64_t searches = SteamArtwork::diskSearches();
    EXPECT_TRUE(ArtImageProvider::pictureFor(QStringLiteral("steam?app=1700&view=hero&revision=0")).isNull());
    EXPECT_EQ(SteamArtwork::diskSearches(), searches);
}

}  // namespace
}  // namespace tolvane::app::artwork
