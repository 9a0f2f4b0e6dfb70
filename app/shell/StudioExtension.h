#pragma once

#include <functional>

namespace tolvane::app {

class PageModels;
class TolvaneStore;

// A part of the program built outside the application library that joins the studio when it starts (the window or
// the screenshot run): it prepares the process before the application object exists, then adds its models to the
// store and its pages' models to the page models before the first page is made. Either step may be absent.
struct StudioExtension {
    std::function<void()> beforeApplication;
    std::function<void(TolvaneStore& store, PageModels& pageModels)> attach;
};

}  // namespace tolvane::app
