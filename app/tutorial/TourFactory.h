#pragma once

#include <QObject>

#include <functional>

namespace tolvane::app {
class SteamLibrary;
namespace launch {
class GameLauncher;
}
class HUDSettings;
namespace optimize {
class OptimizerModel;
}  // namespace optimize
}  // namespace tolvane::app

namespace tolvane::app::tutorial {

class SetupTour;
struct TourLaunch;

// The tour's launch step over the launcher.
TourLaunch tourLaunchOf(launch::GameLauncher& launcher);

// Builds the setup tour each time the shell's sheet shows it, over the optimizer, the launcher, the Steam library and
// the shared input and HUD settings, opening at the step TOLVANE_TUTORIAL_STEP names; leaving the tour runs the shell's
// finish. The view that takes the tour owns it.
class TourFactory : public QObject {
    Q_OBJECT

public:
    TourFactory(optimize::OptimizerModel& optimizer, launch::GameLauncher& launcher, SteamLibrary& steamLibrary,
                HUDSettings& hudSettings, std::function<void()> finished, QObject* parent = nullptr);

    Q_INVOKABLE tolvane::app::tutorial::SetupTour* create();

private:
    optimize::OptimizerModel& optimizer_;
    launch::GameLauncher& launcher_;
    SteamLibrary& steamLibrary_;
    HUDSettings& hudSettings_;
    std::function<void()> finished_;
};

}  // namespace tolvane::app::tutorial
