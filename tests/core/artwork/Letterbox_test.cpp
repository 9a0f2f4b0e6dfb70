/*
 * Checks which rows letterboxContentRows keeps of an RGBA picture. The tests paint a grey band on
 * black with frame and compare the returned top and height; an empty result means the picture
 * stays whole.
 */
#include "core/artwork/Letterbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane::artwork {
namespace {

// A frame black but for the rows [first, last], which are mid grey.
std::vector<std::uint8_t> frame(int width, int height, int first, int last) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = 128;
            pixel[3] = 255;
        }
    }
    return rgba;
}

TEST(Letterbox, FilmBarsAreCut) {
    const auto rows = letterboxContentRows(frame(1920, 1080, 140, 939), 1920, 1080);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->top, 140);
    EXPECT_EQ(rows->height, 800);
}

// Rows 4 to 475 leave four dark rows at each end, which is too few to cut. Ending at 474 leaves
// five at the bottom, so the content is 474 - 4 + 1 = 471 rows.
TEST(Letterbox, FourDarkRowsAtEachEndStayButAFifthAtTheBottomIsCut) {
    EXPECT_FALSE(letterboxContentRows(frame(640, 480, 4, 475), 640, 480));
    const auto rows = letterboxContentRows(frame(640, 480, 4, 474), 640, 480);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->top, 4);
    EXPECT_EQ(rows->height, 471);
}

TEST(Letterbox, ANarrowBandOrASmallFrameStaysWhole) {
    EXPECT_FALSE(letterboxContentRows(frame(640, 480, 192, 287), 640, 480));
    EXPECT_FALSE(letterboxContentRows(frame(100, 400, 100, 299), 100, 400));
}

TEST(Letterbox, SparseBrightnessBelowTheShareIsNoContent) {
    // 1920 wide needs 30 bright samples a row; a row with 29 bright samples counts as dark.
    auto rgba = frame(1920, 1080, 140, 939);
    // Only every fourth column is painted, since those are the ones sampled: x = 0, 4, ..., 112
    // makes 29 samples, and x = 116 below adds the thirtieth.
    for (int x = 0; x < 29 * 4; x += 4) {
        std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(20) * 1920 + x) * 4;
        pixel[0] = 255;
    }
    EXPECT_EQ(letterboxContentRows(rgba, 1920, 1080)->top, 140);
    std::uint8_t* thirtieth = rgba.data() + (static_cast<std::size_t>(20) * 1920 + 29 * 4) * 4;
    thirtieth[0] = 255;
    EXPECT_EQ(letterboxContentRows(rgba, 1920, 1080)->top, 20);
}

}  // namespace
}  // namespace tolvane::artwork
