/*
 * Checks gaussianBlurPremultiplied on small pictures of four bytes per pixel, through a helper
 * that owns the bytes and passes a tightly packed stride. The tests hold the result against
 * properties of a blur: a flat picture stays flat, a step turns into the error function, and
 * swapping the axes swaps the result. Parameters the function cannot use must leave the buffer as
 * it was.
 */
#include "core/kit/GaussianBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane::kit {
namespace {

struct Pixels {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;

    Pixels(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {}
    // Pixels lie row by row: pixel (2, 1) of a picture 5 wide starts at byte (1 * 5 + 2) * 4 = 28.
    // The range is not checked, so callers stay inside the picture.
    std::uint8_t* at(int x, int y) { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    void blur(double sigma) {
        gaussianBlurPremultiplied(bytes, width, height, static_cast<std::size_t>(width) * 4, sigma);
    }
};

TEST(GaussianBlur, AnEvenPictureStaysEvenUpToItsEdges) {
    Pixels p(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t v[4] = {200, 100, 50, 255};
            std::copy(v, v + 4, p.at(x, y));
        }
    }
    p.blur(8);
    // If pixels outside the picture counted as zero, a corner at sigma 8 would keep little more
    // than a quarter of its value, about 70 instead of 255 in alpha.
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}, {0, 29}}) {
        EXPECT_EQ(p.at(x, y)[0], 200);
        EXPECT_EQ(p.at(x, y)[3], 255) << "edges do not fade to transparent";
    }
}

TEST(GaussianBlur, AStepFollowsTheGaussianProfile) {
    const double sigma = 6;
    Pixels p(200, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 100; x < 200; ++x) std::fill(p.at(x, y), p.at(x, y) + 4, 255);
    }
    p.blur(sigma);
    for (int x = 70; x < 130; ++x) {
        // The step between pixels 99 and 100 lies at 99.5.
        const double expected = 255.0 * 0.5 * (1 + std::erf((x - 99.5) / (sigma * std::sqrt(2.0))));
        // Pixel 99 is expected at about 119 and pixel 100 at about 136; the two mirror each other
        // and add up to 255.
        EXPECT_NEAR(p.at(x, 1)[1], expected, 6.0) << x;
    }
    EXPECT_EQ(p.at(0, 0)[0], 0);
    EXPECT_EQ(p.at(199, 2)[0], 255);
}

TEST(GaussianBlur, TinyOrInvalidInputIsLeftAlone) {
    Pixels p(5, 5);
    p.at(2, 2)[3] = 255;
    const auto before = p.bytes;
    p.blur(0.2);
    EXPECT_EQ(p.bytes, before);
    gaussianBlurPremultiplied(p.bytes, 5, 5, 4, 3);  // a line shorter than the width
    EXPECT_EQ(p.bytes, before);
    // The same picture does change at sigma 1.5, so the comparisons above would have noticed a
    // blur.
    p.blur(1.5);
    EXPECT_LT(p.at(2, 2)[3], 255);
    EXPECT_GT(p.at(1, 2)[3], 0);
}

TEST(GaussianBlur, ColumnsAreBlurredAsRowsAre) {
    // A picture and its transpose, blurred, are each other's transpose up to the rounding of the six passes, which
    // run across then down in one and down then across in the other.
    Pixels wide(37, 23);
    Pixels tall(23, 37);
    std::uint32_t seed = 12345;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            for (int c = 0; c < 4; ++c) {
                // Unsigned arithmetic wraps at 2^32, so each run gets the same bytes. The top byte
                // is used because the low bits of such a generator repeat after short periods.
                seed = seed * 1103515245 + 12345;
                wide.at(x, y)[c] = tall.at(y, x)[c] = static_cast<std::uint8_t>(seed >> 24);
            }
        }
    }
    for (const double sigma : {0.8, 2.5, 9.0, 40.0}) {
        Pixels a = wide;
        Pixels b = tall;
        a.blur(sigma);
        b.blur(sigma);
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(a.at(x, y)[c], b.at(y, x)[c], 3) << sigma << " " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace tolvane::kit
