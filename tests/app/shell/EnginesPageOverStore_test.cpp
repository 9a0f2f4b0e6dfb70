#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "app/crossover/Bottles.h"
#include "app/settings/Defaults.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// The engines page as the shell builds it over the store, on a fake CrossOver tree: CrossOver's root and its
// bottles folder both point into a temporary folder, and the store reads the bottle, its configuration and Steam
// the way the application does. The page's bottle picker chooses through the store, which switches and rescans.
class EnginesPageOverStoreTest : public ::testing::Test {
protected:
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QString::fromStdString(CrossOverEngine::discoverBottleName()); };
        result.bottleConfig = [] { return CrossOverEngine::bottleConfigURL(); };
        result.steamExecutable = [] { return CrossOverEngine::steamExecutable(); };
        result.crossOverInstalled = [this] { return crossOverInstalled && fs::exists(crossOver.launcher()); };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices{}; };
        result.hudSettings = &hud;
        return result;
    }

    testing::NoStoredProfile noStoredProfile;
    tolvane::testing::TempDir folder;
    testing::FakeCrossOver crossOver;
    testing::BottleTree bottles;
    bool crossOverInstalled = true;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    HUDSettings hud{[] { return CrossOverEngine::bottleConfigURL(); }};
};

TEST_F(EnginesPageOverStoreTest, ChoosingACrossOverBottleSwitchesAndRescans) {
    bottles.addBottle("A", true);
    bottles.addBottle("C", true);
    TolvaneStore store(sources());
    const std::unique_ptr<EnginesWorkspaceModel> made = makeEnginesWorkspaceModel(store);
    EnginesWorkspaceModel& model = *made;
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    model.selectBottle("C");
    EXPECT_EQ(model.activeBottle(), "C");
    EXPECT_EQ(Defaults::read(prefs::kSelectedCrossOverBottle), QString("C"));
    EXPECT_EQ(model.bottlePath(), QString::fromStdString((bottles.root() / "C").string()));
    ASSERT_TRUE(finished.wait(10000));
}

// Without CrossOver the card names the Wine bottle of the Steam games, and its picker chooses among the Wine
// bottles: the choice is remembered and the engine detected again in the chosen bottle.
TEST_F(EnginesPageOverStoreTest, WithoutCrossOverTheActiveBottleIsTheWineBottleOfSteam) {
    Defaults::remove(prefs::kSelectedWineBottle);
    crossOverInstalled = false;
    const fs::path tool = folder.write("bin/tolvane-wine-bottles", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all);
    const std::vector<WhiskyBottle> listed = {{"Alpha", "/w/Alpha"}, {"Steam", "/w/Steam"}};
    StoreSources withWine = sources();
    withWine.engineServices = [&] {
        EngineServices services;
        services.whiskyTool = [tool] { return tool; };
        services.whiskyBottles = [listed] { return listed; };
        // Both hold Steam, so no detection goes to install it.
        services.whiskySteamInstalled = [](const WhiskyBottle&) { return true; };
        return services;
    };
    TolvaneStore store(withWine);
    const std::unique_ptr<EnginesWorkspaceModel> made = makeEnginesWorkspaceModel(store);
    EnginesWorkspaceModel& model = *made;
    const auto detect = [&store] {
        bool done = false;
        store.appModel()->bootstrap([&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 10000);
    };
    ASSERT_TRUE(detect());
    store.bottles()->setWhiskyBottles({{"Alpha", "/w/Alpha"}, {"Steam", "/w/Steam"}});
    EXPECT_EQ(model.activeBottle(), "Steam");
    EXPECT_EQ(model.bottlePath(), "/w/Steam");
    EXPECT_EQ(model.bottleOptions(), QStringList({"Alpha", "Steam"}));

    model.selectBottle("Alpha");
    EXPECT_EQ(Defaults::read(prefs::kSelectedWineBottle), QString("Alpha"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeBottle() == "Alpha"; }, 10000));
    EXPECT_EQ(store.appModel()->bottleName(), QString("Alpha"));
    EXPECT_EQ(model.bottlePath(), "/w/Alpha");
    EXPECT_FALSE(Defaults::read(prefs::kSelectedCrossOverBottle) == QString("Alpha")) << "not a CrossOver bottle";
    ASSERT_TRUE(detect());  // the detection the choice started has ended
    Defaults::remove(prefs::kSelectedWineBottle);
}

}  // namespace
}  // namespace tolvane::app
