#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "emu/cores/gb/GameBoyMachine.h"

namespace zentaris::gb {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 144;
inline constexpr std::uint32_t kLineCycles = 456;

// The LCD: counts lines of 456 clock cycles, keeps LY and STAT with their interrupts, and draws each
// visible line whole (background, window, sprites) into an RGBA picture at the end of its time. Register
// changes during a line therefore show from the next line on.
class GameBoyLcd {
public:
    // Adds `cycles` to the line clock and completes every whole line. `pixels` is the 160 by 144 RGBA
    // picture. Returns true when line 144 began, which completes a frame.
    bool advance(GameBoyMachine& machine, std::uint32_t cycles, std::span<std::uint8_t> pixels);

private:
    bool complete_line(GameBoyMachine& machine, std::span<std::uint8_t> pixels);
    void draw_line(GameBoyMachine& machine, std::span<std::uint8_t> pixels);
    bool draw_background(GameBoyMachine& machine, std::uint8_t* row);
    void find_line_sprites(const GameBoyMachine& machine);
    void draw_sprites(GameBoyMachine& machine, std::uint8_t* row);
    static void update_stat(GameBoyMachine& machine);

    // Background colour numbers of the line being drawn, for the sprites' priority rule; kept only on
    // lines where a sprite that goes behind the background shows.
    std::array<std::uint8_t, kScreenWidth> line_colours_{};
    bool line_colours_needed_ = false;
    // Two background pixels for each pair of colour numbers, by palette, with the colours they were made
    // from (kept from line to line while the palettes stay).
    std::array<std::array<std::uint64_t, 16>, 8> pairs_{};
    std::array<std::array<std::uint32_t, 4>, 8> pairs_colours_{};
    // OAM entries on the line being drawn, in OAM order (at most ten, and a place the search writes past).
    std::array<std::uint8_t, 11> line_sprites_{};
    int line_sprite_count_ = 0;
};

}  // namespace zentaris::gb
