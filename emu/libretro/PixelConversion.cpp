/*
 * Turns a core's software frame into tightly packed RGBA bytes. The pixel format picks one of two
 * row loops: 16-bit formats look each pixel up in a table of finished RGBA words, and 32-bit
 * pixels are rearranged by shifts. Both loops step through the source by its pitch and through the
 * destination by width x 4.
 */
#include "emu/libretro/PixelConversion.h"

#include <array>
#include <bit>
#include <cstring>

namespace zentaris::libretro {
namespace {

// The top bits are repeated at the bottom so that the range ends meet exactly: 0 stays 0, 16 gives
// 128 + 4 = 132, and 31 gives 248 + 7 = 255. The value must be below 32.
constexpr std::uint8_t widen5(std::uint32_t value) { return static_cast<std::uint8_t>((value << 3) | (value >> 2)); }
// The same for six bits: 32 gives 128 + 2 = 130 and 63 gives 252 + 3 = 255.
constexpr std::uint8_t widen6(std::uint32_t value) { return static_cast<std::uint8_t>((value << 2) | (value >> 4)); }

// RGBA words for every 16-bit source value, built once: a 16-bit frame then costs one lookup a pixel.
template <typename Expand>
std::array<std::uint32_t, 65536> make_table(Expand expand) {
    std::array<std::uint32_t, 65536> table{};
    for (std::uint32_t p = 0; p < table.size(); ++p) {
        const std::array<std::uint8_t, 4> rgba = expand(p);
        // Copying bytes, not shifting them into a word, keeps red first in memory on either byte
        // order.
        std::memcpy(&table[p], rgba.data(), 4);
    }
    return table;
}

// Built at the first call, so a format that never arrives costs nothing. 0x7C00 has 31 in the red
// field and becomes 255, 0, 0, 255.
const std::array<std::uint32_t, 65536>& table_0rgb1555() {
    static const auto table = make_table([](std::uint32_t p) {
        return std::array<std::uint8_t, 4>{widen5((p >> 10) & 31), widen5((p >> 5) & 31), widen5(p & 31), 255};
    });
    return table;
}

const std::array<std::uint32_t, 65536>& table_rgb565() {
    static const auto table = make_table([](std::uint32_t p) {
        // Red needs no mask, as p stays below 65536 and p >> 11 below 32. 0x07E0 gives green 63,
        // hence 0, 255, 0, 255.
        return std::array<std::uint8_t, 4>{widen5(p >> 11), widen6((p >> 5) & 63), widen5(p & 31), 255};
    });
    return table;
}

void convert_16bit_rows(const std::uint8_t* source, std::uint32_t width, std::uint32_t height, std::size_t pitch,
                        const std::array<std::uint32_t, 65536>& table, std::uint8_t* destination) {
    for (std::uint32_t y = 0; y < height; ++y) {
        // The pitch may be larger than the pixels need: at width 256 and pitch 640, row 1 is read
        // from byte 640 but written at byte 1024.
        const std::uint8_t* in = source + y * pitch;
        std::uint8_t* out = destination + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint16_t pixel;
            // memcpy lets the source rows start at any address, aligned or not.
            std::memcpy(&pixel, in + x * 2, 2);
            std::memcpy(out + x * 4, &table[pixel], 4);
        }
    }
}

void convert_xrgb8888_rows(const std::uint8_t* source, std::uint32_t width, std::uint32_t height, std::size_t pitch,
                           std::uint8_t* destination) {
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = source + y * pitch;
        std::uint8_t* out = destination + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, in + x * 4, 4);
            // One word a pixel: red and blue trade places, the top byte becomes opaque alpha.
            std::uint32_t rgba;
            // 0x00112233 becomes 0xFF332211 on a little-endian machine and 0x112233FF on a
            // big-endian one; both lie in memory as 11 22 33 FF.
            if constexpr (std::endian::native == std::endian::little) {
                rgba = ((pixel >> 16) & 0xFFU) | (pixel & 0xFF00U) | ((pixel & 0xFFU) << 16) | 0xFF000000U;
            } else {
                rgba = ((pixel << 8) & 0xFFFFFF00U) | 0xFFU;
            }
            std::memcpy(out + x * 4, &rgba, 4);
        }
    }
}

}  // namespace

void convert_frame_to_rgba(const void* source, std::uint32_t width, std::uint32_t height, std::size_t pitch,
                           std::uint32_t pixel_format, std::uint8_t* destination) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    // Any value other than 1 and 2 is treated as 0RGB1555.
    switch (pixel_format) {
    case 1: convert_xrgb8888_rows(bytes, width, height, pitch, destination); break;
    case 2: convert_16bit_rows(bytes, width, height, pitch, table_rgb565(), destination); break;
    default: convert_16bit_rows(bytes, width, height, pitch, table_0rgb1555(), destination); break;
    }
}

}  // namespace zentaris::libretro
