#pragma once

#include <cstdint>
#include <vector>

namespace zentaris::atari2600 {

// The built-in 4 KiB demo cartridge: colour bands, a mirrored playfield frame and a double-width sprite
// that the joystick moves and the fire button recolours.
std::vector<std::uint8_t> built_in_demo_rom();

}  // namespace zentaris::atari2600
