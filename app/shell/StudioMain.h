#pragma once

namespace tolvane::app {

// The windowed application: one instance per user (a later start hands its files to the running one and
// ends), the store, the main window. Returns the exit status.
int runStudio(int argc, char** argv);

}  // namespace tolvane::app
