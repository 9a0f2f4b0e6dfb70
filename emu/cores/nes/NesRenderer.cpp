/*
 * Draws a complete picture from the machine's state at the moment of the call, in layers that
 * overwrite each other. The 32 palette entries are converted to RGBA once, the backdrop fills the
 * frame, and background and sprites then store only their non-transparent pixels. Both layers
 * decode tiles alike: two bit planes give a pixel value of 0 to 3, and 0 leaves what is already
 * there. The frame must be 256 by 240, since pixel offsets are computed from those constants.
 */
#include "emu/cores/nes/NesRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zentaris::nes {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 240;

constexpr std::uint32_t kSystemPalette[64] = {
    0x545454, 0x001E74, 0x081090, 0x300088, 0x440064, 0x5C0030, 0x540400, 0x3C1800, 0x202A00, 0x083A00, 0x004000,
    0x003C00, 0x00323C, 0x000000, 0x000000, 0x000000, 0x989698, 0x084CC4, 0x3032EC, 0x5C1EE4, 0x8814B0, 0xA01464,
    0x982220, 0x783C00, 0x545A00, 0x287200, 0x087C00, 0x007628, 0x006678, 0x000000, 0x000000, 0x000000, 0xECEEEC,
    0x4C9AEC, 0x787CEC, 0xB062EC, 0xE454EC, 0xEC58B4, 0xEC6A64, 0xD48820, 0xA0AA00, 0x74C400, 0x4CD020, 0x38CC6C,
    0x38B4CC, 0x3C3C3C, 0x000000, 0x000000, 0xECEEEC, 0xA8CCEC, 0xBCBCEC, 0xD4B2EC, 0xECAEEC, 0xECAED4, 0xECB4B0,
    0xE4C490, 0xCCD278, 0xB4DE78, 0xA8E290, 0x98E2B4, 0xA0D6E4, 0xA0A2A0, 0x000000, 0x000000,
};

// The four RGBA bytes of a system-palette entry, alpha 255.
std::array<std::uint8_t, 4> rgba(std::uint8_t palette_value) {
    const std::uint32_t rgb = kSystemPalette[palette_value & 0x3F];
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            255};
}

// There is no bounds check, so callers clip x to 0 to 255 and y to 0 to 239 first.
void put_pixel(std::uint8_t* pixels, int x, int y, const std::array<std::uint8_t, 4>& colour) {
    std::memcpy(pixels + (static_cast<std::size_t>(y) * kWidth + x) * 4, colour.data(), 4);
}

void draw_background(const NesMachine& m, std::uint8_t* pixels,
                     const std::array<std::array<std::uint8_t, 4>, 32>& colours) {
    const std::uint16_t pattern_base = (m.ppu_ctrl & 0x10) != 0 ? 0x1000 : 0;
    const int base_table = m.ppu_ctrl & 3;
    for (int y = 0; y < kHeight; ++y) {
        const int ty = (y + m.scroll_y) % kHeight;
        // One tile at a time: px runs from the scrolled start to 510, in whole tiles.
        for (int tile_x = m.scroll_x / 8; tile_x * 8 < m.scroll_x + kWidth; ++tile_x) {
            // Tiles from 32 on come from the horizontal neighbour, found by flipping bit 0 of the
            // table number: 2 becomes 3 and 3 becomes 2.
            const int table = base_table ^ (tile_x >= 32 ? 1 : 0);
            const int column = tile_x & 31;
            const auto table_base = static_cast<std::uint16_t>(0x2000 + table * 0x400);
            const std::uint8_t tile =
                m.name_tables[m.name_table_index(static_cast<std::uint16_t>(table_base + (ty / 8) * 32 + column))];
            // A tile takes 16 bytes, eight rows of the low plane and then eight of the high one.
            // Tile 5, row 3 at base 0x1000 reads 0x1053 and 0x105B.
            const auto pattern_address = static_cast<std::uint16_t>(pattern_base + tile * 16 + (ty & 7));
            const std::uint8_t low = m.cartridge.read_chr(pattern_address);
            const std::uint8_t high = m.cartridge.read_chr(static_cast<std::uint16_t>(pattern_address + 8));
            // Both planes empty means eight transparent pixels, so the attribute lookup can be
            // skipped.
            if ((low | high) == 0) continue;
            const std::uint8_t attribute = m.name_tables[m.name_table_index(
                static_cast<std::uint16_t>(table_base + 0x3C0 + (ty / 32) * 8 + column / 4))];
            const int group = (attribute >> (((column >> 1) & 1) * 2 + ((ty >> 4) & 1) * 4)) & 3;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = tile_x * 8 + bit - m.scroll_x;
                // With a scroll that is not a multiple of 8, the first and last tiles stick out of
                // the picture. A scroll of 13 starts at tile 1, whose first pixel falls at x = -5.
                if (x < 0 || x >= kWidth) continue;
                const int pixel = ((low >> (7 - bit)) & 1) | (((high >> (7 - bit)) & 1) << 1);
                if (pixel != 0) put_pixel(pixels, x, y, colours[group * 4 + pixel]);
            }
        }
    }
}

