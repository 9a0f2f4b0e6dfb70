#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <memory>

#include "app/settings/Defaults.h"
#include "app/shell/startup/StartupRoutine.h"
#include "app/shell/startup/StudioStartup.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::startup {
namespace {

namespace fs = std::filesystem;
using optimize::testing::eventually;
using optimize::testing::ScriptedRuntime;

const model::GameProfile kMeasuredProfile{8, 8192, 60, "2560x1440", "FSR 2 Quality", "High", {}};
const char* const kOptimizerKeys[] = {"tolvane.lastProfile", "tolvane.fillScreen", "tolvane.selectedGameAppID"};

SteamGame installedGame(std::uint32_t appID, const char* name) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installDir = QString::fromUtf8(name);
    game.installState = steam::InstallState::Installed;
    game.sourceEngine = QStringLiteral("CrossOver");
    return game;
}

// The start-up's services over a real store and its optimizer; only the Windows runtime under the optimizer
// and the machine scan are scripted.
class StudioStartupWiring : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : kOptimizerKeys) Defaults::remove(QString::fromLatin1(key));
        runtime->gameList = {installedGame(70, "Half-Life"), installedGame(730, "Counter-Strike 2")};
        runtime->benchmarkOutcome.second = kMeasuredProfile;
    }
    void TearDown() override {
        for (const char* key : kOptimizerKeys) Defaults::remove(QString::fromLatin1(key));
    }

    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [folder = support.path() / "Tolvane"] { return folder; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [folder = support.path()] { return folder / "bottle/cxbottle.conf"; };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices::system(); };
        result.hudSettings = &hud;
        return result;
    }

    tolvane::testing::TempDir support;
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    optimize::HUDSettings hud{[this] { return support.path() / "hud/cxbottle.conf"; }};
};

// The automatic launch reloads the optimizer's games, waits while the benchmark measures and then launches
// the optimizer's selected game with the profile the benchmark derived, without extra arguments.
TEST_F(StudioStartupWiring, AutomaticLaunchDrivesTheStoresOptimizer) {
    TolvaneStore store(sources());
    const optimize::OptimizerModel& optimizer = *store.optimizer();
    bool finished = false;
    StartupRoutine routine(studioStartupServices(store));
    QObject::connect(&routine, &StartupRoutine::finished, [&finished] { finished = true; });

    runtime->close();  // the benchmark measures until the test opens the runtime
    AutomationSettings settings;
    settings.autoLaunch = true;
    routine.run(settings, false);
    ASSERT_TRUE(eventually([&] { return runtime->benchmarkRuns == 1; }));
    EXPECT_EQ(optimizer.games().size(), 2u) << "the games were reloaded before the benchmark started";
    ASSERT_TRUE(optimizer.selectedGame());
    EXPECT_EQ(optimizer.selectedGame()->appID, 70u);
    EXPECT_TRUE(optimizer.state().isMeasuring());
    optimize::testing::settle();
    EXPECT_TRUE(runtime->launches.empty()) << "nothing launches while the benchmark measures";
    EXPECT_FALSE(finished);

    runtime->open();
    ASSERT_TRUE(eventually([&] { return !runtime->launches.empty(); }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(runtime->launches.front().appID, 70u);
    EXPECT_TRUE(runtime->launches.front().extraArgs.empty());
    EXPECT_EQ(optimizer.profile(), kMeasuredProfile);
    EXPECT_FALSE(store.showTutorial()) << "the automatic launch skips the tour";
    store.flushWrites();
}

}  // namespace
}  // namespace tolvane::app::startup
