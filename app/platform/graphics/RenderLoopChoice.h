#pragma once

namespace tolvane::app::platform {

// On a software rasterizer the scene graph renders on the window's own thread: the rasterizer already spreads
// each frame over its own threads, and a render thread of Qt's would only hold a second copy of every font and
// wait for it. A choice made in QSG_RENDER_LOOP stands. Called once the application object exists and before
// the first Quick window, since the process keeps the loop its first window started.
void preferWindowThreadRenderingOnSoftwareRasterizer();

}  // namespace tolvane::app::platform
