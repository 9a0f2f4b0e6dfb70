#pragma once

namespace tolvane::app::platform {

// Sets the scene graph up for a machine whose OpenGL is a rasterizer that draws on the processor (a virtual
// machine, a machine without a graphics driver), as chooseSceneGraph() decides:
// - unless the user named another backend, the windows draw with Qt Quick's software backend: it repaints only the
//   rectangles that changed (a spinner, a game's picture), where OpenGL has the rasterizer redraw the whole window
//   for every frame. Without any OpenGL it is the only scene graph that can draw;
// - when the user asked for OpenGL there, theirs stands, set for a renderer whose textures are the process's own
//   memory and whose drawing already spreads over threads of its own: it renders on the window's thread (a render
//   thread of Qt's would only hold a second copy of every font and wait for it), and its texture atlas for small
//   pictures is 512 by 512 rather than 2048 by 1024 (the few icons a page shows do not need 8 MB held from the
//   first one on). A choice the user made in those variables (QSG_RENDER_LOOP, QSG_ATLAS_WIDTH, QSG_ATLAS_HEIGHT)
//   stands. The browser engine draws its pages on the processor there (--disable-gpu joins its flags, unless they
//   already say what to do with the GPU), as it does of itself on the software backend;
// - either way text is drawn from FreeType's hinted glyphs at their size: on OpenGL rather than from distance
//   fields, which are computed on the processor for each glyph first shown and drawn through a shader the
//   rasterizer runs for every pixel of every glyph; on the software backend glyphs placed on whole pixels stay
//   sharp. Text shown scaled (a card grown under the pointer) is smoothed from those glyphs.
// A machine with a graphics device keeps Qt's own choice. Called once the application object exists and before
// the first Quick window and text item, since the process keeps what its first window started with.
void fitSceneGraphToSoftwareRasterizer();

// The same choice made before the application object, where it can be told without OpenGL: the machine has no
// device OpenGL could draw with (no render node of the kernel's graphics drivers, no NVIDIA driver) and the user
// named no backend. The windows then draw with the software backend and hinted text from the start, and the
// application object makes no OpenGL context of its own: making one on the window's thread (the rasterizer's code
// loaded, its drawing threads started and kept for the run) is what a start on such a machine waited for most.
// Answers whether it chose; fitSceneGraphToSoftwareRasterizer() then leaves the choice as it is. A machine with a
// device is left to that later fit, which asks its OpenGL.
bool chooseSoftwareBackendBeforeApplication();

// Whether chooseSoftwareBackendBeforeApplication() chose the software backend in this process.
bool softwareBackendChosenBeforeApplication();

}  // namespace tolvane::app::platform
