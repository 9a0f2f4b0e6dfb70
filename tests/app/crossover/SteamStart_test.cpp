/*
 * Tests starting Steam, opening one of its addresses, and the sync that prepares a bottle before
 * Steam starts. The start tests use a virtual world that records the requested programs and the
 * windows brought forward, so no Wine is run. Bringing Steam forward happens later, from the Qt
 * event loop, which is why these tests keep processing events before they look at the result. The
 * sync tests work on real files in a temporary bottle tree with saved preferences, and the offline
 * one also runs a real process under Steam's name.
 */
#include "app/crossover/SteamStart.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <thread>

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/ProcessTable.h"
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
    // The time limit is checked between rounds of event processing. The condition is evaluated
    // once more on return, so one that came true in the last round still counts.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(SteamStart, OpenSteamSyncsFirstThenStartsSteamQuietly) {
    VirtualLaunchWorld world;
    std::vector<std::string> order;
    auto services = world.services();
    // Records how many programs had been started when the sync ran: "sync:0" proves that it came
    // before Steam's start, where a plain flag would show merely that it ran.
    services.preStartSync = [&] { order.push_back("sync:" + std::to_string(world.started.size())); };
    CrossOverEngine::openSteam(services);
    ASSERT_EQ(world.started.size(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"sync:0"});
    const auto& request = world.started[0].request;
    EXPECT_EQ(request.program, "/bin/sh");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe", "-silent"}));
    EXPECT_EQ(request.environment, (CrossOverEngine::Environment{{"CX_BOTTLE", "Steam"}}));
    // No output file is attached to this start.
    EXPECT_EQ(request.outputDescriptor, -1);
}

TEST(SteamStart, ActionStartsSteamWithItsAddressThenBringsSteamForward) {
    VirtualLaunchWorld world;
    bool synced = false;
    auto services = world.services();
    services.preStartSync = [&] { synced = true; };
    EXPECT_TRUE(CrossOverEngine::openSteamAction(steam::SteamAction::store(4242), services));
    ASSERT_EQ(world.started.size(), 1u);
    EXPECT_EQ(world.started[0].request.arguments, (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe",
                                                                            steam::SteamAction::store(4242).uri()}));
    // Opening an address goes straight to Steam; the sync belongs to openSteam.
    EXPECT_FALSE(synced);
    EXPECT_TRUE(world.broughtForward.empty());  // not before 0.9 s
    ASSERT_TRUE(processEventsUntil([&] { return !world.broughtForward.empty(); }, 3000));
    EXPECT_EQ(world.broughtForward[0].second, (std::vector<std::string>{"Steam", "CrossOver", "wine"}));
}

TEST(SteamStart, ActionWhoseStartFailsStillBringsSteamForward) {
    VirtualLaunchWorld world;
    // The start is attempted and fails, so the action returns false, yet Steam is still brought
    // forward after the delay. Missing Wine, tested next, stops the action before that.
    world.failStartsWith = "Resource temporarily unavailable";
    EXPECT_FALSE(CrossOverEngine::openSteamAction(steam::SteamAction::install(4242), world.services()));
    EXPECT_TRUE(world.broughtForward.empty());
    ASSERT_TRUE(processEventsUntil([&] { return !world.broughtForward.empty(); }, 3000));
    EXPECT_EQ(world.broughtForward[0].second, (std::vector<std::string>{"Steam", "CrossOver", "wine"}));
}

TEST(SteamStart, ActionWithoutWineDoesNothing) {
    VirtualLaunchWorld world;
    world.wine = "/nonexistent/wine";
    EXPECT_FALSE(CrossOverEngine::openSteamAction(steam::SteamAction::libraryHome(), world.services()));
    // The condition never holds, so this waits the full 1.2 s, past the 0.9 s after which Steam
    // would be brought forward. Checking sooner would pass even if that were still pending.
    processEventsUntil([] { return false; }, 1200);
    EXPECT_TRUE(world.started.empty());
    EXPECT_TRUE(world.broughtForward.empty());
}

