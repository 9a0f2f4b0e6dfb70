#pragma once

#include <string_view>

namespace tolvane::host {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that draws on the processor, such as
// Mesa's llvmpipe or softpipe, rather than a graphics device.
bool isSoftwareRendererName(std::string_view renderer);

}  // namespace tolvane::host
