/*
 * Finds the picture between dark bars by walking inward from both edges of an RGBA frame until a
 * sampled row is bright enough, then returns that range only if cropping is worthwhile.
 */
#include "core/artwork/Letterbox.h"

namespace tolvane::artwork {

namespace {

constexpr int kSmallestSide = 120;
constexpr int kDarkSum = 36;

bool rowHasContent(const std::uint8_t* row, int width) {
    int bright = 0;
    for (int x = 0; x < width; x += 4) {
        const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
        if (pixel[0] + pixel[1] + pixel[2] > kDarkSum) ++bright;
    }
    // At width 640, 160 pixels are sampled and 10 must be bright, so a few noisy pixels in a bar
    // do not count as picture.
    return width < 256 ? bright > 3 : bright >= width / 64;
}

}  // namespace

std::optional<RowRange> letterboxContentRows(std::span<const std::uint8_t> rgba, int width, int height) {
    if (width < kSmallestSide || height < kSmallestSide) return std::nullopt;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() < rowBytes * static_cast<std::size_t>(height)) return std::nullopt;
    const auto hasContent = [&](int y) {
        return rowHasContent(rgba.data() + rowBytes * static_cast<std::size_t>(y), width);
    };

    // The fallback when no row qualifies: a black frame 300 high gets top 100 and bottom 200, and
    // those 101 rows fail the half-height test below.
    int top = height / 3;
    for (int y = 0; y < height / 3; ++y) {
        if (hasContent(y)) {
            top = y;
            break;
        }
    }
    int bottom = 2 * height / 3;
    for (int y = height - 1; y > 2 * height / 3; --y) {
        if (hasContent(y)) {
            bottom = y;
            break;
        }
    }
    const int content = bottom - top + 1;
    if (content >= height / 2 && (top > 4 || bottom < height - 5)) return RowRange{top, content};
    return std::nullopt;
}

}  // namespace tolvane::artwork
