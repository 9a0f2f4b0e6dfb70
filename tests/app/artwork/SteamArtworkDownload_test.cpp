/*
 * Tests how game artwork is downloaded, checked, cached and handed to the views, against a fake
 * HTTP server on the loopback. A test builds a table of routes from request paths to answers,
 * starts the server through serve(), which also points the artwork hosts at it, and then compares
 * the pictures, the disk cache files and the server's list of requests. SteamArtwork keeps its
 * caches, test hooks and running fetches in static state, so the fixture resets these around each
 * test. The later tests cover stalled hosts, where a stop or a time-out has to end the wait.
 */
#include <gtest/gtest.h>

#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/SteamArtFetchProvider.h"
#include "app/artwork/SteamArtViews.h"
#include "app/artwork/SteamArtwork.h"
#include "app/artwork/SteamArtworkEndpoints.h"
#include "app/settings/Defaults.h"
#include "core/json/JsonValue.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/app/artwork/FakeArtServer.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::FakeArtServer;
using fixtures::padTo;
using fixtures::picture;
using fixtures::save;
using json::JsonValue;
using Kind = SteamArtwork::Kind;

// The two image hosts use different path prefixes for the same file name, so a request path alone
// shows which host was meant although one server plays both.
std::string hostA(std::uint32_t appID, const char* name) {
    return "/store_item_assets/steam/apps/" + std::to_string(appID) + "/" + name;
}
std::string hostB(std::uint32_t appID, const char* name) { return "/steam/apps/" + std::to_string(appID) + "/" + name; }
std::string details(std::uint32_t appID) { return "/api/appdetails?appids=" + std::to_string(appID); }

// An answer is an object with one member, whose key tells the fake server what to do: this file
// uses "file" for a file's bytes, "json" for a body and "stall" for a host that stops sending.
JsonValue answer(const char* kind, JsonValue value) {
    JsonValue result = JsonValue::object();
    result.add(kind, std::move(value));
    return result;
}
JsonValue fileAnswer(const fs::path& file) { return answer("file", file.string()); }

// The downloads of a test go to a fake server on the loopback; no library-cache folder is searched.
class SteamArtworkDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SteamArtwork::setSourcesForTesting([] { return std::vector<fs::path>{}; }, {});
        // A rule that answers false lets the fetches go ahead; the offline test takes this rule
        // out again.
        SteamArtwork::setOfflineRuleForTesting([] { return false; });
        SteamArtwork::resetCaches();
        removeDiskCache();
    }
    void TearDown() override {
        // The server goes first and the hosts are turned away from it after the wait. The hooks
        // and caches come last, so that nothing announced late meets the state of the next test.
        server_.reset();
        // The announcement of this test's downloads is let through before the next test counts revisions.
        QTest::qWait(3 * SteamArtwork::kRevisionCoalescingMs);
        tolvane::testing::pointArtworkHostsNowhere();
        SteamArtwork::setOfflineRuleForTesting({});
        SteamArtwork::setSourcesForTesting({}, {});
        SteamArtwork::resetCaches();
        removeDiskCache();
    }
    static void removeDiskCache() {
        std::error_code error;
        // App 0 serves just to find the folder that holds the cache files. With an error code, a
        // folder that does not exist yet is no failure.
        fs::remove_all(SteamArtwork::diskHeaderFile(0).parent_path(), error);
    }
    // Starts the server with the routes and points the three hosts at it.
    FakeArtServer& serve(const JsonValue& routes, double delay = 0) {
        // Replaces an earlier server, so a reference from a previous call is no longer valid; the
        // one returned here lasts until the next call or TearDown.
        server_ = std::make_unique<FakeArtServer>(routes, delay);
        // EXPECT rather than ASSERT, since a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(server_->isRunning()) << "python3 is needed";
        tolvane::testing::pointArtworkHostsAt(server_->origin());
        return *server_;
    }
    // A PNG of the size, grown with zeros to `bytes` when that is larger (a picture of two colours compresses to
    // less than a download must hold).
    fs::path image(const std::string& name, int width, int height, std::uintmax_t bytes = 4096) const {
        const fs::path file = save(picture(width, height, Qt::darkCyan, Qt::yellow), files_.path() / name, "PNG");
        // Files are grown, not cut: a PNG already larger than `bytes` keeps its size. A test of an
        // exact size therefore needs a picture that compresses to less than that.
        if (fs::file_size(file) < bytes) padTo(file, bytes);
        return file;
    }

    // Declared before the server, so the folder that holds the routes' files is destroyed after
    // it.
    tolvane::testing::TempDir files_;
    std::unique_ptr<FakeArtServer> server_;
};

