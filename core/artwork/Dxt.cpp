/*
 * Turns DXT1, DXT3 and DXT5 blocks into tightly packed RGBA rows, four bytes a pixel. decodeDxt
 * walks the blocks left to right and top to bottom, builds each block's small colour and alpha
 * tables with the helpers above it, then looks up every pixel by its index. Nothing is kept
 * between calls.
 */
#include "core/artwork/Dxt.h"

#include <array>

namespace tolvane::artwork {

namespace {

using Colour = std::array<std::uint8_t, 4>;

// Scales each field so that its largest value gives exactly 255; division truncates, so a five-bit
// 16 becomes 16 * 255 / 31 = 131.
Colour widen565(unsigned value) {
    return {static_cast<std::uint8_t>(((value >> 11) & 0x1F) * 255 / 31),
            static_cast<std::uint8_t>(((value >> 5) & 0x3F) * 255 / 63),
            static_cast<std::uint8_t>((value & 0x1F) * 255 / 31), 255};
}

// The four colours of a colour block; `allowThreeColours` lets DXT1's order of the two colours choose the
// three-colour palette with its transparent entry.
std::array<Colour, 4> palette(const std::uint8_t* block, bool allowThreeColours) {
    const unsigned c0 = block[0] | (block[1] << 8);
    const unsigned c1 = block[2] | (block[3] << 8);
    const Colour a = widen565(c0);
    const Colour b = widen565(c1);
    std::array<Colour, 4> colours{a, b, {}, {}};
    // The comparison uses the packed 16-bit values, not the widened channels. Equal values take
    // the three-colour branch when it is allowed, so index 3 is then transparent black.
    if (c0 > c1 || !allowThreeColours) {
        for (int ch = 0; ch < 3; ++ch) {
            colours[2][ch] = static_cast<std::uint8_t>((2 * a[ch] + b[ch]) / 3);
            colours[3][ch] = static_cast<std::uint8_t>((a[ch] + 2 * b[ch]) / 3);
        }
        colours[2][3] = 255;
        colours[3][3] = 255;
    } else {
        for (int ch = 0; ch < 3; ++ch) colours[2][ch] = static_cast<std::uint8_t>((a[ch] + b[ch]) / 2);
        colours[2][3] = 255;
        colours[3] = {0, 0, 0, 0};
    }
    return colours;
}

// The sixteen alpha values of a DXT3 or DXT5 alpha half-block, in pixel order.
std::array<std::uint8_t, 16> explicitAlpha(const std::uint8_t* block) {
    std::array<std::uint8_t, 16> alpha{};
    for (int i = 0; i < 16; ++i) {
        // The low nibble of each byte belongs to the earlier pixel. Multiplying by 17 spreads
        // 0..15 over 0..255 exactly.
        const unsigned nibble = (block[i / 2] >> ((i % 2) * 4)) & 0x0F;
        alpha[i] = static_cast<std::uint8_t>(nibble * 17);
    }
    return alpha;
}

// The order of the two end values picks the table: 200 and 60 give six steps between them, the
// first (6 * 200 + 60) / 7 = 180; 60 and 200 give four, the first (4 * 60 + 200) / 5 = 88, plus
// fixed 0 and 255.
std::array<std::uint8_t, 16> interpolatedAlpha(const std::uint8_t* block) {
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    std::array<unsigned, 8> table{a0, a1};
    if (a0 > a1) {
        for (unsigned i = 1; i <= 6; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (unsigned i = 1; i <= 4; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 5 uses bits 15 to 17), so all six bytes are
    // joined, lowest first, before any is read.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= std::uint64_t{block[2 + i]} << (8 * i);
    std::array<std::uint8_t, 16> alpha{};
    for (int i = 0; i < 16; ++i) alpha[i] = static_cast<std::uint8_t>(table[(bits >> (3 * i)) & 7]);
    return alpha;
}

}  // namespace

std::size_t dxtBlockBytes(DxtFormat format) { return format == DxtFormat::dxt1 ? 8 : 16; }

std::vector<std::uint8_t> decodeDxt(DxtFormat format, std::span<const std::uint8_t> blocks, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(height), 0);
    const std::size_t blockBytes = dxtBlockBytes(format);
    // Rounded up, as a partly covered edge still has a whole block: 5 pixels need 2 columns.
    const int columns = (width + 3) / 4;
    const int rows = (height + 3) / 4;
    std::size_t position = 0;
    for (int blockRow = 0; blockRow < rows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < columns; ++blockColumn) {
            // Data that ends early leaves the remaining pixels transparent black. position never
            // passes the size, so the unsigned subtraction cannot wrap.
            if (blocks.size() - position < blockBytes) return rgba;
            const std::uint8_t* block = blocks.data() + position;
            position += blockBytes;
            const std::uint8_t* colourBlock = format == DxtFormat::dxt1 ? block : block + 8;
            const std::array<Colour, 4> colours = palette(colourBlock, format == DxtFormat::dxt1);
            std::array<std::uint8_t, 16> alpha{};
            if (format == DxtFormat::dxt3) alpha = explicitAlpha(block);
            if (format == DxtFormat::dxt5) alpha = interpolatedAlpha(block);
            // The top byte is widened before its shift, since 128 or more shifted by 24 would not
            // fit a signed int.
            const std::uint32_t indices =
                colourBlock[4] | (colourBlock[5] << 8) | (colourBlock[6] << 16) | (std::uint32_t{colourBlock[7]} << 24);
            for (int j = 0; j < 4; ++j) {
                const int y = blockRow * 4 + j;
                if (y >= height) break;
                for (int k = 0; k < 4; ++k) {
                    const int x = blockColumn * 4 + k;
                    if (x >= width) break;
                    const int pixel = 4 * j + k;
                    // A copy, because the alpha set next belongs to this pixel alone and the
                    // palette entry serves others.
                    Colour colour = colours[(indices >> (2 * pixel)) & 3];
                    if (format != DxtFormat::dxt1) colour[3] = alpha[pixel];
                    std::uint8_t* out =
                        rgba.data() + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 4;
                    for (int ch = 0; ch < 4; ++ch) out[ch] = colour[ch];
                }
            }
        }
    }
    return rgba;
}

}  // namespace tolvane::artwork
