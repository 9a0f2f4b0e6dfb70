#pragma once

#include <string_view>

namespace tolvane::app::emulation {

// Systems whose pictures are pixel art: magnified without smoothing.
bool isPixelArtSystem(std::string_view systemID);

// Systems whose games expect an analog stick: there the D-pad doubles as a fully deflected left stick while
// the stick itself is at rest.
bool isAnalogStickSystem(std::string_view systemID);

}  // namespace tolvane::app::emulation
