/*
 * Runs the offline catalogue against a scripted HTTP server on the loopback interface and checks
 * which requests it sends, what it keeps and what the badges show. The test class builds the
 * catalogue's sources: they point at that server, share one store object and shorten the waits to
 * milliseconds. The server lives on the test's own thread, so it answers while refreshAndWait or
 * qWait runs the event loop. Answers have to be queued before the refresh that is to use them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <map>

#include "app/offline/OfflineBadges.h"
#include "app/offline/OfflineCatalog.h"
#include "app/offline/OfflineStore.h"
#include "app/settings/Defaults.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app {
namespace {

using namespace std::chrono_literals;

// The store's application-details service on the loopback interface, scripted per id: each request's query is
// logged, and the most requests open at once is kept.
class StoreFixture {
public:
    StoreFixture() {
        // One newConnection signal can stand for several waiting connections, so the loop takes
        // sockets until none is left.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
        // Port 0 lets the system pick a free port, so parallel test runs do not collide; address()
        // reads the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    // The answer for an id: a status and a body; ids without one get 200 with {"<id>": {"success": false}}.
    void answer(std::uint32_t appID, int status, QByteArray body) { answers_[appID].push_back({status, body}); }
    const std::vector<QString>& queries() const { return queries_; }
    int peakOpen() const { return peakOpen_; }

private:
    struct Scripted {
        int status;
        QByteArray body;
    };

    // Counts the connection as open from here until its disconnected signal, so peakOpen_ shows
    // whether two requests ever overlapped.
    void serve(QTcpSocket* socket) {
        ++open_;
        peakOpen_ = std::max(peakOpen_, open_);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --open_;
            // Deleted later, because the socket is still emitting the signal that runs this
            // handler.
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request can arrive in pieces. They are gathered per socket until the blank line
            // that ends the headers; before that nothing is logged or answered.
            buffers_[socket] += socket->readAll();
            const QByteArray& request = buffers_[socket];
            if (!request.contains("\r\n\r\n")) return;
            // The second word of "GET /api/appdetails?... HTTP/1.1" is the target. It is copied
            // out before the erase below, which ends the life of the buffer that request refers
            // to.
            const QByteArray target = request.split(' ').value(1);
            buffers_.erase(socket);
            const QUrl url(QString::fromLatin1(target));
            queries_.push_back(url.path() + QLatin1Char('?') + url.query());
            const std::uint32_t appID = QUrlQuery(url).queryItemValue(QStringLiteral("appids")).toUInt();
            Scripted reply{200, "{\"" + QByteArray::number(appID) + "\": {\"success\": false}}"};
            // A scripted answer is used up by the request it serves, so an id with 429, 403 and
            // 200 queued gets them in that order. Once its list is empty, the success-false answer
            // above applies.
            if (auto found = answers_.find(appID); found != answers_.end() && !found->second.empty()) {
                reply = found->second.front();
                found->second.erase(found->second.begin());
            }
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                          " X\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
            // Qt sends what is still waiting to be written before it closes the connection, so the
            // reply is not cut off.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<std::uint32_t, std::vector<Scripted>> answers_;
    std::map<QTcpSocket*, QByteArray> buffers_;
    std::vector<QString> queries_;
    int open_ = 0;
    int peakOpen_ = 0;
};

// A successful answer with one category. The category id is 1 whatever the text, so differing
// verdicts in these tests come from the description. The text goes into the JSON unescaped and
// must hold no quotes or backslashes.
QByteArray details(std::uint32_t appID, const char* category) {
    return "{\"" + QByteArray::number(appID) + "\": {\"success\": true, \"data\": {\"categories\": [{\"id\": 1, " +
           "\"description\": \"" + category + "\"}]}}}";
}

// Compared as text with the logged request, so the order of the parameters counts as well as their
// values.
QString query(std::uint32_t appID) {
    return QStringLiteral("/api/appdetails?filters=categories&cc=us&l=en&appids=%1").arg(appID);
}

class OfflineCatalogTest : public ::testing::Test {
protected:
    // The catalogue outlives its object in the preferences; without this, entries stored by one
    // test would spare the next one its requests.
    void SetUp() override { Defaults::remove(prefs::kOfflineCatalog); }

    OfflineCatalog::Sources sources() {
        OfflineCatalog::Sources given;
        given.storeAddress = fixture.address();
        given.allowLoopbackHttp = true;
        // Reads the member at the time of the call, so a test can go offline after the catalogue
        // is built.
        given.isOffline = [this] { return offline; };
        given.spacing = 10ms;
        given.firstBackoff = 30ms;
        given.longestBackoff = 60ms;
        given.offlineStore = &store;
        return given;
    }

    // Refreshes and waits for the completion.
    void refreshAndWait(OfflineCatalog& catalog, const std::vector<std::uint32_t>& appIDs) {
        bool done = false;
        catalog.refresh(appIDs, [&done] { done = true; });
        // A timeout fails the test but returns only from this helper, not from the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    }

    StoreFixture fixture;
    OfflineStore store;
    bool offline = false;
};

TEST_F(OfflineCatalogTest, AsksForEachNewIdAloneAndInOrderAndKeepsTheVerdictsOverARestart) {
    fixture.answer(570, 200, details(570, "Single-player"));
    fixture.answer(440, 200, details(440, "Online PvP"));
    {
        OfflineCatalog catalog(sources());
        QSignalSpy versions(&store, &OfflineStore::versionChanged);
        // Five ids lead to three requests: 228980 is not asked for at all and the second 570 is a
        // duplicate. The server has no script for 730, so it answers success false.
        refreshAndWait(catalog, {570, 228980, 440, 570, 730});
        EXPECT_EQ(fixture.queries(), (std::vector<QString>{query(570), query(440), query(730)}));
        EXPECT_EQ(fixture.peakOpen(), 1);
        // One change each for 570 and 440; the fruitless answer for 730 does not raise the
        // version.
        EXPECT_EQ(versions.count(), 2);
        ASSERT_TRUE(catalog.entry(570));
        EXPECT_EQ(catalog.entry(570)->verdict, offline::OfflineVerdict::WorksOffline);
        EXPECT_EQ(catalog.entry(570)->categories, std::vector<std::string>{"Single-player"});
        EXPECT_EQ(catalog.entry(440)->verdict, offline::OfflineVerdict::OnlineOnly);
        // A game the store would not describe has no entry and is asked again next time.
        EXPECT_FALSE(catalog.entry(730));
    }
    OfflineCatalog restarted(sources());
    // Read before any refresh, so the verdict can't come from a new request.
    EXPECT_EQ(restarted.entry(440)->verdict, offline::OfflineVerdict::OnlineOnly);
    refreshAndWait(restarted, {440, 570, 730});
    // Three requests from the first catalogue and one more for 730, the id that was left without
    // an entry.
    EXPECT_EQ(fixture.queries().size(), 4u);
    EXPECT_EQ(fixture.queries().back(), query(730));
}

TEST_F(OfflineCatalogTest, ARefusedRequestIsAskedAgainAfterAWait) {
    fixture.answer(10, 429, "{}");
    fixture.answer(10, 403, "{}");
    fixture.answer(10, 200, details(10, "Single-player"));
    OfflineCatalog catalog(sources());
    // Completion has to wait for the retries: it comes after the third answer, when neither 429
    // nor 403 has left the id given up.
    refreshAndWait(catalog, {10});
    EXPECT_EQ(fixture.queries(), (std::vector<QString>{query(10), query(10), query(10)}));
    ASSERT_TRUE(catalog.entry(10));
    EXPECT_EQ(catalog.entry(10)->verdict, offline::OfflineVerdict::WorksOffline);
}

TEST_F(OfflineCatalogTest, OfflineSendsNothingWhileTheCacheStillAnswers) {
    fixture.answer(570, 200, details(570, "Single-player"));
    OfflineCatalog catalog(sources());
    refreshAndWait(catalog, {570});
    offline = true;
    bool done = false;
    catalog.refresh({570, 440, 730}, [&done] { done = true; });
    // Checked without running the event loop in between, so offline the completion must be called
    // from inside refresh itself.
    EXPECT_TRUE(done);
    // Longer than the 10 ms spacing and the 30 ms first wait, so a request that was merely delayed
    // would show up in the log.
    QTest::qWait(50);
    EXPECT_EQ(fixture.queries().size(), 1u);
    EXPECT_EQ(catalog.entry(570)->verdict, offline::OfflineVerdict::WorksOffline);
}

TEST_F(OfflineCatalogTest, AMeasuredExceptionWinsOverTheCache) {
    fixture.answer(1174180, 200, details(1174180, "Single-player"));
    OfflineCatalog catalog(sources());
    // The exception gives an entry before anything was fetched, hence the empty categories. After
    // the refresh the categories come from the store, while verdict and note stay those of the
    // exception; "Single-player" alone would give WorksOffline, as for 570.
    ASSERT_TRUE(catalog.entry(1174180));
    EXPECT_EQ(catalog.entry(1174180)->verdict, offline::OfflineVerdict::NeedsFirstSignIn);
    EXPECT_TRUE(catalog.entry(1174180)->categories.empty());
    refreshAndWait(catalog, {1174180});
    EXPECT_EQ(catalog.entry(1174180)->verdict, offline::OfflineVerdict::NeedsFirstSignIn);
    EXPECT_EQ(catalog.entry(1174180)->categories, std::vector<std::string>{"Single-player"});
    EXPECT_EQ(catalog.entry(1174180)->note, offline::knownException(1174180)->note);
}

TEST_F(OfflineCatalogTest, TheStoredListKeepsItsReadableEntries) {
    // The entry for 440 lacks the note that 570 has. It alone is dropped, and the refresh below
    // therefore asks for 440 and not for 570.
    testing::plantPreference(prefs::kOfflineCatalog.name,
                             QStringLiteral(R"([{"appID": 440, "verdict": "onlineOnly", "categories": []},
                                               {"appID": 570, "verdict": "worksOffline", "categories": [],
                                                "note": "n"}])"));
    OfflineCatalog catalog(sources());
    EXPECT_FALSE(catalog.entry(440));
    ASSERT_TRUE(catalog.entry(570));
    refreshAndWait(catalog, {570, 440});
    EXPECT_EQ(fixture.queries(), std::vector<QString>{query(440)});
}

TEST_F(OfflineCatalogTest, OnlyHttpsLeavesTheMachine) {
    OfflineCatalog::Sources plain = sources();
    plain.allowLoopbackHttp = false;
    OfflineCatalog catalog(plain);
    // The fixture's address is plain http, so with the loopback allowance off nothing is sent. The
    // refresh still completes, or this wait would fail.
    refreshAndWait(catalog, {570});
    EXPECT_TRUE(fixture.queries().empty());
    EXPECT_FALSE(catalog.entry(570));
}

TEST_F(OfflineCatalogTest, BadgesShowEachVerdictAndFollowTheVersion) {
    struct Row {
        std::uint32_t appID;
        const char* category;
        const char* symbol;
        const char* label;
        const char* tone;
    };
    // The "Multi-player" row still shows the exception's badge, because 1174180 is a measured
    // exception. "Steam Cloud" yields an entry whose verdict is unknown, which unlike a missing
    // entry still carries a note as help.
    const std::vector<Row> rows{
        {1, "Single-player", "wifi.slash", "Works offline", "green"},
        {2, "Online Co-op", "wifi", "Online only", "secondary"},
        {1174180, "Multi-player", "wifi.exclamationmark", "Needs internet once", "orange"},
        {3, "Steam Cloud", "questionmark.circle", "Offline: unknown", "secondary"},
    };
    OfflineCatalog catalog(sources());
    OfflineBadges badges(catalog, store);
    QSignalSpy versions(&badges, &OfflineBadges::versionChanged);
    std::vector<std::uint32_t> appIDs;
    for (const Row& row : rows) {
        fixture.answer(row.appID, 200, details(row.appID, row.category));
        appIDs.push_back(row.appID);
    }
    refreshAndWait(catalog, appIDs);
    // Four games described, four changes passed on by the badges.
    EXPECT_EQ(versions.count(), static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QVariantMap shown = badges.badge(row.appID);
        EXPECT_EQ(shown.value(QStringLiteral("symbol")).toString(), QString::fromLatin1(row.symbol));
        EXPECT_EQ(shown.value(QStringLiteral("label")).toString(), QString::fromLatin1(row.label));
        EXPECT_EQ(shown.value(QStringLiteral("tone")).toString(), QString::fromLatin1(row.tone));
        EXPECT_EQ(shown.value(QStringLiteral("help")).toString().toStdString(), catalog.entry(row.appID)->note);
    }
    // No entry, or an id that is no id: unknown, without help.
    for (const double appID : {99.0, -1.0, 2.5, 5e9}) {
        // 99 is a valid id without an entry. The others can't be ids: -1 is negative, 2.5 has a
        // fraction and 5e9 exceeds the 32-bit limit of 4294967295.
        const QVariantMap shown = badges.badge(appID);
        EXPECT_EQ(shown.value(QStringLiteral("label")).toString(), QStringLiteral("Offline: unknown"));
        EXPECT_TRUE(shown.value(QStringLiteral("help")).toString().isEmpty());
    }
}

}  // namespace
}  // namespace tolvane::app
