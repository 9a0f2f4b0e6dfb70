#include "core/kit/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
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

// Division of a window's sum by its size, rounded to nearest, as a multiplication by a 40-bit reciprocal: exact
// for sums of up to 256 times a window below 2^16 pixels; wider windows divide.
class WindowAverage {
public:
    explicit WindowAverage(int window)
        : window_(window),
          reciprocal_(((std::uint64_t{1} << 40) + static_cast<std::uint64_t>(window) - 1) /
                      static_cast<std::uint64_t>(window)) {}
    std::uint8_t operator()(int sum) const {
        const auto rounded = static_cast<std::uint64_t>(sum + window_ / 2);
        return static_cast<std::uint8_t>(window_ < (1 << 16) ? (rounded * reciprocal_) >> 40 : rounded / window_);
    }

private:
    int window_;
    std::uint64_t reciprocal_;
};

// One box pass along a row of `count` pixels, clamped at both ends; `line` holds a copy of the source.
void boxRow(std::uint8_t* row, int count, int radius, std::vector<std::uint8_t>& line) {
    std::copy(row, row + static_cast<std::size_t>(count) * kComponents, line.begin());
    const WindowAverage average(2 * radius + 1);
    const auto at = [&](int index) { return line.data() + std::clamp(index, 0, count - 1) * kComponents; };
    std::array<int, kComponents> sum{};
    for (int k = -radius; k <= radius; ++k) {
        for (int c = 0; c < kComponents; ++c) sum[c] += at(k)[c];
    }
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entering = at(i + radius + 1);
        const std::uint8_t* leaving = at(i - radius);
        for (int c = 0; c < kComponents; ++c) {
            row[i * kComponents + c] = average(sum[c]);
            sum[c] += entering[c] - leaving[c];
        }
    }
}

// One box pass down the columns, a whole row at a time so that memory is read in order; `source` holds a copy
// of the rows and `sums` one running sum for each byte of a row.
void boxColumns(std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine, int radius, std::uint8_t* source,
                std::vector<int>& sums) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kComponents;
    for (int y = 0; y < height; ++y) {
        std::copy(pixels + y * bytesPerLine, pixels + y * bytesPerLine + rowBytes, source + y * rowBytes);
    }
    const WindowAverage average(2 * radius + 1);
    const auto at = [&](int y) { return source + std::clamp(y, 0, height - 1) * rowBytes; };
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = -radius; k <= radius; ++k) {
        const std::uint8_t* row = at(k);
        for (std::size_t b = 0; b < rowBytes; ++b) sums[b] += row[b];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = pixels + y * bytesPerLine;
        const std::uint8_t* entering = at(y + radius + 1);
        const std::uint8_t* leaving = at(y - radius);
        for (std::size_t b = 0; b < rowBytes; ++b) {
            out[b] = average(sums[b]);
            sums[b] += entering[b] - leaving[b];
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
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kComponents;
    std::vector<std::uint8_t> line(rowBytes);
    // The copy of the rows is written whole before each pass reads it: no need to clear it first.
    const std::unique_ptr<std::uint8_t[]> rows =
        std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * static_cast<std::size_t>(height));
    std::vector<int> sums(rowBytes);
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0) continue;
        for (int y = 0; y < height; ++y) boxRow(pixels.data() + y * bytesPerLine, width, radius, line);
        boxColumns(pixels.data(), width, height, bytesPerLine, radius, rows.get(), sums);
    }
}

}  // namespace tolvane::kit
