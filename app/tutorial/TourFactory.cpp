#include "app/tutorial/TourFactory.h"

#include "app/input/LauncherInputSettings.h"
#include "app/tutorial/SetupTour.h"

namespace tolvane::app::tutorial {

TourFactory::TourFactory(optimize::OptimizerModel& optimizer, SteamLibrary& steamLibrary, HUDSettings& hudSettings,
                         std::function<void()> finished, QObject* parent)
    : QObject(parent),
      optimizer_(optimizer),
      steamLibrary_(steamLibrary),
      hudSettings_(hudSettings),
      finished_(std::move(finished)) {}

SetupTour* TourFactory::create() {
    return new SetupTour(optimizer_, steamLibrary_, input::LauncherInputSettings::shared(), hudSettings_, std::nullopt,
                         qEnvironmentVariable("TOLVANE_TUTORIAL_STEP").toStdString(), TourFacts::system(), finished_);
}

}  // namespace tolvane::app::tutorial
