#pragma once

#include <cstddef>
#include <cstdint>

namespace zentaris::libretro {

// Converts one software frame of the core's pixel format (0 = 0RGB1555, 1 = XRGB8888, 2 = RGB565, read in
// the machine's byte order) into RGBA8 rows of exactly width x 4 bytes, alpha 255. Source row y starts at
// y x pitch bytes. The unused top bit or byte of a source pixel is ignored.
void convert_frame_to_rgba(const void* source, std::uint32_t width, std::uint32_t height, std::size_t pitch,
                           std::uint32_t pixel_format, std::uint8_t* destination);

}  // namespace zentaris::libretro