TEST(SteamStart, PreStartSyncWritesTheSavedHUDChoiceWithLoggingOn) {
    testing::BottleTree bottles;
    const auto bottle = bottles.addSteamBottle("Steam");
    Defaults::write(prefs::kHUDVisible, true);
    Defaults::write(prefs::kHUDCompact, false);
    CrossOverEngine::preStartSync();
    const std::string config = tolvane::testing::readFile(bottle / "cxbottle.conf");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", config), "1");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", config), "1");
    EXPECT_TRUE(std::filesystem::exists(bottle / "cxbottle.conf.tolvane-backup"));

    // With nothing saved the HUD counts as hidden and compact. The second sync therefore has to
    // turn the 1 written above into 0, while logging stays on whatever the HUD's visibility.
    Defaults::remove(prefs::kHUDVisible);
    Defaults::remove(prefs::kHUDCompact);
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
    // The bottle has a Steam program but no configuration file, and the sync must not create one.
    EXPECT_FALSE(std::filesystem::exists(bottle / "cxbottle.conf"));
}

TEST(SteamStart, PreStartSyncPutsSteamInOfflineModeWhenWeAreOfflineAndTheBottlesSteamIsNotRunning) {
    testing::BottleTree bottles;
    // The check for a running Steam looks at real processes, so a name unique to this run keeps it
    // from matching another run's Steam.
    const std::string name = "Steam-" + std::to_string(::getpid());
    bottles.addSteamBottle(name);
    testing::BottleTree::choose(name);
    const auto loginUsers = bottles.write(name + "/drive_c/Program Files (x86)/Steam/config/loginusers.vdf",
                                          "\"users\"\n{\n\t\"76561198000000012\"\n\t{\n"
                                          "\t\t\"AccountName\"\t\t\"bravo\"\n\t\t\"PersonaName\"\t\t\"Bravo\"\n"
                                          "\t\t\"MostRecent\"\t\t\"1\"\n\t\t\"WantsOfflineMode\"\t\t\"0\"\n\t}\n}\n");
    const std::string before = tolvane::testing::readFile(loginUsers);
    // Forces the offline state through the preference, so the result does not depend on the
    // machine's network.
    Defaults::write(prefs::kForceOfflineMode, true);
    EXPECT_TRUE(CrossOverEngine::isOffline());

    // The bottle's Steam would write its own copy back at exit: nothing is written while it runs.
    const auto steam = platform::ChildProcesses::shared().spawn(
        {"/bin/bash", {"-c", "exec -a 'C:\\Steam\\steam.exe' sleep 30"}, {{"CX_BOTTLE", name}}, -1});
    ASSERT_TRUE(steam.started());
    // The child is bash until exec gives it Steam's name, and a sync before that would find no
    // Steam and write the file. Waits up to 250 times 20 ms, or 5 s.
    for (int i = 0; i < 250 && !CrossOverEngine::isSteamRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CrossOverEngine::preStartSync();
    EXPECT_EQ(tolvane::testing::readFile(loginUsers), before);
    platform::sendTermination(steam.pid);
    // Waits until the process is gone, because the next sync must no longer find Steam running.
    platform::ChildProcesses::shared().waitForExit(steam.pid, std::chrono::seconds(5));

    CrossOverEngine::preStartSync();
    // Removed before the check so that the forced offline state does not carry over into later
    // tests in the same process.
    Defaults::remove(prefs::kForceOfflineMode);
    const std::string text = tolvane::testing::readFile(loginUsers);
    // The value has gone from 0 to 1 with the two tabs between key and value kept.
    EXPECT_NE(text.find("\"WantsOfflineMode\"\t\t\"1\""), std::string::npos) << text;
}

}  // namespace
}  // namespace tolvane::app
