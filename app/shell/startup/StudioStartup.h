#pragma once

#include "app/shell/startup/StartupServices.h"

namespace tolvane::app {
class TolvaneStore;
}

namespace tolvane::app::startup {

// False when the preference is absent or not a flag.
bool tutorialCompleted();

// The start-up's operations over the application's store and the CrossOver runtime driver, writing to the
// process's standard output and ending the process through the application's event loop.
StartupServices studioStartupServices(TolvaneStore& store);

}  // namespace tolvane::app::startup
