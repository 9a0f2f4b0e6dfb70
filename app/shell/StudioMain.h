#pragma once

#include "app/shell/StudioExtension.h"

namespace tolvane::app {

// The windowed application: one instance per user (a later start hands its files to the running one and
// ends), the store, the main window, and what `extension` adds. Returns the exit status.
int runStudio(int argc, char** argv, const StudioExtension& extension = {});

}  // namespace tolvane::app
