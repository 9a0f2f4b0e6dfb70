#pragma once

namespace tolvane::app::platform {

// On a software rasterizer the scene graph is set for a renderer whose textures are the process's own memory
// and whose drawing already spreads over threads of its own:
// - it renders on the window's thread: a render thread of Qt's would only hold a second copy of every font and
//   wait for it;
// - its texture atlas for small pictures is 512 by 512 rather than 2048 by 1024: the few icons a page shows
//   do not need 8 MB held from the first one on, and a picture that does not fit gets a texture of its own;
// - text is drawn from FreeType's hinted glyphs at their size rather than from distance fields: each glyph's field
//   is computed on the processor when first shown (a thousand of them for the first page) and drawn through a
//   shader the rasterizer runs for every pixel of every glyph. Text shown scaled (a card grown under the pointer)
//   is smoothed from those glyphs instead of drawn afresh at the new size.
// A choice the user made in the scene graph's variables (QSG_RENDER_LOOP, QSG_ATLAS_WIDTH, QSG_ATLAS_HEIGHT)
// stands. Called once the application object exists and before the first Quick window and text item, since the
// process keeps what its first window started with.
void fitSceneGraphToSoftwareRasterizer();

}  // namespace tolvane::app::platform
