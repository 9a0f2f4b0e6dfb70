#include "app/crossover/SteamStart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "app/crossover/Bottles.h"
#include "app/settings/Defaults.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/VirtualLaunchWorld.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

using testing::VirtualLaunchWorld;

// Runs the GUI thread's events until `done` holds or `milliseconds` have passed; whether it holds.
template <typename Predicate>
bool processEventsUntil(Predicate done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(SteamStart, OpenSteamSyncsFirstThenStartsSteamQuietly) {
    VirtualLaunchWorld world;
    std::vector<std::string> order;
    auto services = world.services();
    services.preStartSync = [&] { order.push_back("sync:" + std::to_string(world.started.size())); };
    CrossOverEngine::openSteam(services);
    ASSERT_EQ(world.started.size(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"sync:0"});
    const auto& request = world.started[0].request;
    EXPECT_EQ(request.program, "/bin/sh");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe", "-silent"}));
    EXPECT_EQ(request.environment, (CrossOverEngine::Environment{{"CX_BOTTLE", "Steam"}}));
    EXPECT_EQ(request.outputDescriptor, -1);
}

TEST(SteamStart, ActionStartsSteamWithItsAddressThenBringsSteamForward) {
    VirtualLaunchWorld world;
    bool synced = false;
    auto services = world.services();
    services.preStartSync = [&] { synced = true; };
    CrossOverEngine::openSteamAction(steam::SteamAction::store(4242), services);
    ASSERT_EQ(world.started.size(), 1u);
    EXPECT_EQ(world.started[0].request.arguments,
              (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe",
                                        steam::SteamAction::store(4242).uri()}));
    EXPECT_FALSE(synced);
    EXPECT_TRUE(world.broughtForward.empty());  // not before 0.9 s
    ASSERT_TRUE(processEventsUntil([&] { return !world.broughtForward.empty(); }, 3000));
    EXPECT_EQ(world.broughtForward[0].second, (std::vector<std::string>{"Steam", "CrossOver", "wine"}));
}

TEST(SteamStart, ActionWithoutWineDoesNothing) {
    VirtualLaunchWorld world;
    world.wine = "/nonexistent/wine";
    CrossOverEngine::openSteamAction(steam::SteamAction::libraryHome(), world.services());
    processEventsUntil([] { return false; }, 1200);
    EXPECT_TRUE(world.started.empty());
    EXPECT_TRUE(world.broughtForward.empty());
}

TEST(SteamStart, PreStartSyncWritesTheSavedHudChoiceWithLoggingOn) {
    testing::BottleTree bottles;
    const auto bottle = bottles.addSteamBottle("Steam");
    Defaults::setFlag("tolvane.hudVisible", true);
    Defaults::setFlag("tolvane.hudCompact", false);
    CrossOverEngine::preStartSync();
    const std::string config = tolvane::testing::readFile(bottle / "cxbottle.conf");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", config), "1");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", config), "1");
    EXPECT_TRUE(std::filesystem::exists(bottle / "cxbottle.conf.tolvane-backup"));

    Defaults::remove("tolvane.hudVisible");
    Defaults::remove("tolvane.hudCompact");
    EXPECT_FALSE(CrossOverEngine::hudVisible());
    EXPECT_TRUE(CrossOverEngine::hudCompact());
    CrossOverEngine::preStartSync();
    const std::string hidden = tolvane::testing::readFile(bottle / "cxbottle.conf");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", hidden), "0");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", hidden), "1");
}

TEST(SteamStart, PreStartSyncLeavesABottleWithoutConfigurationAlone) {
    testing::BottleTree bottles;
    const auto bottle = bottles.addBottle("Steam", false, "Program Files (x86)/Steam/steam.exe");
    CrossOverEngine::preStartSync();
    EXPECT_FALSE(std::filesystem::exists(bottle / "cxbottle.conf"));
}

TEST(SteamStart, ForcedOfflineModeCountsAsOffline) {
    Defaults::setFlag("tolvane.forceOfflineMode", true);
    EXPECT_TRUE(CrossOverEngine::isOffline());
    Defaults::remove("tolvane.forceOfflineMode");
}

}  // namespace
}  // namespace tolvane::app