void draw_sprites(const NesMachine& m, std::uint8_t* pixels,
                  const std::array<std::array<std::uint8_t, 4>, 32>& colours) {
    const std::uint16_t pattern_base = (m.ppu_ctrl & 0x08) != 0 ? 0x1000 : 0;
    // Going from 63 down to 0 lets lower-numbered sprites overwrite higher ones.
    for (int sprite = 63; sprite >= 0; --sprite) {
        const int top = m.oam[sprite * 4];
        const std::uint8_t tile = m.oam[sprite * 4 + 1];
        const std::uint8_t attributes = m.oam[sprite * 4 + 2];
        const int left = m.oam[sprite * 4 + 3];
        if (top >= 239) continue;
        for (int row = 0; row < 8; ++row) {
            const int y = top + 1 + row;
            if (y >= kHeight) break;
            const int pattern_row = (attributes & 0x80) != 0 ? 7 - row : row;
            const auto pattern_address = static_cast<std::uint16_t>(pattern_base + tile * 16 + pattern_row);
            const std::uint8_t low = m.cartridge.read_chr(pattern_address);
            const std::uint8_t high = m.cartridge.read_chr(static_cast<std::uint16_t>(pattern_address + 8));
            for (int column = 0; column < 8; ++column) {
                const int x = left + column;
                if (x > 255) break;
                // Bit 7 is the leftmost pixel, so an unflipped sprite reads the bits downwards and
                // a mirrored one upwards.
                const int bit = (attributes & 0x40) != 0 ? column : 7 - column;
                const int pixel = ((low >> bit) & 1) | (((high >> bit) & 1) << 1);
                // Sprite colours are the upper 16 palette entries, four for each value of
                // attribute bits 0 and 1.
                if (pixel != 0) put_pixel(pixels, x, y, colours[0x10 + (attributes & 3) * 4 + pixel]);
            }
        }
    }
}

}  // namespace

void render_frame(const NesMachine& machine, Framebuffer& frame) {
    std::array<std::array<std::uint8_t, 4>, 32> colours{};
    for (std::size_t index = 0; index < colours.size(); ++index) colours[index] = rgba(machine.palette[index]);

    std::uint8_t* pixels = frame.pixels().data();
    const auto backdrop = colours[0];
    for (std::size_t offset = 0; offset < frame.pixels().size(); offset += 4)
        std::memcpy(pixels + offset, backdrop.data(), 4);
    if ((machine.ppu_mask & 0x08) != 0) draw_background(machine, pixels, colours);
    if ((machine.ppu_mask & 0x10) != 0) draw_sprites(machine, pixels, colours);
}

}  // namespace zentaris::nes
