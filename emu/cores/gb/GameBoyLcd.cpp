#include "emu/cores/gb/GameBoyLcd.h"

#include <algorithm>
#include <cstring>

namespace zentaris::gb {

namespace {

constexpr int kVisibleLines = 144;
constexpr int kLastLine = 153;
constexpr std::size_t kRowBytes = kScreenWidth * 4;

// A pixel as the four bytes R, G, B, A in memory order.
using Rgba = std::uint32_t;

constexpr Rgba rgba(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16 | 0xFFU << 24; }

// The monochrome shades 0 to 3, lightest first.
constexpr Rgba kShades[4] = {rgba(224, 248, 208), rgba(136, 192, 112), rgba(52, 104, 86), rgba(8, 24, 32)};

void put(std::uint8_t* row, int x, Rgba pixel) { std::memcpy(row + x * 4, &pixel, sizeof pixel); }

// The four colours a monochrome palette register gives colour numbers 0 to 3.
std::array<Rgba, 4> monochrome_palette(std::uint8_t palette_register) {
    return {kShades[palette_register & 3], kShades[palette_register >> 2 & 3], kShades[palette_register >> 4 & 3],
            kShades[palette_register >> 6 & 3]};
}

// The 32 colours of Color palette RAM: palette p, colour n at p * 4 + n, each a little-endian word of three
// 5-bit channels.
std::array<Rgba, 32> color_palettes(const std::array<std::uint8_t, 64>& palette_ram) {
    std::array<Rgba, 32> colours{};
    for (int i = 0; i < 32; ++i) {
        const unsigned word = palette_ram[i * 2] | palette_ram[i * 2 + 1] << 8;
        colours[i] = rgba((word & 0x1F) * 8, (word >> 5 & 0x1F) * 8, (word >> 10 & 0x1F) * 8);
    }
    return colours;
}

void fill_shade_zero(std::uint8_t* row) {
    for (int x = 0; x < kScreenWidth; ++x) put(row, x, kShades[0]);
}

// Spreads the eight bits of a tile byte over eight bytes, leftmost pixel (bit 7) first; the mirrored table
// puts bit 0 first, for horizontally flipped tiles.
constexpr std::array<std::uint64_t, 256> spread_bits(bool mirrored) {
    std::array<std::uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        std::uint64_t spread = 0;
        for (int pixel = 0; pixel < 8; ++pixel) {
            const int bit = mirrored ? pixel : 7 - pixel;
            spread |= static_cast<std::uint64_t>(value >> bit & 1) << (pixel * 8);
        }
        table[value] = spread;
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> kSpread = spread_bits(false);
constexpr std::array<std::uint64_t, 256> kSpreadMirrored = spread_bits(true);

// The colour numbers of one tile row, pixel by pixel from the left: byte i of the result is pixel i.
std::uint64_t tile_row_colours(const std::uint8_t* row_bytes, bool mirrored) {
    const auto& spread = mirrored ? kSpreadMirrored : kSpread;
    return spread[row_bytes[0]] | spread[row_bytes[1]] << 1;
}

int colour_at(std::uint64_t colours, int pixel) { return static_cast<int>(colours >> (pixel * 8) & 3); }

// Interleaves the bits of a tile byte with gaps for the second byte's: pixel i (from the left) lands at bits
// 14 - 2i, so `interleaved[low] | interleaved[high] << 1` holds the row's colour numbers two bits each and
// its pixel pairs as nibbles, leftmost first. The mirrored table serves horizontally flipped tiles.
constexpr std::array<std::uint16_t, 256> interleave_bits(bool mirrored) {
    std::array<std::uint16_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        unsigned spread = 0;
        for (int pixel = 0; pixel < 8; ++pixel) {
            const int bit = mirrored ? pixel : 7 - pixel;
            spread |= static_cast<unsigned>(value >> bit & 1) << (14 - 2 * pixel);
        }
        table[value] = static_cast<std::uint16_t>(spread);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kInterleaved = interleave_bits(false);
constexpr std::array<std::uint16_t, 256> kInterleavedMirrored = interleave_bits(true);

// Two pixels, left one first in memory, for each pair of colour numbers (left in the high two bits).
std::array<std::uint64_t, 16> pixel_pairs(const Rgba* palette) {
    std::array<std::uint64_t, 16> pairs{};
    for (int pair = 0; pair < 16; ++pair) pairs[pair] = palette[pair >> 2] | std::uint64_t{palette[pair & 3]} << 32;
    return pairs;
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
    find_line_sprites(machine);
    if (draw_background(machine, row)) ++machine.window_line;
    if (line_sprite_count_ > 0) draw_sprites(machine, row);
}

void GameBoyLcd::find_line_sprites(const GameBoyMachine& machine) {
    constexpr int kSpritesPerLine = 10;
    line_sprite_count_ = 0;
    line_colours_needed_ = false;
    const std::uint8_t lcdc = machine.io[io::kLcdc];
    if ((lcdc & 0x02) == 0) return;
    const unsigned height = (lcdc & 0x04) != 0 ? 16 : 8;
    const int ly = machine.ly;
    // Branch-free: every entry is written at the next free place, which only advances for one on the line.
    int count = 0;
    bool behind = false;
    for (int entry = 0; entry < 40 && count < kSpritesPerLine; ++entry) {
        const std::uint8_t* sprite = &machine.oam[entry * 4];
        const bool on_line = static_cast<unsigned>(ly - (sprite[0] - 16)) < height;
        line_sprites_[count] = static_cast<std::uint8_t>(entry);
        count += on_line ? 1 : 0;
        behind |= on_line && (sprite[3] & 0x80) != 0;
    }
    line_sprite_count_ = count;
    line_colours_needed_ = behind;
}

// Draws the background and window of the current line and fills the line's colour numbers. Returns
// whether the line showed the window.
bool GameBoyLcd::draw_background(GameBoyMachine& machine, std::uint8_t* row) {
    const auto& io = machine.io;
    const std::uint8_t lcdc = io[io::kLcdc];
    const int ly = machine.ly;
    const bool window_active = (lcdc & 0x20) != 0 && ly >= io[io::kWy];
    const int window_start = (io[io::kWx] - 7) & 0xFF;
    if (line_colours_needed_) line_colours_.fill(0);

    if (!machine.color_mode && (lcdc & 0x01) == 0) {
        fill_shade_zero(row);
        return window_active && window_start < kScreenWidth;
    }

    const std::array<Rgba, 32> colours =
        machine.color_mode ? color_palettes(machine.bg_palette) : std::array<Rgba, 32>{};
    const std::array<Rgba, 4> shades = monochrome_palette(io[io::kBgp]);
    // Pixel pairs of each palette, checked against the palette's colours when a tile first uses it on
    // this line and made again only when they changed.
    unsigned pairs_checked = 0;
    const bool unsigned_tiles = (lcdc & 0x10) != 0;
    // Columns [from, to) from one tile map, starting at map column u of map row v.
    auto draw_span = [&](int from, int to, int map, int u, int v) {
        int x = from;
        while (x < to) {
            const int entry = map + (v / 8) * 32 + u / 8;
            const std::uint8_t tile = machine.vram[0][entry];
            const std::uint8_t attributes = machine.color_mode ? machine.vram[1][entry] : 0;
            const int tile_address = unsigned_tiles ? tile * 16 : 0x1000 + static_cast<std::int8_t>(tile) * 16;
            const int tile_row = (attributes & 0x40) != 0 ? 7 - (v & 7) : v & 7;
            const auto& bank = machine.vram[(attributes & 0x08) != 0 ? 1 : 0];
            const std::uint8_t* row_bytes = &bank[tile_address + tile_row * 2];
            const bool mirrored = (attributes & 0x20) != 0;
            const int palette_index = machine.color_mode ? attributes & 7 : 0;
            const Rgba* palette = machine.color_mode ? &colours[palette_index * 4] : shades.data();
            const int first = u & 7;
            const int count = std::min(8 - first, to - x);
            if (count == 8) {
                if ((pairs_checked >> palette_index & 1) == 0) {
                    auto& made_from = pairs_colours_[palette_index];
                    if (std::memcmp(made_from.data(), palette, sizeof made_from) != 0) {
                        std::memcpy(made_from.data(), palette, sizeof made_from);
                        pairs_[palette_index] = pixel_pairs(palette);
                    }
                    pairs_checked |= 1U << palette_index;
                }
                const auto& interleaved = mirrored ? kInterleavedMirrored : kInterleaved;
                const unsigned packed = interleaved[row_bytes[0]] | interleaved[row_bytes[1]] << 1;
                const std::uint64_t* two = pairs_[palette_index].data();
                const std::uint64_t eight[4] = {two[packed >> 12], two[packed >> 8 & 0xF], two[packed >> 4 & 0xF],
                                                two[packed & 0xF]};
                std::memcpy(row + x * 4, eight, sizeof eight);
                if (line_colours_needed_) {
                    const std::uint64_t tile_colours = tile_row_colours(row_bytes, mirrored);
                    std::memcpy(&line_colours_[x], &tile_colours, 8);
                }
                x += 8;
            } else {
                const std::uint64_t tile_colours = tile_row_colours(row_bytes, mirrored);
                for (int pixel = first; pixel < first + count; ++pixel, ++x) {
                    const int colour = colour_at(tile_colours, pixel);
                    line_colours_[x] = static_cast<std::uint8_t>(colour);
                    put(row, x, palette[colour]);
                }
            }
            u = (u + count) & 0xFF;
        }
    };

    const bool showed_window = window_active && window_start < kScreenWidth;
    const int background_end = showed_window ? window_start : kScreenWidth;
    const int background_map = (lcdc & 0x08) != 0 ? 0x1C00 : 0x1800;
    draw_span(0, background_end, background_map, io[io::kScx], (ly + io[io::kScy]) & 0xFF);
    if (showed_window) {
        const int window_map = (lcdc & 0x40) != 0 ? 0x1C00 : 0x1800;
        draw_span(window_start, kScreenWidth, window_map, (window_start + 7 - io[io::kWx]) & 0xFF, machine.window_line);
    }
    return showed_window;
}

void GameBoyLcd::draw_sprites(GameBoyMachine& machine, std::uint8_t* row) {
    const std::uint8_t lcdc = machine.io[io::kLcdc];
    const int height = (lcdc & 0x04) != 0 ? 16 : 8;
    const int ly = machine.ly;
    const std::array<Rgba, 32> colours =
        machine.color_mode ? color_palettes(machine.obj_palette) : std::array<Rgba, 32>{};
    const std::array<Rgba, 4> shades[2] = {monochrome_palette(machine.io[io::kObp0]),
                                           monochrome_palette(machine.io[io::kObp1])};
    for (int i = 0; i < line_sprite_count_; ++i) {
        const std::uint8_t* sprite = &machine.oam[line_sprites_[i] * 4];
        const int line = ly - (sprite[0] - 16);
        const std::uint8_t attributes = sprite[3];
        const int tile = height == 16 ? sprite[2] & 0xFE : sprite[2];
        const int tile_row = (attributes & 0x40) != 0 ? height - 1 - line : line;
        const auto& bank = machine.vram[machine.color_mode && (attributes & 0x08) != 0 ? 1 : 0];
        const std::uint64_t tile_colours = tile_row_colours(&bank[tile * 16 + tile_row * 2], (attributes & 0x20) != 0);
        if (tile_colours == 0) continue;
        const Rgba* palette =
            machine.color_mode ? &colours[(attributes & 7) * 4] : shades[(attributes & 0x10) != 0 ? 1 : 0].data();
        const bool behind_background = (attributes & 0x80) != 0;
        const int left = sprite[1] - 8;
        for (int c = std::max(0, -left); c < std::min(8, kScreenWidth - left); ++c) {
            const int x = left + c;
            const int colour = colour_at(tile_colours, c);
            const bool hidden = colour == 0 || (behind_background && line_colours_[x] != 0);
            Rgba pixel;
            std::memcpy(&pixel, row + x * 4, sizeof pixel);
            put(row, x, hidden ? pixel : palette[colour]);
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
