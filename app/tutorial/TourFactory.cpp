/*
 * Builds a new setup tour on each create() call, handing it references to the objects kept here
 * and a launch adapter made from the launcher.
 */
#include "app/tutorial/TourFactory.h"

#include "app/input/LauncherInputSettings.h"
#include "app/launch/GameLauncher.h"
#include "app/tutorial/SetupTour.h"

namespace tolvane::app::tutorial {

TourFactory::TourFactory(optimize::OptimizerModel& optimizer, launch::GameLauncher& launcher,
                         SteamLibrary& steamLibrary, HUDSettings& hudSettings, std::function<void()> finished,
                         QObject* parent)
    : QObject(parent),
      optimizer_(optimizer),
      launcher_(launcher),
      steamLibrary_(steamLibrary),
      hudSettings_(hudSettings),
      finished_(std::move(finished)) {}

// Both lambdas hold the launcher by reference, so it must outlive every tour built from the
// result.
TourLaunch tourLaunchOf(launch::GameLauncher& launcher) {
    return {.launch = [&launcher](const SteamGame& game) { launcher.launchFromTour(game); },
            .underWay = [&launcher] { return launcher.launchUnderWay(); },
            .watchUnderWay = watchSignals(launcher, &launch::GameLauncher::launchUnderWayChanged)};
}

SetupTour* TourFactory::create() {
    // The tour gets no parent, so the caller must take ownership. The environment variable is read
    // again on each call, and finished_ is copied so that later tours can run it too.
    return new SetupTour(optimizer_, tourLaunchOf(launcher_), steamLibrary_, input::LauncherInputSettings::shared(),
                         hudSettings_, std::nullopt, qEnvironmentVariable("TOLVANE_TUTORIAL_STEP").toStdString(),
                         TourFacts::system(), finished_);
}

}  // namespace tolvane::app::tutorial
