/*
 * Drives CrashReloadLimit with a hand-set clock, so a minute of crashes is tested without waiting.
 * Each takeReload call stands for one crash and answers whether the page may reload.
 */
#include "app/webgames/CrashReloadLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::webgames {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// A clock that stands wherever the test puts it.
struct StoppedClock {
    steady_clock::time_point now{};
    // The returned function captures this object, so the StoppedClock must outlive the limit that
    // uses it; the tests declare it first.
    CrashReloadLimit::Clock clock() {
        return [this] { return now; };
    }
};

struct Crash {
    int atSecond;
    bool reloads;
};

TEST(CrashReloadLimit, ReloadsThreeTimesAMinuteThenNoMoreUntilReset) {
    // In the third case the crash at 60 s reloads because the reload at 0 s is then exactly a
    // minute old and no longer counts. In the last, 59 s is still too early.
    const std::vector<std::pair<std::string, std::vector<Crash>>> cases = {
        {"three quick crashes reload, the fourth does not", {{0, true}, {1, true}, {2, true}, {3, false}}},
        {"once refused, later crashes stay refused", {{0, true}, {1, true}, {2, true}, {3, false}, {300, false}}},
        {"crashes spread beyond a minute keep reloading",
         {{0, true}, {30, true}, {59, true}, {60, true}, {90, true}, {119, true}, {120, true}}},
        {"the minute is counted from the oldest reload in it", {{0, true}, {10, true}, {20, true}, {59, false}}},
    };
    for (const auto& [name, crashes] : cases) {
        StoppedClock time;
        CrashReloadLimit limit(time.clock());
        for (const Crash& crash : crashes) {
            time.now = steady_clock::time_point{} + seconds(crash.atSecond);
            EXPECT_EQ(limit.takeReload(), crash.reloads) << name << " at " << crash.atSecond << " s";
        }
    }
}

// Time stands still here, so only reset can explain the new allowance.
TEST(CrashReloadLimit, TheUsersReloadAllowsThreeMore) {
    StoppedClock time;
    CrashReloadLimit limit(time.clock());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.takeReload());
    EXPECT_FALSE(limit.takeReload());
    limit.reset();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.takeReload()) << i;
    EXPECT_FALSE(limit.takeReload());
}

}  // namespace
}  // namespace tolvane::app::webgames
