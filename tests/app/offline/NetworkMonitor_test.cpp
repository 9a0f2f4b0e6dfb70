#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <mutex>
#include <vector>

#include "app/offline/NetworkMonitor.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"
#include "tests/app/support/IpCommand.h"

namespace tolvane::app {
namespace {

using testing::runIp;

// The Steam alignments the monitor handed to the pool, in order.
struct SteamJobs {
    std::mutex lock;
    std::vector<bool> offline;

    std::function<void(bool)> recorder() {
        return [this](bool isOffline) {
            std::lock_guard guard(lock);
            offline.push_back(isOffline);
        };
    }
    std::vector<bool> taken() {
        backgroundPool().waitForDone();
        std::lock_guard guard(lock);
        return std::exchange(offline, {});
    }
};

class NetworkMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { Defaults::remove(prefs::kForceOfflineMode); }

    NetworkMonitor::Sources sources(bool reachable) {
        return {
            .routeReachable = [reachable] { return reachable; }, .alignSteam = jobs.recorder(), .watchRoutes = false};
    }

    SteamJobs jobs;
};

TEST_F(NetworkMonitorTest, TheFirstReadingAndTheStoredSwitchDecideAtCreation) {
    EXPECT_TRUE(NetworkMonitor(sources(true)).isOnline());
    EXPECT_FALSE(NetworkMonitor(sources(false)).isOnline());
    Defaults::write(prefs::kForceOfflineMode, true);
    NetworkMonitor forced(sources(true));
    EXPECT_TRUE(forced.forceOfflineMode());
    EXPECT_FALSE(forced.isOnline());
    forced.pathUpdated(true);
    EXPECT_FALSE(forced.isOnline());
}

TEST_F(NetworkMonitorTest, EveryWriteOfTheSwitchStoresItAndAlignsSteamOnce) {
    struct Step {
        bool path;
        bool forced;
        bool online;
        bool steamOffline;
    };
    const std::vector<Step> steps{
        {true, true, false, true},    // on: offline at once
        {true, true, false, true},    // the same value again: stored and aligned again
        {true, false, true, false},   // off with a network: online at once
        {false, false, false, true},  // off without a network: Steam is told offline all the same
    };
    NetworkMonitor monitor(sources(true));
    QSignalSpy onlineChanges(&monitor, &NetworkMonitor::isOnlineChanged);
    for (const Step& step : steps) {
        monitor.pathUpdated(step.path);
        Defaults::remove(prefs::kForceOfflineMode);
        monitor.setForceOfflineMode(step.forced);
        EXPECT_EQ(monitor.isOnline(), step.online);
        EXPECT_EQ(Defaults::storedFlag(prefs::kForceOfflineMode), step.forced);
        EXPECT_EQ(jobs.taken(), std::vector<bool>{step.steamOffline});
    }
    // Offline (switch on), online (switch off), offline (path lost): three real changes.
    EXPECT_EQ(onlineChanges.count(), 3);
}

TEST_F(NetworkMonitorTest, PathUpdatesPublishOnlyChanges) {
    NetworkMonitor monitor(sources(true));
    QSignalSpy onlineChanges(&monitor, &NetworkMonitor::isOnlineChanged);
    for (const bool reachable : {true, true, false, false, false, true}) monitor.pathUpdated(reachable);
    EXPECT_EQ(onlineChanges.count(), 2);
    EXPECT_TRUE(monitor.isOnline());
    EXPECT_TRUE(jobs.taken().empty());
}

// Runs inside a network namespace of its own (CTest starts it under `unshare -n`), where it may change routes.
TEST(NetnsRouteTest, ADefaultRouteComesAndGoesWithinASecond) {
    ASSERT_TRUE(runIp({"link", "set", "lo", "up"}));
    runIp({"route", "del", "default"});
    NetworkMonitor monitor(NetworkMonitor::Sources::system());
    EXPECT_FALSE(monitor.isOnline());
    ASSERT_TRUE(runIp({"route", "add", "default", "dev", "lo"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.isOnline(); }, 1000));
    ASSERT_TRUE(runIp({"route", "del", "default"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !monitor.isOnline(); }, 1000));
}

}  // namespace
}  // namespace tolvane::app
