#pragma once

namespace tolvane::app::platform {

// On a software rasterizer the scene graph is set for a renderer whose textures are the process's own memory
// and whose drawing already spreads over threads of its own:
// - it renders on the window's thread: a render thread of Qt's would only hold a second copy of every font and
//   wait for it;
// - its texture atlas for small pictures is 512 by 512 rather than 2048 by 1024: the few icons a page shows
//   do not need 8 MB held from the first one on, and a picture that does not fit gets a texture of its own.
// A choice the user made in the scene graph's variables (QSG_RENDER_LOOP, QSG_ATLAS_WIDTH, QSG_ATLAS_HEIGHT)
// stands. Called once the application object exists and before the first Quick window, since the process keeps
// what its first window started with.
void fitSceneGraphToSoftwareRasterizer();

}  // namespace tolvane::app::platform
