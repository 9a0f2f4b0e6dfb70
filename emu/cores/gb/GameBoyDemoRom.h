#pragma once

#include <cstdint>
#include <vector>

namespace zentaris::gb {

// The built-in 32 KiB demo cartridge: a diagonal pattern of tiles scrolling left under a sprite that the
// direction buttons move.
std::vector<std::uint8_t> built_in_demo_rom();

}  // namespace zentaris::gb
