#include "core/kit/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tolvane::kit {

namespace {

constexpr int kPasses = 3;
constexpr int kComponents = 4;

// The box radii whose three passes have the variance of the Gaussian (boxes of two odd sizes, the smaller first).
std::array<int, kPasses> boxRadii(double sigma) {
    const double ideal = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double smallerCount =
        (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) / (-4.0 * lower - 4.0);
    const int smaller = static_cast<int>(std::lround(smallerCount));
    std::array<int, kPasses> radii{};
    for (int pass = 0; pass < kPasses; ++pass) radii[pass] = ((pass < smaller ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over `count` pixels `step` bytes apart, clamped at both ends; `line` holds a copy of the source.
void boxLine(std::uint8_t* first, int count, std::size_t step, int radius, std::vector<std::uint8_t>& line) {
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < kComponents; ++c) line[i * kComponents + c] = first[i * step + c];
    }
    const int window = 2 * radius + 1;
    auto at = [&](int index, int c) { return line[std::clamp(index, 0, count - 1) * kComponents + c]; };
    for (int c = 0; c < kComponents; ++c) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += at(k, c);
        for (int i = 0; i < count; ++i) {
            first[i * step + c] = static_cast<std::uint8_t>((sum + window / 2) / window);
            sum += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

}  // namespace

void gaussianBlurPremultiplied(std::span<std::uint8_t> pixels, int width, int height, std::size_t bytesPerLine,
                               double sigma) {
    if (!(sigma >= 0.5) || width <= 0 || height <= 0) return;
    if (bytesPerLine < static_cast<std::size_t>(width) * kComponents ||
        pixels.size() < bytesPerLine * static_cast<std::size_t>(height - 1) + static_cast<std::size_t>(width) * 4) {
        return;
    }
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width, height)) * kComponents);
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0) continue;
        for (int y = 0; y < height; ++y) boxLine(pixels.data() + y * bytesPerLine, width, kComponents, radius, line);
        for (int x = 0; x < width; ++x) boxLine(pixels.data() + x * kComponents, height, bytesPerLine, radius, line);
    }
}

}  // namespace tolvane::kit
