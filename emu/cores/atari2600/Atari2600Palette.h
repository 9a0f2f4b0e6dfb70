#pragma once

#include <cstdint>

namespace zentaris::atari2600 {

// The NTSC colour of a TIA colour value (bits 4 to 7 the hue, bits 1 to 3 the luminance), as 0xRRGGBB.
std::uint32_t ntsc_colour(std::uint8_t value);

}  // namespace zentaris::atari2600
