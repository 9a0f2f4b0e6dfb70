/*
 * Checks a cache that turns a snapshot of games into text and hands the same text out again until
 * it is too old or another snapshot comes. The fixture's writer numbers its texts and its clock is
 * moved by hand, so a test can tell from the text alone whether a write took place. The last two
 * tests use threads to check that simultaneous requests share one write and that an aged text is
 * still served during its rewrite.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/companion/WrittenGamesCache.h"

namespace tolvane::app {
namespace {

using namespace std::chrono_literals;

// Two calls with the same ids give equal lists behind different pointers, which is what the
// new-snapshot test needs to tell identity from equality.
GamesSnapshot snapshotOf(std::vector<std::uint32_t> ids) {
    std::vector<SteamGame> games;
    for (std::uint32_t id : ids) {
        SteamGame game;
        game.appID = id;
        games.push_back(game);
    }
    return std::make_shared<const std::vector<SteamGame>>(std::move(games));
}

// Writes the ids with a running count, so each text tells which write made it.
class WrittenGamesCacheTest : public ::testing::Test {
protected:
    // The lambdas use writes and now, which are initialised after the cache, so neither may run
    // until the fixture is fully built.
    WrittenGamesCache cache{[this](const std::vector<SteamGame>& games) {
                                std::string text = std::to_string(++writes) + ":";
                                for (const SteamGame& game : games) text += std::to_string(game.appID) + ",";
                                return text;
                            },
                            3000ms, [this] { return now; }};
    int writes = 0;
    std::chrono::steady_clock::time_point now{std::chrono::hours(100)};
};

TEST_F(WrittenGamesCacheTest, TheSameSnapshotIsWrittenOnceWithinTheLifetime) {
    const GamesSnapshot games = snapshotOf({570, 730});
    const auto first = cache.written(games);
    EXPECT_EQ(first, "1:570,730,");
    now += 2999ms;
    // Comparing the data pointers, not the characters, shows that both byte arrays share one
    // buffer.
    EXPECT_EQ(cache.written(games).constData(), first.constData()) << "the same text, not written again";
    // The age is now 2999 + 1 = 3000 ms, exactly the lifetime, and that already counts as expired.
    now += 1ms;
    EXPECT_EQ(cache.written(games), "2:570,730,") << "three seconds old: written again";
    EXPECT_EQ(first, "1:570,730,") << "a text a request still sends is never changed";
}

TEST_F(WrittenGamesCacheTest, ANewSnapshotIsWrittenAtOnce) {
    const GamesSnapshot before = snapshotOf({570});
    EXPECT_EQ(cache.written(before), "1:570,");
    const GamesSnapshot after = snapshotOf({570});
    EXPECT_EQ(cache.written(after), "2:570,") << "another list, even an equal one, is written again";
    EXPECT_EQ(cache.written(nullptr), "3:") << "no snapshot: no games";
    // The count stays at 3, so the text for a null snapshot is kept and reused like any other.
    EXPECT_EQ(cache.written(nullptr), "3:");
}

// Requests arriving while the list is written wait for that text rather than each writing their own.
TEST(WrittenGamesCacheShared, ConcurrentRequestsShareOneWrite) {
    std::atomic<int> writes = 0;
    WrittenGamesCache cache([&writes](const std::vector<SteamGame>& games) {
        ++writes;
        // The sleep keeps the first write going long enough for the other threads to arrive during
        // it.
        std::this_thread::sleep_for(50ms);
        return std::to_string(games.size());
    });
    const GamesSnapshot games = snapshotOf({570, 730, 440});
    // The vector gets its full size before the threads start, so the references they hold stay
    // valid and each thread fills an element of its own.
    std::vector<QByteArray> texts(8);
    std::vector<std::thread> requests;
    for (auto& text : texts) requests.emplace_back([&cache, &games, &text] { text = cache.written(games); });
    for (std::thread& request : requests) request.join();
    EXPECT_EQ(writes, 1);
    for (const QByteArray& text : texts) {
        EXPECT_EQ(text, "3");
        EXPECT_EQ(text.constData(), texts.front().constData()) << "one text, shared";
    }
}

// While aged games are written again, requests for the same snapshot get the text being replaced at once.
TEST(WrittenGamesCacheShared, AgedGamesServeWhileTheyAreWrittenAgain) {
    // The gate guards both open and now. Waiting on the condition releases it, so the clock can
    // still be read while the writer is held up.
    std::mutex gate;
    std::condition_variable opened;
    bool open = true;
    std::atomic<int> writes = 0;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    WrittenGamesCache cache(
        [&](const std::vector<SteamGame>&) {
            const int number = ++writes;
            std::unique_lock wait(gate);
            opened.wait(wait, [&open] { return open; });
            return std::to_string(number);
        },
        3000ms,
        [&now, &gate] {
            std::lock_guard read(gate);
            return now;
        });
    const GamesSnapshot games = snapshotOf({570});
    EXPECT_EQ(cache.written(games), "1");
    {
        std::lock_guard later(gate);
        // Four seconds exceed the 3000 ms lifetime, and closing the gate under the same lock makes
        // the coming rewrite block inside the writer.
        now += 4s;
        open = false;
    }
    QByteArray rewritten;
    std::thread writing([&] { rewritten = cache.written(games); });
    while (writes == 1) std::this_thread::yield();
    // The writer is known to be blocked here, with writes at 2. A cache that made this call wait
    // for it would hang the test, since the gate opens only afterwards.
    EXPECT_EQ(cache.written(games), "1") << "answered while the games are written again";
    {
        std::lock_guard opening(gate);
        open = true;
        opened.notify_all();
    }
    writing.join();
    EXPECT_EQ(rewritten, "2");
    EXPECT_EQ(cache.written(games), "2");
}

}  // namespace
}  // namespace tolvane::app
