#include "emu/cores/gb/GameBoyLcd.h"

namespace zentaris::gb {

namespace {

constexpr int kVisibleLines = 144;
constexpr int kLastLine = 153;
constexpr std::size_t kRowBytes = kScreenWidth * 4;

// The monochrome shades 0 to 3, lightest first.
constexpr std::uint8_t kShades[4][3] = {{224, 248, 208}, {136, 192, 112}, {52, 104, 86}, {8, 24, 32}};

void put_shade(std::uint8_t* pixel, int shade) {
    pixel[0] = kShades[shade][0];
    pixel[1] = kShades[shade][1];
    pixel[2] = kShades[shade][2];
    pixel[3] = 255;
}

void put_monochrome(std::uint8_t* pixel, std::uint8_t palette_register, int colour) {
    put_shade(pixel, palette_register >> (colour * 2) & 3);
}

// Colour `colour` of Color palette `palette`: a little-endian word of three 5-bit channels.
void put_color(std::uint8_t* pixel, const std::array<std::uint8_t, 64>& palette_ram, int palette, int colour) {
    const int offset = palette * 8 + colour * 2;
    const unsigned word = palette_ram[offset] | palette_ram[offset + 1] << 8;
    pixel[0] = static_cast<std::uint8_t>((word & 0x1F) * 8);
    pixel[1] = static_cast<std::uint8_t>((word >> 5 & 0x1F) * 8);
    pixel[2] = static_cast<std::uint8_t>((word >> 10 & 0x1F) * 8);
    pixel[3] = 255;
}

void fill_shade_zero(std::uint8_t* row) {
    for (int x = 0; x < kScreenWidth; ++x) put_shade(row + x * 4, 0);
}

int tile_colour(const std::array<std::uint8_t, 8192>& bank, int address, int bit) {
    return (bank[address] >> bit & 1) | (bank[address + 1] >> bit & 1) << 1;
}

}  // namespace

bool GameBoyLcd::advance(GameBoyMachine& machine, std::uint32_t cycles, std::span<std::uint8_t> pixels) {
    machine.line_clock += cycles;
    bool frame_complete = false;
    while (machine.line_clock >= kLineCycles) {
        machine.line_clock -= kLineCycles;
        if (complete_line(machine, pixels)) frame_complete = true;
    }
    return frame_complete;
}

bool GameBoyLcd::complete_line(GameBoyMachine& machine, std::span<std::uint8_t> pixels) {
    bool frame_complete = false;
    const bool lcd_on = (machine.io[io::kLcdc] & 0x80) != 0;
    if (machine.ly < kVisibleLines) {
        if (lcd_on) {
            draw_line(machine, pixels);
        } else if ((machine.ly + 1) * kRowBytes <= pixels.size()) {
            fill_shade_zero(pixels.data() + machine.ly * kRowBytes);
        }
        ++machine.ly;
        if (machine.ly == kVisibleLines) {
            machine.request_interrupt(interrupt::kVBlank);
            frame_complete = true;
        }
    } else {
        ++machine.ly;
        if (machine.ly > kLastLine) {
            machine.ly = 0;
            machine.window_line = 0;
        }
    }
    update_stat(machine);
    return frame_complete;
}

void GameBoyLcd::draw_line(GameBoyMachine& machine, std::span<std::uint8_t> pixels) {
    if ((machine.ly + 1) * kRowBytes > pixels.size()) return;
    std::uint8_t* row = pixels.data() + machine.ly * kRowBytes;
    if (draw_background(machine, row)) ++machine.window_line;
    if ((machine.io[io::kLcdc] & 0x02) != 0) draw_sprites(machine, row);
}

// Draws the background and window of the current line and fills the line's colour numbers. Returns
// whether the line showed the window.
bool GameBoyLcd::draw_background(GameBoyMachine& machine, std::uint8_t* row) {
    const auto& io = machine.io;
    const std::uint8_t lcdc = io[io::kLcdc];
    const int ly = machine.ly;
    const bool window_active = (lcdc & 0x20) != 0 && ly >= io[io::kWy];
    const int window_start = (io[io::kWx] - 7) & 0xFF;
    line_colours_.fill(0);

    if (!machine.color_mode && (lcdc & 0x01) == 0) {
        fill_shade_zero(row);
        return window_active && window_start < kScreenWidth;
    }

    bool showed_window = false;
    const int background_map = (lcdc & 0x08) != 0 ? 0x1C00 : 0x1800;
    const int window_map = (lcdc & 0x40) != 0 ? 0x1C00 : 0x1800;
    for (int x = 0; x < kScreenWidth; ++x) {
        int u;
        int v;
        int map;
        if (window_active && x >= window_start) {
            u = (x + 7 - io[io::kWx]) & 0xFF;
            v = machine.window_line;
            map = window_map;
            showed_window = true;
        } else {
            u = (x + io[io::kScx]) & 0xFF;
            v = (ly + io[io::kScy]) & 0xFF;
            map = background_map;
        }
        const int entry = map + (v / 8) * 32 + u / 8;
        const std::uint8_t tile = machine.vram[0][entry];
        const std::uint8_t attributes = machine.color_mode ? machine.vram[1][entry] : 0;
        const int tile_address =
            (lcdc & 0x10) != 0 ? tile * 16 : 0x1000 + static_cast<std::int8_t>(tile) * 16;
        const int tile_row = (attributes & 0x40) != 0 ? 7 - (v & 7) : v & 7;
        const int bit = (attributes & 0x20) != 0 ? u & 7 : 7 - (u & 7);
        const auto& bank = machine.vram[(attributes & 0x08) != 0 ? 1 : 0];
        const int colour = tile_colour(bank, tile_address + tile_row * 2, bit);
        line_colours_[x] = static_cast<std::uint8_t>(colour);
        if (machine.color_mode) {
            put_color(row + x * 4, machine.bg_palette, attributes & 7, colour);
        } else {
            put_monochrome(row + x * 4, io[io::kBgp], colour);
        }
    }
    return showed_window;
}

void GameBoyLcd::draw_sprites(GameBoyMachine& machine, std::uint8_t* row) {
    constexpr int kSpritesPerLine = 10;
    const std::uint8_t lcdc = machine.io[io::kLcdc];
    const int height = (lcdc & 0x04) != 0 ? 16 : 8;
    const int ly = machine.ly;
    int on_line = 0;
    for (int entry = 0; entry < 40 && on_line < kSpritesPerLine; ++entry) {
        const std::uint8_t* sprite = &machine.oam[entry * 4];
        const int line = ly - (sprite[0] - 16);
        if (line < 0 || line >= height) continue;
        ++on_line;
        const std::uint8_t attributes = sprite[3];
        const int tile = height == 16 ? sprite[2] & 0xFE : sprite[2];
        const int tile_row = (attributes & 0x40) != 0 ? height - 1 - line : line;
        const int address = tile * 16 + tile_row * 2;
        const auto& bank = machine.vram[machine.color_mode && (attributes & 0x08) != 0 ? 1 : 0];
        for (int c = 0; c < 8; ++c) {
            const int x = sprite[1] - 8 + c;
            if (x < 0 || x >= kScreenWidth) continue;
            const int bit = (attributes & 0x20) != 0 ? c : 7 - c;
            const int colour = tile_colour(bank, address, bit);
            if (colour == 0) continue;
            if ((attributes & 0x80) != 0 && line_colours_[x] != 0) continue;
            if (machine.color_mode) {
                put_color(row + x * 4, machine.obj_palette, attributes & 7, colour);
            } else {
                put_monochrome(row + x * 4, machine.io[(attributes & 0x10) != 0 ? io::kObp1 : io::kObp0], colour);
            }
        }
    }
}

void GameBoyLcd::update_stat(GameBoyMachine& machine) {
    std::uint8_t stat = machine.io[io::kStat];
    if (machine.ly == machine.io[io::kLyc]) {
        stat |= 0x04;
        if ((stat & 0x40) != 0) machine.request_interrupt(interrupt::kStat);
    } else {
        stat &= static_cast<std::uint8_t>(~0x04);
    }
    stat = static_cast<std::uint8_t>((stat & ~0x03) | (machine.ly >= kVisibleLines ? 1 : 0));
    machine.io[io::kStat] = stat;
}

}  // namespace zentaris::gb
