/*
 * Tests when TolvaneStore downloads game headers and when it looks again for those it failed to
 * find. The fixture starts from the system's store sources, moves the support folder to a
 * temporary one and wraps the prefetch in a counter, which the first test waits on after each
 * rescan. The artwork caches, hosts and offline rule are static state shared by the tests of one
 * process, so they are set up before each test and put back after it.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "app/artwork/SteamArtwork.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "core/catalogue/GameCatalog.h"
#include "core/json/JsonValue.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/app/artwork/FakeArtServer.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using artwork::SteamArtwork;
using ArtKind = SteamArtwork::Kind;

// The real store over the fake bottle tree; its artwork downloads go to a loopback server that has a header for
// every game, and each prefetch the store starts is counted when it ends.
class StoreArtworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answering false means not offline, so downloads may go to the test's own server;
        // TearDown hands over an empty function to drop this rule.
        SteamArtwork::setOfflineRuleForTesting([] { return false; });
        SteamArtwork::resetCaches();
        removeDiskCache();
    }
    void TearDown() override {
        // The chosen bottle is a saved setting, so without this a bottle switch would carry over
        // into the next test.
        Defaults::remove(prefs::kSelectedCrossOverBottle);
        tolvane::testing::pointArtworkHostsNowhere();
        SteamArtwork::setOfflineRuleForTesting({});
        SteamArtwork::resetCaches();
        removeDiskCache();
    }
    static void removeDiskCache() {
        std::error_code error;
        // Id 0 serves only to get a path whose parent is the cache folder. The error_code form
        // does not throw on a file system error, and a folder that does not exist yet counts as
        // nothing to remove.
        fs::remove_all(SteamArtwork::diskHeaderFile(0).parent_path(), error);
    }
    StoreSources sources() {
        StoreSources result = StoreSources::system();
        result.supportFolder = [folder = support.path() / "Tolvane"] { return folder; };
        // The original function is kept in real and runs to its end before the count goes up, so a
        // test that sees the new count knows that its requests have been made.
        result.prefetchSteamArtwork = [real = result.prefetchSteamArtwork, this](
                                          const std::vector<std::uint32_t>& appIDs, std::stop_token stop) {
            real(appIDs, std::move(stop));
            ++prefetches;
        };
        return result;
    }
    static void rescan(TolvaneStore& store, bool userInitiated) {
        // wait() runs the event loop for up to 30 seconds until the signal comes. It says nothing
        // about the prefetch, which is why the tests wait for the prefetches count separately.
        QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
        store.refreshEverything(userInitiated);
        ASSERT_TRUE(finished.wait(30000));
    }

    // The order of these members matters: homeVariable takes its path from fixture, and as members
    // are destroyed in reverse, the HOME guard ends before the folder it names.
    const optimize::testing::BottleFixture fixture;
    const tolvane::testing::ScopedEnv homeVariable{"HOME", fixture.path("home").string()};
    const tolvane::testing::ScopedEnv bottleVariable{"TOLVANE_CX_BOTTLE", std::nullopt};
    tolvane::testing::TempDir support;
    // Atomic so that a prefetch on another thread can raise it while the test polls it.
    std::atomic<int> prefetches{0};
};

TEST_F(StoreArtworkTest, ARescanFetchesWhatIsMissingOnceAndABottleSwitchEmptiesTheCaches) {
    // One picture answers for every game; its 460 by 215 pixels are the size looked for in the
    // memory cache further down.
    const fs::path header = artwork::fixtures::save(artwork::fixtures::picture(460, 215, Qt::darkCyan, Qt::yellow),
                                                    support.path() / "header.png", "PNG");
    artwork::fixtures::padTo(header, 4096);
    json::JsonValue everyPicture = json::JsonValue::object();
    everyPicture.add("file", header.string());
    artwork::fixtures::FakeArtServer server(json::JsonValue::object(), 0, everyPicture);
    ASSERT_TRUE(server.isRunning()) << "python3 is needed";
    tolvane::testing::pointArtworkHostsAt(server.origin());

    TolvaneStore store(sources());
    rescan(store, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefetches == 1; }, 60000));

    // Every Steam game a page may show, each asked for once, from the first image host.
    std::set<std::uint32_t> shown;
    // A set, because one game may be in the catalogue, the library and the playtimes at once and
    // still gets a single request.
    for (const catalogue::GameDefinition& definition : catalogue::definitions()) shown.insert(definition.appID);
    for (const SteamGame& game : store.steamLibrary()->games()) shown.insert(game.appID);
    for (const auto& [appID, record] : store.steamAccount()->steamPlaytime()) shown.insert(appID);
    shown.erase(0);
    // An empty library would make the comparison prove less, and front() below needs at least one
    // game.
    ASSERT_FALSE(store.steamLibrary()->games().empty());
    QStringList expected;
    for (const std::uint32_t appID : shown) {
        expected << QStringLiteral("/store_item_assets/steam/apps/%1/header.jpg").arg(appID);
        EXPECT_TRUE(fs::exists(SteamArtwork::diskHeaderFile(appID))) << appID;
    }
    QStringList asked = server.requests();
    // The requests may come in any order, so both lists are sorted first. They stay lists rather
    // than sets, so a header asked for twice would make them differ.
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);

    // Everything has its art now: the next rescan asks for nothing.
    rescan(store, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefetches == 2; }, 60000));
    // The server's list keeps growing over the whole test, so an unchanged total means that this
    // rescan sent no request.
    EXPECT_EQ(server.requests().size(), expected.size());

    // The downloads stay in memory until another bottle is chosen: its Steam's art is not this one's.
    const std::uint32_t appID = store.steamLibrary()->games().front().appID;
    EXPECT_EQ(SteamArtwork::cached(ArtKind::header, appID).size(), QSize(460, 215));
    store.selectCrossOverBottle(QStringLiteral("Other"));
    // Checked before waiting for the switch's rescan: choosing the bottle must itself empty the
    // memory cache.
    EXPECT_TRUE(SteamArtwork::cached(ArtKind::header, appID).isNull());
    // The switch's rescan finds every picture on disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefetches == 3; }, 60000));
    EXPECT_EQ(server.requests().size(), expected.size());
}

TEST_F(StoreArtworkTest, OnlyARefreshTheUserAsksForLooksForMissingArtAgain) {
    StoreSources withoutDownloads = sources();
    // Without a prefetch function the store downloads nothing, so the rescans here act on the
    // remembered misses alone.
    withoutDownloads.prefetchSteamArtwork = nullptr;
    TolvaneStore store(withoutDownloads);
    constexpr std::uint32_t kWithoutArt = 4242420;
    // Tells how many disk searches one request for the header costs: 1 if the disk is really
    // searched, 0 if a remembered miss answers. The counter is never reset here, so the difference
    // is taken.
    const auto searchesFor = [] {
        const std::uint64_t before = SteamArtwork::diskSearches();
        EXPECT_TRUE(SteamArtwork::header(kWithoutArt).isNull());
        return SteamArtwork::diskSearches() - before;
    };
    EXPECT_EQ(searchesFor(), 1u);
    EXPECT_EQ(searchesFor(), 0u) << "the miss is remembered";
    rescan(store, false);
    EXPECT_EQ(searchesFor(), 0u) << "a rescan the user did not ask for keeps the misses";
    // The counts run 1, 0, 0, 1: first search, remembered miss, miss kept by an automatic rescan,
    // and a new search once the user's refresh has dropped it.
    rescan(store, true);
    EXPECT_EQ(searchesFor(), 1u);
}

}  // namespace
}  // namespace tolvane::app
