/*
 * Searches for the names anywhere in the text, matching case, because renderer strings can carry
 * further details.
 */
#include "core/host/SoftwareRenderer.h"

namespace tolvane::host {

bool isSoftwareRendererName(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace tolvane::host
