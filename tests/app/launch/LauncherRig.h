#pragma once

#include <gtest/gtest.h>

#include "app/bottlescan/StandalonePrograms.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/crossover/EngineBottles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "tests/app/launch/OwnLauncher.h"
#include "tests/app/launch/RecordedPrograms.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/optimize/ScriptedRuntime.h"

namespace tolvane::app::launch::testing {

namespace fs = std::filesystem;
using optimize::testing::eventually;

// The rig's wall clock, made before the models that read it.
struct RigClock {
    tolvane::testing::VirtualClock clock;
};

// A launcher over its own models in a CrossOver bottle "Games", whose programs are recorded, not started. Banners are
// kept in order.
class LauncherRig : public ::testing::Test,
                    public app::testing::RecordedPrograms,
                    public RigClock,
                    public LauncherModels {
protected:
    LauncherRig() : LauncherModels(folder.path() / "support", clock.clock()) {}

    // A second call starts over with new models of the engine and a new launcher.
    GameLauncher& make() {
        launcher.reset();
        fs::create_directories(folder.path() / "steam.exe");
        bottles.setActiveCrossOverBottle(QStringLiteral("Games"));
        appModel = std::make_unique<AppModel>(library, engineServices());
        optimizer = std::make_unique<optimize::OptimizerModel>(runtime, library);
        GameLauncher::Actions actions;
        actions.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        launcher =
            std::make_unique<GameLauncher>(sources(library, *appModel, *optimizer, machine(), std::move(actions)));
        bool booted = false;
        appModel->bootstrap([&booted] { booted = true; });
        EXPECT_TRUE(eventually([&] { return booted; }));
        return *launcher;
    }

    QString lastBanner() const { return banners.empty() ? QString() : banners.back(); }

    std::vector<QString> banners;

    SteamLibrary library;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    std::unique_ptr<AppModel> appModel;
    std::unique_ptr<optimize::OptimizerModel> optimizer;
    std::unique_ptr<GameLauncher> launcher;
};

}  // namespace tolvane::app::launch::testing