TEST_F(SteamArtworkDownloadTest, EndpointPreferencesAreTakenOnlyOverHttpsOrLoopbackHttp) {
    struct Case {
        const char* value;
        const char* origin;
    };
    // An accepted value is cut down to scheme, host and port: the path and query of the second
    // case are gone from the address built from it. A refused value falls back to the default host
    // rather than leaving the address empty.
    const std::vector<Case> cases = {
        {"https://images.example", "https://images.example"},
        {"https://images.example:8443/ignored/path?q=1", "https://images.example:8443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://images.example", SteamArtworkEndpoints::kDefaultStoreHost},
        {"file:///tmp/art", SteamArtworkEndpoints::kDefaultStoreHost},
        {"not an address", SteamArtworkEndpoints::kDefaultStoreHost},
    };
    for (const Case& c : cases) {
        Defaults::write(prefs::kSteamArtworkStoreHost, QString::fromLatin1(c.value));
        // The preference is read anew on each call of configured(), so a written value counts
        // without a restart or a reset.
        EXPECT_EQ(SteamArtworkEndpoints::configured().appDetails(440),
                  QUrl(QString::fromLatin1(c.origin) + QStringLiteral("/api/appdetails?appids=440")))
            << c.value;
    }
    // The checks below are about the built-in hosts, so all three preferences have to go,
    // including the one the loop left behind.
    for (const auto* key :
         {&prefs::kSteamArtworkImageHostA, &prefs::kSteamArtworkImageHostB, &prefs::kSteamArtworkStoreHost}) {
        Defaults::remove(*key);
    }
    // With a hero wanted, the banner on host A and then on host B come before the other pictures.
    // The request counts in the tests below rest on this order.
    const std::vector<SteamArtCandidate> candidates = SteamArtworkEndpoints::configured().candidates(440, true);
    ASSERT_EQ(candidates.size(), 5u);
    EXPECT_EQ(candidates[0].url, QUrl(QString::fromLatin1(SteamArtworkEndpoints::kDefaultImageHostA) +
                                      QStringLiteral("/store_item_assets/steam/apps/440/library_hero.jpg")));
    EXPECT_EQ(candidates[1].url, QUrl(QString::fromLatin1(SteamArtworkEndpoints::kDefaultImageHostB) +
                                      QStringLiteral("/steam/apps/440/library_hero.jpg")));
    EXPECT_TRUE(candidates[1].isHero);
    EXPECT_FALSE(candidates[2].isHero);
}

TEST_F(SteamArtworkDownloadTest, TheStoresHeaderAddressIsFetchedOnlyOverHttpsOrTheTestHostsOwnHttp) {
    struct Case {
        const char* store;
        const char* header;
        bool accepted;
    };
    // Plain HTTP needs two things at once: a store that is itself on loopback HTTP and a header
    // address on the loopback. The port may differ, as 9000 and 9001 show. An HTTPS store does not
    // open the way to a loopback HTTP header.
    const std::vector<Case> cases = {
        {nullptr, "https://images.example/440/header.jpg", true},
        {nullptr, "http://images.example/440/header.jpg", false},
        {nullptr, "http://127.0.0.1:9000/440/header.jpg", false},
        {nullptr, "file:///etc/passwd", false},
        {"http://127.0.0.1:9000", "http://127.0.0.1:9001/440/header.jpg", true},
        {"http://127.0.0.1:9000", "http://images.example/440/header.jpg", false},
        {"http://127.0.0.1:9000", "file:///tmp/header.jpg", false},
        {"https://store.example", "http://127.0.0.1:9001/440/header.jpg", false},
    };
    for (const Case& c : cases) {
        if (c.store != nullptr) {
            Defaults::write(prefs::kSteamArtworkStoreHost, QString::fromLatin1(c.store));
        } else {
            Defaults::remove(prefs::kSteamArtworkStoreHost);
        }
        EXPECT_EQ(SteamArtworkEndpoints::configured().acceptsHeaderImage(QUrl(QString::fromLatin1(c.header))),
                  c.accepted)
            << (c.store ? c.store : "default store") << " " << c.header;
    }
}

