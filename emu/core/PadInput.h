#pragma once

#include <cstdint>

namespace zentaris {

// The state of one game pad at one instant. `buttons` uses the libretro joypad ids as bit numbers; the
// axes are libretro analog values (0 at rest, x grows rightwards, y downwards).
struct PadInput {
    std::uint16_t buttons = 0;
    std::int16_t left_x = 0;
    std::int16_t left_y = 0;
    std::int16_t right_x = 0;
    std::int16_t right_y = 0;
};

// Bit numbers of `PadInput::buttons`.
namespace pad {
inline constexpr int kB = 0;
inline constexpr int kY = 1;
inline constexpr int kSelect = 2;
inline constexpr int kStart = 3;
inline constexpr int kUp = 4;
inline constexpr int kDown = 5;
inline constexpr int kLeft = 6;
inline constexpr int kRight = 7;
inline constexpr int kA = 8;
inline constexpr int kX = 9;
inline constexpr int kL = 10;
inline constexpr int kR = 11;
inline constexpr int kL2 = 12;
inline constexpr int kR2 = 13;
inline constexpr int kL3 = 14;
inline constexpr int kR3 = 15;

constexpr bool held(const PadInput& input, int bit) { return ((input.buttons >> bit) & 1U) != 0; }
}  // namespace pad

}  // namespace zentaris
