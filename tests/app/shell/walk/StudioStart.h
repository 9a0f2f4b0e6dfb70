#pragma once

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/webgames/BrowserEngineLibrary.h"
#include "tests/app/support/LoopbackWebEngine.h"

namespace tolvane::app::testing {

// What the studio settles before its application object, settled the same way while this program starts, before the
// tests' application object exists: the software backend where the machine has no graphics device and no backend
// was named (then no OpenGL context is made with the application object), then what the web games' views need of
// the graphics contexts. The engine's flags keep its pages on the loopback interface.
inline const bool studioStartSettled = [] {
    ::tolvane::testing::keepWebEngineOnLoopback();
    platform::chooseSoftwareBackendBeforeApplication();
    webgames::prepareForBrowserEngine();
    return true;
}();

}  // namespace tolvane::app::testing