TEST_F(SteamArtworkDownloadTest, ABodyIsKeptOnlyWhenLargeEnoughAndAPictureOfMoreThanSixteenPixels) {
    struct Case {
        std::uint32_t appID;
        int width;
        int height;
        std::uintmax_t bytes;
        bool kept;
    };
    // Each limit is tried on both sides: 1023 bytes fail and 1024 pass, and a side of 17 passes
    // while 16 fails. The last two cases are large enough in bytes and have one long side, so both
    // width and height must exceed 16.
    const std::vector<Case> cases = {
        {101, 17, 17, 1023, false},
        {102, 17, 17, 1024, true},
        {103, 16, 40, 2048, false},
        {104, 40, 16, 2048, false},
    };
    JsonValue routes = JsonValue::object();
    for (const Case& c : cases) {
        routes.add(hostA(c.appID, "header.jpg"),
                   fileAnswer(image(std::to_string(c.appID) + ".png", c.width, c.height, c.bytes)));
    }
    serve(routes);
    for (const Case& c : cases) {
        const QImage fetched = SteamArtwork::fetchAndCacheRemote(c.appID, false);
        EXPECT_EQ(!fetched.isNull(), c.kept) << c.appID;
        EXPECT_EQ(fs::exists(SteamArtwork::diskHeaderFile(c.appID)), c.kept) << c.appID;
        if (!c.kept) continue;
        EXPECT_EQ(fetched.size(), QSize(c.width, c.height));
        // The kept file is as long as the body, padding included: 1024 bytes for app 102, though
        // its PNG alone is shorter.
        EXPECT_EQ(fs::file_size(SteamArtwork::diskHeaderFile(c.appID)), c.bytes);
        EXPECT_EQ(SteamArtwork::cached(Kind::header, c.appID).size(), QSize(c.width, c.height));
        // One downloaded header fills the memory cache for both kinds, so a later capsule lookup
        // needs no download.
        EXPECT_EQ(SteamArtwork::cached(Kind::capsule, c.appID).size(), QSize(c.width, c.height));
    }
}

TEST_F(SteamArtworkDownloadTest, APortraitCapsuleAloneFeedsTheHeaderTheCapsuleAndACentredIcon) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(616, "capsule_616x353.jpg"), fileAnswer(image("capsule.png", 616, 353)));
    FakeArtServer& server = serve(routes);
    ASSERT_EQ(SteamArtwork::fetchAndCacheRemote(616, false).size(), QSize(616, 353));
    // The header is tried on both hosts before the capsule, and the fetch stops at the first
    // picture it gets, so the remaining candidates are not asked.
    EXPECT_EQ(server.requests(), QStringList({QString::fromStdString(hostA(616, "header.jpg")),
                                              QString::fromStdString(hostB(616, "header.jpg")),
                                              QString::fromStdString(hostA(616, "capsule_616x353.jpg"))}));
    // The capsule is stored in the header's place, because that is the kind that was asked for; no
    // hero file may appear from it.
    EXPECT_TRUE(fs::exists(SteamArtwork::diskHeaderFile(616)));
    EXPECT_FALSE(fs::exists(SteamArtwork::diskHeroFile(616)));
    // The icon is a square on the shorter side, so 616 by 353 gives 353 by 353.
    EXPECT_EQ(SteamArtwork::cached(Kind::icon, 616).size(), QSize(353, 353));

    // From the disk cache alone, once the memory is gone.
    SteamArtwork::resetCaches();
    EXPECT_EQ(SteamArtwork::header(616).size(), QSize(616, 353));
    EXPECT_EQ(SteamArtwork::capsule(616).size(), QSize(616, 353));
    const QImage icon = SteamArtwork::icon(616);
    ASSERT_EQ(icon.size(), QSize(353, 353));
    // The band across the top quarter of the picture sits at the top of the centred square too.
    EXPECT_EQ(icon.pixelColor(176, 10), QColor(Qt::yellow));
    // Column 176 is the middle of the square. The band is about 88 rows high, so row 10 lies
    // inside it and row 300 well below.
    EXPECT_EQ(icon.pixelColor(176, 300), QColor(Qt::darkCyan));
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(SteamArtworkDownloadTest, AHeroFetchWhoseBannersFailKeepsTheHeaderAsTheHeader) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(730, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    FakeArtServer& server = serve(routes);
    EXPECT_EQ(SteamArtwork::fetchAndCacheRemote(730, true).size(), QSize(460, 215));
    // The banner on host A, the banner on host B, then the header on host A, which is served.
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_TRUE(fs::exists(SteamArtwork::diskHeaderFile(730)));
    // A header kept under the hero's name would later pass for a banner, so the hero file must
    // stay absent.
    EXPECT_FALSE(fs::exists(SteamArtwork::diskHeroFile(730)));
    EXPECT_EQ(SteamArtwork::cached(Kind::icon, 730).size(), QSize(215, 215));
}

