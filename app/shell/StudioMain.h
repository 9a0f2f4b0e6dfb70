#pragma once

#include "app/shell/StudioExtension.h"

namespace tolvane::app {

// The windowed application: one instance per user (a later start hands its files to the running one and
// ends), the store, the main window, and what `extension` adds. Returns the exit status when it does not start;
// once its window has been shown, its quit ends the process itself, with the status, as soon as the work that
// holds the quit is done.
int runStudio(int argc, char** argv, const StudioExtension& extension = {});

}  // namespace tolvane::app
