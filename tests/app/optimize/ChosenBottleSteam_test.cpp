#include "app/crossover/steam/ChosenBottleSteam.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/optimize/CrossOverRuntime.h"
#include "app/optimize/OptimizerModel.h"
#include "app/settings/Defaults.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/app/optimize/ScriptedRuntime.h"

extern char** environ;

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;
using testing::BottleFixture;

// The fixture's bottle is the chosen CrossOver bottle for the test.
class ChosenBottleSteam : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::write(prefs::kCrossOverBottlesRoot,
                        QString::fromStdString(fixture.path("bottle").parent_path().string()));
        Defaults::remove(prefs::kSelectedCrossOverBottle);
    }
    void TearDown() override { Defaults::remove(prefs::kCrossOverBottlesRoot); }

    BottleFixture fixture;
};

TEST_F(ChosenBottleSteam, ReadsTheChosenBottle) {
    std::vector<std::uint32_t> ids;
    for (const SteamGame& game : CrossOverEngine::games()) ids.push_back(game.appID);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{292030, 1174180, 500}));
    EXPECT_EQ(CrossOverEngine::signedInSteamAccount()->accountName, "bravo");
    EXPECT_EQ(CrossOverEngine::steamCloudStates({1174180}), (std::map<std::uint32_t, bool>{{1174180, false}}));
    EXPECT_EQ(CrossOverEngine::steamPlayerLevel(), 30);
    EXPECT_EQ(CrossOverEngine::steamAchievementProgress().at(1174180).unlockedCount, 3);
    EXPECT_FALSE(CrossOverEngine::isAnyKnownGameRunning({}));
}

TEST_F(ChosenBottleSteam, TheOptimizersRuntimeWorksInTheChosenBottle) {
    const std::shared_ptr<OptimizerRuntime> runtime = crossOverRuntime();
    const std::optional<SettingsTarget> target = runtime->target(1174180);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->settingsURL, fixture.path("bottle") /
                                       "drive_c/users/crossover/Documents/Rockstar Games/"
                                       "Red Dead Redemption 2/Settings/system.xml");
    EXPECT_TRUE(runtime->steamExecutableExists());
    EXPECT_EQ(runtime->games().size(), 3u);
    EXPECT_FALSE(runtime->isGameRunning(*target));
    // A stop moves the launch generation on, so a settings step under way knows its launch is over.
    const std::uint64_t before = runtime->launchGeneration();
    CrossOverEngine::stopGame(std::nullopt, {});
    EXPECT_GT(runtime->launchGeneration(), before);
    fs::remove(fixture.root(0) / "steam.exe");
    EXPECT_FALSE(runtime->steamExecutableExists());
}

// The optimizer over the real launch worker: without CrossOver's Wine the launch fails at once, and the failure
// reaches the optimizer through its phase handler.
TEST_F(ChosenBottleSteam, AFailedLaunchEndsTheOptimizersLaunch) {
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((fixture.dir() / "no-crossover").string()));
    SteamLibrary library;
    OptimizerModel model(crossOverRuntime(), library);
    model.syncGames(CrossOverEngine::games());
    ASSERT_FALSE(model.prepareAndLaunch(std::nullopt, false));
    EXPECT_TRUE(testing::eventually([&] { return !model.launching(); }));
    const auto* failed = std::get_if<catalogue::LaunchPhase::Failed>(&model.launchPhase().stage);
    EXPECT_EQ(failed ? failed->message : "no failure", "CrossOver's Wine executable was not found.");
    EXPECT_EQ(model.message(), "CrossOver's Wine executable was not found.");
    Defaults::remove(prefs::kCrossOverRoot);
}

// A process named steam.exe (as Wine shows Steam) runs in the bottle: loginusers.vdf is left byte for byte, date
// included. A steam.exe of no bottle does not hold the write back.
TEST_F(ChosenBottleSteam, OfflineRewriteWaitsWhileASteamProcessRuns) {
    const fs::path loginUsers = bottlesteam::loginUsersFile(fixture.root(0));
    const std::string before = tolvane::testing::readFile(loginUsers);
    const fs::file_time_type beforeTime = fs::last_write_time(loginUsers);

    // Started straight under the name (no shell in between, whose command line would name steam.exe too and
    // then change under the exec), so it is listed the same way from the first look to the last.
    pid_t stranger = 0;
    const char* argv[] = {"steam.exe", "60", nullptr};
    ASSERT_EQ(posix_spawn(&stranger, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(CrossOverEngine::isSteamRunning()) << "not a process of the bottle";
    ::kill(stranger, SIGTERM);
    ::waitpid(stranger, nullptr, 0);

    // Our Wine processes in the bottle carry its name and the home whose bottles folder holds it.
    const std::string bottleVariable = "CX_BOTTLE=" + CrossOverEngine::discoverBottleName();
    const std::string homeVariable = "HOME=" + CrossOverEngine::realUserHome().string();
    const char* bottleEnvironment[] = {bottleVariable.c_str(), homeVariable.c_str(), "PATH=/usr/bin:/bin", nullptr};
    pid_t steam = 0;
    ASSERT_EQ(posix_spawn(&steam, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv),
                          const_cast<char**>(bottleEnvironment)),
              0);
    EXPECT_TRUE(testing::eventually([] { return CrossOverEngine::isSteamRunning(); }));
    EXPECT_FALSE(CrossOverEngine::syncSteamOfflineModeIfNeeded(true));
    EXPECT_EQ(tolvane::testing::readFile(loginUsers), before);
    EXPECT_EQ(fs::last_write_time(loginUsers), beforeTime);

    ::kill(steam, SIGTERM);
    int status = 0;
    ::waitpid(steam, &status, 0);
    // Written once Steam is gone. Tests running beside this one start steam.exe processes of their own for up to
    // two minutes, and any of them holds the write back as a real Steam would, so the wait is generous; it ends as
    // soon as the write happens.
    const auto retryUntil = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    bool written = false;
    while (!(written = CrossOverEngine::syncSteamOfflineModeIfNeeded(true)) &&
           std::chrono::steady_clock::now() < retryUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(CrossOverEngine::signedInSteamAccount()->wantsOfflineMode);
}

}  // namespace
}  // namespace tolvane::app::optimize