TEST_F(SteamArtworkDownloadTest, TheStoresAnswerIsFollowedOnlyWhenItNamesASafeHeader) {
    struct Case {
        std::uint32_t appID;
        bool success;
        std::string header;  // "@" stands for the fake server's origin
        bool fetched;
    };
    const std::vector<Case> cases = {
        {201, false, "@/art/201.png", false},
        {202, true, "@/art/202.png", true},
        {203, true, "http://images.example/art/203.png", false},
        {204, true, "file:///art/204.png", false},
        {205, true, "not an address", false},
    };
    // The pictures the store names are served by a second host on the loopback.
    JsonValue artRoutes = JsonValue::object();
    // Every app gets a picture here, refused ones too. For 201 the picture could really be
    // fetched, so its null result comes from the success flag and not from a missing route.
    for (const Case& c : cases) {
        artRoutes.add("/art/" + std::to_string(c.appID) + ".png",
                      fileAnswer(image(std::to_string(c.appID) + ".png", 460, 215)));
    }
    FakeArtServer art(artRoutes);
    ASSERT_TRUE(art.isRunning());
    JsonValue routes = JsonValue::object();
    for (const Case& c : cases) {
        std::string address = c.header;
        // The store's answers carry the address of the second server, so that server has to be
        // running before these routes are built.
        if (address.starts_with('@')) address = art.origin().toStdString() + address.substr(1);
        JsonValue data = JsonValue::object();
        data.add("header_image", address);
        JsonValue app = JsonValue::object();
        app.add("success", c.success);
        app.add("data", std::move(data));
        // The store's body is keyed by the app's number, as in {"202": {"success": true, "data":
        // {"header_image": "..."}}}.
        JsonValue body = JsonValue::object();
        body.add(std::to_string(c.appID), std::move(app));
        routes.add(details(c.appID), answer("json", std::move(body)));
    }
    // This server has routes for the store's answers alone, so the picture candidates all fail and
    // the fetch goes on to ask the store.
    FakeArtServer& store = serve(routes);
    for (const Case& c : cases) {
        const QImage fetched = SteamArtwork::fetchAndCacheRemote(c.appID, false);
        EXPECT_EQ(fetched.isNull(), !c.fetched) << c.appID;
        EXPECT_EQ(fs::exists(SteamArtwork::diskHeaderFile(c.appID)), c.fetched) << c.appID;
    }
    // Each app tried its five pictures and asked the store once; only the safe address was followed.
    EXPECT_EQ(store.requests().size(), static_cast<qsizetype>(6 * cases.size()));
    EXPECT_EQ(store.requests().filter(QStringLiteral("/api/appdetails")).size(), static_cast<qsizetype>(cases.size()));
    EXPECT_EQ(art.requests(), QStringList({QStringLiteral("/art/202.png")}));
}

TEST_F(SteamArtworkDownloadTest, ABodyOverSixteenMebibytesIsAbortedEvenWhenItHoldsAPicture) {
    JsonValue routes = JsonValue::object();
    // Both files hold the same small picture and differ in padding. 20 MiB is over the limit,
    // while exactly 16 MiB, 16,777,216 bytes, still passes, so the limit itself is allowed.
    routes.add(hostA(301, "header.jpg"), fileAnswer(image("huge.png", 460, 215, 20u * 1024 * 1024)));
    routes.add(hostA(302, "header.jpg"), fileAnswer(image("whole.png", 460, 215, 16u * 1024 * 1024)));
    serve(routes);
    EXPECT_TRUE(SteamArtwork::fetchAndCacheRemote(301, false).isNull());
    EXPECT_FALSE(fs::exists(SteamArtwork::diskHeaderFile(301)));
    EXPECT_EQ(SteamArtwork::fetchAndCacheRemote(302, false).size(), QSize(460, 215));
}

