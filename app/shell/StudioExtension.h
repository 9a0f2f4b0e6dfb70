#pragma once

#include <functional>

namespace tolvane::app {

class StudioShell;
class TolvaneStore;

// A part of the program built outside the application library that joins the studio when it starts: it prepares
// the process before the application object exists, then adds its models to the store and its pages to the shell
// before the window is shown. Either step may be absent.
struct StudioExtension {
    std::function<void()> beforeApplication;
    std::function<void(TolvaneStore& store, StudioShell& shell)> attach;
};

}  // namespace tolvane::app
