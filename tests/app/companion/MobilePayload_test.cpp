/*
 * Checks the JSON status document written for the companion and the cache that decides when the
 * streaming bridge is probed again. The document tests build a context and a request, have the
 * text written, parse it back and compare members, so they check what a reader of the JSON would
 * see rather than its exact spelling. The cache tests pass in their own probe, which puts its
 * running number into the local address; the address a snapshot returns therefore tells which
 * probe produced it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/companion/MobilePayload.h"
#include "core/json/JsonReader.h"

namespace tolvane::app {
namespace {

// Sets only the four members the tests compare and leaves the rest at their defaults. The name is
// decoded as UTF-8, so the umlaut in "Überspiel" reaches the QString intact.
SteamGame sizedGame(std::uint32_t appID, const char* name, std::uint64_t size, steam::InstallState state) {
    SteamGame made;
    made.appID = appID;
    made.name = QString::fromUtf8(name);
    made.sizeBytes = size;
    made.installState = state;
    return made;
}

// One game with the values expected for it in the document. The expected words are spelled out as
// text instead of being derived from the enums, so a change to a word in the JSON fails here.
struct GameCase {
    SteamGame game;
    const char* installState;
    const char* offline;
    const char* note;
    bool autoOptimized;
};

// The games array is written ahead of the document it goes into; the document still reads as one whole.
TEST(CompanionStatusDocument, CarriesEveryGameWithItsFacts) {
    // Each row carries an edge: quotes that need escaping; a zero size with no offline entry; and
    // the largest 32-bit id with a size of 18'000'000'000'000'000'000, which is above the signed
    // 64-bit maximum of about 9.22e18 and so must be written and read as unsigned.
    const std::vector<GameCase> cases{
        {sizedGame(570, "Lane \"Wars\"", 12'000'000'000ULL, steam::InstallState::Installed), "installed",
         "worksOffline", "Plays offline after the first launch.", true},
        {sizedGame(730, "Counter Arena / Zwei", 0, steam::InstallState::Downloading), "downloading", "unknown", "",
         false},
        {sizedGame(4'294'967'295U, "Überspiel", 18'000'000'000'000'000'000ULL, steam::InstallState::UpdateRequired),
         "updateRequired", "onlineOnly", "Needs the servers.", false},
    };
    std::vector<SteamGame> games;
    for (const GameCase& c : cases) games.push_back(c.game);
    SnapshotContext context;
    context.games = std::make_shared<const std::vector<SteamGame>>(games);
    // The selection is the second game while the running name is that of the first, so the two
    // members cannot be mixed up unnoticed. The quotes in the name also test escaping outside the
    // games array.
    context.selectedAppID = 730;
    context.runningGame = QStringLiteral("Lane \"Wars\"");
    const PayloadFacts facts{.offlineEntry = [](std::uint32_t appID) -> std::optional<offline::OfflineEntry> {
                                 if (appID == 570) {
                                     return offline::OfflineEntry{.appID = appID,
                                                                  .verdict = offline::OfflineVerdict::WorksOffline,
                                                                  .categories = {},
                                                                  .note = "Plays offline after the first launch."};
                                 }
                                 if (appID == 4'294'967'295U) {
                                     return offline::OfflineEntry{.appID = appID,
                                                                  .verdict = offline::OfflineVerdict::OnlineOnly,
                                                                  .categories = {},
                                                                  .note = "Needs the servers."};
                                 }
                                 // Id 730 ends here, which is why its row expects "unknown" and an
                                 // empty note.
                                 return std::nullopt;
                             },
                             .autoOptimized = [](std::uint32_t appID) { return appID == 570; }};
    SnapshotRequest request;
    request.version = "2.4";
    request.macName = "studio-box";
    request.attemptsLeft = 5;
    bridge::StreamingStatus streaming;

    const std::string text =
        companionStatusDocument(context, request, std::nullopt, streaming, facts, std::chrono::system_clock::now());
    const auto document = json::try_parse_json(text);
    ASSERT_TRUE(document) << text;
    EXPECT_EQ(document->get("app")->as_str(), "Tolvane");
    EXPECT_EQ(document->get("version")->as_str(), "2.4");
    EXPECT_EQ(document->get("selectedAppID")->as_u32(), 730u);
    EXPECT_EQ(document->get("runningGame")->as_str(), "Lane \"Wars\"");
    EXPECT_EQ(document->get("pairing")->get("attemptsLeft")->as_i64(), 5);
    EXPECT_EQ(document->get("streaming")->get("ready")->as_bool(), false);
    // No last run or profile was supplied, so looking either up must give null.
    EXPECT_EQ(document->get("lastRun"), nullptr);
    EXPECT_EQ(document->get("profile"), nullptr);
    const json::JsonValue::Array* written = document->get("games")->as_array();
    ASSERT_TRUE(written);
    // Fatal on a mismatch, because the loop below indexes both lists together; it also requires
    // the games to keep their order.
    ASSERT_EQ(written->size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const GameCase& c = cases[index];
        const json::JsonValue& entry = (*written)[index];
        SCOPED_TRACE(c.game.name.toStdString());
        // The lookups below would not notice an additional member, so the count is pinned as well.
        EXPECT_EQ(entry.as_object()->size(), 7u);
        EXPECT_EQ(entry.get("appid")->as_u32(), c.game.appID);
        EXPECT_EQ(entry.get("name")->as_str(), c.game.name.toStdString());
        EXPECT_EQ(entry.get("sizeBytes")->as_u64(), c.game.sizeBytes);
        EXPECT_EQ(entry.get("installState")->as_str(), c.installState);
        EXPECT_EQ(entry.get("offline")->as_str(), c.offline);
        EXPECT_EQ(entry.get("note")->as_str(), c.note);
        EXPECT_EQ(entry.get("autoOptimized")->as_bool(), c.autoOptimized);
    }
}

TEST(CompanionStatusDocument, WithoutGamesTheArrayIsEmptyAndTheRestIsWritten) {
    SnapshotRequest request;
    request.version = "?";
    request.macName = "Mac";
    // Having no games comes in two forms, a null pointer and a pointer to an empty list; both must
    // still yield an empty array.
    for (const GamesSnapshot& games : {GamesSnapshot(), std::make_shared<const std::vector<SteamGame>>()}) {
        SnapshotContext context;
        context.games = games;
        const std::string text = companionStatusDocument(context, request, std::nullopt, bridge::StreamingStatus{}, {},
                                                         std::chrono::system_clock::now());
        const auto document = json::try_parse_json(text);
        ASSERT_TRUE(document) << text;
        ASSERT_TRUE(document->get("games")->as_array());
        EXPECT_TRUE(document->get("games")->as_array()->empty());
        for (const char* member : {"app", "version", "macName", "generatedAt", "pairing", "streaming"}) {
            EXPECT_NE(document->get(member), nullptr) << member;
        }
    }
}

// A probe whose status tells which probe it was (its local address is the count).
struct CountingProbe {
    // An atomic member makes the struct non-copyable, so the cache is given a lambda that refers
    // to it.
    std::atomic<int> probes = 0;
    std::pair<bridge::StreamingStatus, std::optional<LastRun>> operator()() {
        bridge::StreamingStatus status;
        status.localAddress = std::to_string(++probes);
        return {status, std::nullopt};
    }
};

TEST(BridgeProbeCacheAges, RequestsWithinTheLifetimeShareOneProbe) {
    CountingProbe counting;
    std::chrono::steady_clock::time_point now{std::chrono::hours(5)};
    // The clock is read by reference, so advancing the local variable ages the cached values
    // without sleeping.
    BridgeProbeCache cache([&counting] { return counting(); }, std::chrono::milliseconds(3000), [&now] { return now; });
    EXPECT_EQ(cache.snapshot().first.localAddress, "1");
    // At 2999 ms the first probe still answers; one more millisecond reaches 3000 and triggers the
    // second, so the lifetime excludes its upper end.
    now += std::chrono::milliseconds(2999);
    EXPECT_EQ(cache.snapshot().first.localAddress, "1");
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(cache.snapshot().first.localAddress, "2") << "three seconds after the probe: probed again";
    EXPECT_EQ(counting.probes, 2);
}

// Requests that find the values old at the same time each probe, none waiting for another; whichever stores last is
// what the next requests get.
TEST(BridgeProbeCacheAges, RequestsMissingTogetherBothProbeAndTheLaterStoreWins) {
    std::atomic<int> probes = 0;
    std::atomic<int> released = 0;
    std::atomic<int> answered = 0;
    BridgeProbeCache cache([&] {
        // The number is taken on entry, then the probe spins until that number is released. With
        // released at 1, probe 1 returns and probe 2 stays held.
        const int number = ++probes;
        while (released < number) std::this_thread::yield();
        bridge::StreamingStatus status;
        status.localAddress = std::to_string(number);
        return std::make_pair(status, std::optional<LastRun>());
    });
    // Sized before the threads start, so the references they hold stay valid, and each thread
    // writes only its own element.
    std::vector<std::string> seen(2);
    std::vector<std::thread> requests;
    for (std::string& address : seen) {
        requests.emplace_back([&cache, &address, &answered] {
            address = *cache.snapshot().first.localAddress;
            // Counted after the snapshot has returned, so the main thread can wait for a finished
            // request.
            ++answered;
        });
    }
    // Both are inside their probe at once; a cache that made one wait for the other never gets here (bounded so a
    // fault fails rather than hangs).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (probes < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Not fatal, since leaving the test here would destroy threads that are still joinable and end
    // the process.
    EXPECT_EQ(probes, 2) << "the second request probed too";

    released = 1;
    while (answered < 1) std::this_thread::yield();
    EXPECT_EQ(cache.snapshot().first.localAddress, "1") << "the first store, fresh";
    released = 2;
    // Joining first ensures the second request has finished before the cache is read again.
    for (std::thread& request : requests) request.join();
    EXPECT_EQ(cache.snapshot().first.localAddress, "2") << "the later store replaced it";
    EXPECT_EQ(probes, 2);
    // Scheduling decides which thread gets which number, so the answers are compared in sorted
    // order.
    std::ranges::sort(seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"})) << "each request answered with its own probe";
}

}  // namespace
}  // namespace tolvane::app