TEST_F(SteamArtworkDownloadTest, APrefetchSkipsZeroRepeatsAndAppsWithLocalArt) {
    JsonValue routes = JsonValue::object();
    for (const std::uint32_t appID : {440u, 570u}) {
        routes.add(hostA(appID, "header.jpg"), fileAnswer(image(std::to_string(appID) + ".png", 460, 215)));
    }
    FakeArtServer& server = serve(routes);
    // App 570 has a route as well, so the missing request for it shows that the file on disk held
    // the download back.
    save(picture(460, 215, Qt::red), SteamArtwork::diskHeaderFile(570), "JPG");
    SteamArtwork::prefetchMissing({0, 440, 440, 570}, 6);
    // The server is asked straight after the call, which works because prefetchMissing returns
    // once its downloads are done.
    EXPECT_EQ(server.requests(), QStringList({QString::fromStdString(hostA(440, "header.jpg"))}));
    EXPECT_EQ(SteamArtwork::cached(Kind::header, 440).size(), QSize(460, 215));

    // Everything has art now: a second prefetch asks for nothing.
    SteamArtwork::prefetchMissing({0, 440, 440, 570}, 6);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SteamArtworkDownloadTest, APrefetchKeepsToItsBoundAndAnnouncesABurstOnce) {
    std::vector<std::uint32_t> appIDs;
    JsonValue routes = JsonValue::object();
    const fs::path header = image("header.png", 460, 215);
    for (std::uint32_t appID = 1001; appID <= 1020; ++appID) {
        appIDs.push_back(appID);
        routes.add(hostA(appID, "header.jpg"), fileAnswer(header));
    }
    // The delay keeps answers open long enough for downloads to overlap; without overlap the peak
    // would say little about the bound of 6.
    FakeArtServer& server = serve(routes, 0.2);
    // Taken before the prefetch, so that the one step expected from the whole burst can be counted
    // from it.
    const quint64 revision = CustomArtworkStore::shared().revision();
    // The GUI thread is busy for the whole prefetch, as the announcements wait for it.
    SteamArtwork::prefetchMissing(appIDs, 6);
    EXPECT_EQ(server.requests().size(), 20);
    EXPECT_LE(server.peakInFlight(), 6);
    for (const std::uint32_t appID : appIDs) EXPECT_TRUE(fs::exists(SteamArtwork::diskHeaderFile(appID))) << appID;

    EXPECT_TRUE(QTest::qWaitFor([&] { return CustomArtworkStore::shared().revision() != revision; }, 5000));
    // The first wait ends as soon as the revision moves. This one goes on for three coalescing
    // intervals, so that a second announcement would show up in the exact count below.
    QTest::qWait(3 * SteamArtwork::kRevisionCoalescingMs);
    EXPECT_EQ(CustomArtworkStore::shared().revision(), revision + 1);
}

TEST_F(SteamArtworkDownloadTest, AStoppedPrefetchStartsNoFurtherFetch) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(1101, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    FakeArtServer& server = serve(routes);
    std::stop_source stop;
    // The stop comes before the call, so not even the first app may be asked for, although 1101
    // has a picture to give.
    stop.request_stop();
    SteamArtwork::prefetchMissing({1101, 1102, 1103}, 2, stop.get_token());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SteamArtworkDownloadTest, OneFetchAtATimeForAnAppAndKind) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(1201, "library_hero.jpg"), fileAnswer(image("hero.png", 960, 310)));
    routes.add(hostA(1201, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    FakeArtServer& server = serve(routes);
    // Claims the header of this app as a running fetch would. A fetch that finds the pair claimed
    // returns a null picture at once instead of waiting for it.
    ASSERT_TRUE(SteamArtwork::beginRemoteFetch(1201, Kind::header));
    EXPECT_TRUE(SteamArtwork::fetchAndCacheRemote(1201, false).isNull());
    EXPECT_TRUE(server.requests().isEmpty());
    // The hero is another kind: its fetch goes ahead.
    EXPECT_EQ(SteamArtwork::fetchAndCacheRemote(1201, true).size(), QSize(960, 310));
    EXPECT_TRUE(fs::exists(SteamArtwork::diskHeroFile(1201)));
    // Each successful begin needs its end: while the claim stands, header fetches for this app go
    // on returning null.
    SteamArtwork::endRemoteFetch(1201, Kind::header);
    // Released, the header is found on disk: the hero file stands in for it, so nothing more is asked.
    EXPECT_EQ(SteamArtwork::fetchAndCacheRemote(1201, false).size(), QSize(960, 310));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SteamArtworkDownloadTest, ForcedOfflineAsksNothing) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(1301, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    FakeArtServer& server = serve(routes);
    // SetUp installed a rule that says "not offline"; with it removed, the preference written next
    // decides.
    SteamArtwork::setOfflineRuleForTesting({});
    Defaults::write(prefs::kForceOfflineMode, true);
    EXPECT_TRUE(SteamArtwork::fetchAndCacheRemote(1301, false).isNull());
    EXPECT_TRUE(SteamArtwork::fetchAndCacheRemote(1301, true).isNull());
    SteamArtwork::prefetchMissing({1301, 1302}, 6);
    // Removed here because the preference would otherwise outlast its use. The EXPECT checks above
    // carry on after a failure, so this line is reached either way.
    Defaults::remove(prefs::kForceOfflineMode);
    EXPECT_TRUE(server.requests().isEmpty());
}

// What each art view draws when it had to download: the icon drops the download and takes its own icon, else the
// header; the hero banner and the cover tile take the download, else their own two kinds in order.
struct ViewDownloadCase {
    const char* name;
    SteamArtView view;
    std::uint32_t appID;
    std::vector<std::pair<const char*, QSize>> served;  // pictures on image host A
    std::vector<std::pair<const char*, QSize>> local;   // pictures in the app's library-cache folder
    bool diskCacheUnwritable;                           // folders stand where the disk cache files go
    QSize drawn;                                        // empty: nothing drawn
    // Counted for this case alone, not for the whole run of the shared server.
    int requests;
};

TEST_F(SteamArtworkDownloadTest, EachViewDrawsItsOwnChoiceAfterADownload) {
    const QSize header(460, 215);
    const QSize banner(960, 310);
    const QSize capsule(616, 353);
    const QSize portrait(300, 450);
    // A default QSize is invalid (-1 by -1), which the loop below turns into 0 by 0, the size of a
    // null image.
    const QSize none;
    // The fetch asks five pictures, then the store (which answers nothing here).
    const int everything = 6;
    // The request counts follow from the order of the candidates. For icon and cover the header on
    // host A comes first (1), the landscape capsule on host A third (3) and the portrait last (5).
    // For the hero, two banner requests come before the header (3). Local art can save the
    // download altogether, as for app 2102 (0).
    const std::vector<ViewDownloadCase> cases = {
        {"icon: the downloaded header's centred square, not the header",
         SteamArtView::icon,
         2101,
         {{"header.jpg", header}},
         {},
         false,
         {215, 215},
         1},
        {"icon: the header in the app folder is dropped for its square",
         SteamArtView::icon,
         2102,
         {},
         {{"header.jpg", header}},
         false,
         {215, 215},
         0},
        {"icon: the app folder's small icon once the download found nothing",
         SteamArtView::icon,
         2103,
         {},
         {{"5d1e.jpg", {32, 32}}},
         false,
         {32, 32},
         everything},
        {"icon: the downloaded header itself when no file was kept to cut the square from",
         SteamArtView::icon,
         2104,
         {{"header.jpg", header}},
         {},
         true,
         header,
         1},
        {"icon: nothing anywhere", SteamArtView::icon, 2105, {}, {}, false, none, everything},

        {"hero: the downloaded banner",
         SteamArtView::hero,
         2201,
         {{"library_hero.jpg", banner}, {"header.jpg", header}},
         {},
         false,
         banner,
         1},
        {"hero: the downloaded header when no banner is served",
         SteamArtView::hero,
         2202,
         {{"header.jpg", header}},
         {},
         false,
         header,
         3},
        {"hero: the downloaded banner though no file was kept",
         SteamArtView::hero,
         2203,
         {{"library_hero.jpg", banner}},
         {},
         true,
         banner,
         1},
        {"hero: nothing anywhere", SteamArtView::hero, 2204, {}, {}, false, none, everything},

        {"cover: the downloaded header", SteamArtView::cover, 2301, {{"header.jpg", header}}, {}, false, header, 1},
        {"cover: a landscape capsule served alone",
         SteamArtView::cover,
         2302,
         {{"capsule_616x353.jpg", capsule}},
         {},
         false,
         capsule,
         3},
        {"cover: the portrait served last",
         SteamArtView::cover,
         2303,
         {{"library_600x900.jpg", portrait}},
         {},
         false,
         portrait,
         5},
        {"cover: the app folder's capsule once the download found nothing",
         SteamArtView::cover,
         2304,
         {},
         {{"library_capsule.jpg", {200, 300}}},
         false,
         {200, 300},
         everything},
        {"cover: nothing anywhere", SteamArtView::cover, 2305, {}, {}, false, none, everything},
    };
    const fs::path steam = files_.path() / "bottle" / "Steam";
    // Replaces the empty source list from SetUp, so that the pictures saved below under the Steam
    // folder are found as local art.
    SteamArtwork::setSourcesForTesting([steam] { return std::vector<fs::path>{steam}; }, {});
    JsonValue routes = JsonValue::object();
    for (const ViewDownloadCase& c : cases) {
        for (const auto& [name, size] : c.served) {
            // App number and picture name together, as in "2201-header.jpg.png", keep the cases
            // from overwriting each other's files.
            const std::string file = std::to_string(c.appID) + "-" + name + ".png";
            routes.add(hostA(c.appID, name), fileAnswer(image(file, size.width(), size.height())));
        }
        for (const auto& [name, size] : c.local) {
            save(picture(size.width(), size.height(), Qt::darkGreen, Qt::yellow),
                 steam / "appcache" / "librarycache" / std::to_string(c.appID) / name, "JPG");
        }
        if (c.diskCacheUnwritable) {
            // A folder in the file's place makes the write fail while the download itself
            // succeeds, which tells the picture in memory apart from the one on disk.
            fs::create_directories(SteamArtwork::diskHeaderFile(c.appID));
            fs::create_directories(SteamArtwork::diskHeroFile(c.appID));
        }
    }
    FakeArtServer& server = serve(routes);
    // The server's list grows over all cases, so the total so far is taken off to get the requests
    // of one case. Each case uses its own app number, so none finds art left by an earlier one.
    qsizetype asked = 0;
    for (const ViewDownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage drawn = fetchSteamViewPicture(c.view, c.appID, {});
        EXPECT_EQ(drawn.size(), c.drawn.isValid() ? c.drawn : QSize(0, 0));
        const QStringList requests = server.requests();
        EXPECT_EQ(requests.size() - asked, c.requests);
        asked = requests.size();
    }
}

TEST_F(SteamArtworkDownloadTest, AViewDownloadStoppedOrAlreadyUnderWayDrawsNothingAndAsksNothing) {
    JsonValue routes = JsonValue::object();
    routes.add(hostA(2401, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    // The banner is served too, so the hero view's null picture comes from the stop and not from
    // having nothing to fetch.
    routes.add(hostA(2401, "library_hero.jpg"), fileAnswer(image("hero.png", 960, 310)));
    FakeArtServer& server = serve(routes);
    std::stop_source stopped;
    stopped.request_stop();
    for (const SteamArtView view : {SteamArtView::icon, SteamArtView::hero, SteamArtView::cover}) {
        EXPECT_TRUE(fetchSteamViewPicture(view, 2401, stopped.get_token()).isNull());
    }
    // Another view of the game is downloading its header: the icon and the cover leave it to that one.
    ASSERT_TRUE(SteamArtwork::beginRemoteFetch(2401, Kind::header));
    EXPECT_TRUE(fetchSteamViewPicture(SteamArtView::icon, 2401, {}).isNull());
    EXPECT_TRUE(fetchSteamViewPicture(SteamArtView::cover, 2401, {}).isNull());
    SteamArtwork::endRemoteFetch(2401, Kind::header);
    EXPECT_TRUE(server.requests().isEmpty());
    // Released, the cover downloads the header.
    EXPECT_EQ(fetchSteamViewPicture(SteamArtView::cover, 2401, {}).size(), QSize(460, 215));
    // The list covers the whole test: one request in all, made after the claim was released.
    EXPECT_EQ(server.requests(), QStringList({QString::fromStdString(hostA(2401, "header.jpg"))}));
}

// Takes eight seconds: the transfer time-out is the system's own.
TEST_F(SteamArtworkDownloadTest, AStalledHostIsLeftAfterEightSecondsForTheNextPicture) {
    JsonValue routes = JsonValue::object();
    // The stall of 9 outlasts the eight-second time-out, so it is the client that gives up and not
    // the server that ends the answer.
    routes.add(hostA(1401, "header.jpg"), answer("stall", 9));
    routes.add(hostB(1401, "header.jpg"), fileAnswer(image("header.png", 460, 215)));
    FakeArtServer& server = serve(routes);
    EXPECT_EQ(SteamArtwork::fetchAndCacheRemote(1401, false).size(), QSize(460, 215));
    // The stalled address is asked once and not tried again; the same picture on host B comes
    // next.
    EXPECT_EQ(server.requests(), QStringList({QString::fromStdString(hostA(1401, "header.jpg")),
                                              QString::fromStdString(hostB(1401, "header.jpg"))}));
}

// A host that sends one byte and then nothing for a minute: a stop must end the wait, not the transfer time-out.
class StalledHostTest : public SteamArtworkDownloadTest {
protected:
    static constexpr std::uint32_t kAppID = 1501;
    // Half of the eight-second transfer time-out: a stop that merely waited for the time-out would
    // miss this limit.
    static constexpr auto kWellBeforeTheTimeOut = std::chrono::seconds(4);

    FakeArtServer& serveStall() {
        JsonValue routes = JsonValue::object();
        // The stall of 60 is far longer than the time-out and the test's own waits, so the
        // download cannot end by itself in the meantime.
        routes.add(hostA(kAppID, "header.jpg"), answer("stall", 60));
        return serve(routes);
    }
    static bool askedOnce(const FakeArtServer& server) {
        // Waits until the request has reached the server, so that the stop hits a download under
        // way and not one yet to start. Events are handled during the wait.
        return QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000);
    }
};

TEST_F(StalledHostTest, AnAbortEndsTheDownloadUnderWayAndTriesNoFurtherPicture) {
    FakeArtServer& server = serveStall();
    std::stop_source abort;
    // The fetch blocks its caller, so it runs on another thread while this one requests the stop.
    // The future is declared after `abort`: if an ASSERT leaves early, its destructor waits for
    // the task while `abort` still exists.
    std::future<QImage> fetched = std::async(
        std::launch::async, [&] { return SteamArtwork::fetchAndCacheRemote(kAppID, false, {}, abort.get_token()); });
    ASSERT_TRUE(askedOnce(server));
    abort.request_stop();
    ASSERT_EQ(fetched.wait_for(kWellBeforeTheTimeOut), std::future_status::ready);
    EXPECT_TRUE(fetched.get().isNull());
    // Host B would be the next candidate; a count of one shows that the abort ended the whole
    // fetch and not just the one transfer.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(fs::exists(SteamArtwork::diskHeaderFile(kAppID)));
}

// The provider goes with its engine as the application quits: it aborts its downloads rather than waiting on them,
// and each response still finishes, with no picture.
TEST_F(StalledHostTest, TheFetchProviderGoesWithoutWaitingOnItsDownloads) {
    FakeArtServer& server = serveStall();
    auto provider = std::make_unique<SteamArtFetchProvider>();
    // The number in the address has to stay equal to kAppID, since that is the app whose route
    // stalls. The test owns the response here, and it outlives the provider.
    std::unique_ptr<QQuickImageResponse> response(
        provider->requestImageResponse(QStringLiteral("steam?app=1501&view=cover"), QSize(300, 450)));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    ASSERT_TRUE(askedOnce(server));
    // Destroyed on another thread so that the time it takes can be bounded. wait_for does not run
    // this thread's event loop, so the provider has to go without any event being handled here.
    std::future<void> gone = std::async(std::launch::async, [&] { provider.reset(); });
    ASSERT_EQ(gone.wait_for(kWellBeforeTheTimeOut), std::future_status::ready);
    // Now the event loop runs again, and the signal must arrive exactly once even though the
    // provider is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
    // No picture: Qt makes no texture of a null image.
    EXPECT_EQ(std::unique_ptr<QQuickTextureFactory>(response->textureFactory()), nullptr);
    EXPECT_EQ(server.requests().size(), 1);
}

}  // namespace
}  // namespace tolvane::app::artwork
