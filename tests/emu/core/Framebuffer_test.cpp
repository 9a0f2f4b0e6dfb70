/*
 * Pins down the pixel buffer: four bytes per pixel, zeroed at construction, cut or extended at the
 * end by a resize, and written out as binary PPM. The file tests write into a TempDir and read the
 * bytes back. write_ppm returns an empty optional on success and a text on failure.
 */
#include "emu/core/Framebuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace zentaris {
namespace {

using tolvane::testing::readFile;
using tolvane::testing::TempDir;

TEST(Framebuffer, NewBufferIsTransparentBlackOfExactSize) {
    Framebuffer frame(3, 2);
    // 3 x 2 pixels x 4 bytes = 24.
    EXPECT_EQ(frame.pixels(), std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(frame.lit_pixel_count(), 0u);
    EXPECT_TRUE(Framebuffer(0, 0).pixels().empty());
}

TEST(Framebuffer, ResizeKeepsByteOffsetsAndIgnoresSameSize) {
    Framebuffer frame(2, 1);
    frame.pixels() = {1, 2, 3, 4, 5, 6, 7, 8};
    frame.resize(1, 1);
    EXPECT_EQ(frame.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    frame.resize(1, 1);
    EXPECT_EQ(frame.pixels().size(), 4u);
    frame.resize(1, 2);
    // Growth appends zeros: the 5 to 8 cut off by the first resize must not come back.
    EXPECT_EQ(frame.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(frame.width(), 1u);
    EXPECT_EQ(frame.height(), 2u);
}

TEST(Framebuffer, LitPixelsLookAtColourNotAlpha) {
    Framebuffer frame(3, 1);
    // Alpha 255 on black is not lit, while blue 1 and red 9 count even with alpha 0, which gives
    // 2.
    frame.pixels() = {0, 0, 0, 255, 0, 0, 1, 0, 9, 0, 0, 0};
    EXPECT_EQ(frame.lit_pixel_count(), 2u);
}

TEST(Framebuffer, PpmDropsAlphaAndTruncatesAnOlderFile) {
    TempDir dir;
    // Longer than the 17 bytes written below, so a leftover tail would show.
    auto path = dir.write("frame.ppm", std::string(100, 'x'));
    Framebuffer frame(2, 1);
    frame.pixels() = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(frame.write_ppm(path).has_value());
    // 11 header bytes plus 2 pixels x 3 colour bytes make 17.
    EXPECT_EQ(readFile(path), std::string("P6\n2 1\n255\n\x01\x02\x03\x05\x06\x07", 17));
}

TEST(Framebuffer, EmptyPpmHasOnlyTheHeader) {
    TempDir dir;
    auto path = dir.path() / "empty.ppm";
    EXPECT_FALSE(Framebuffer(0, 0).write_ppm(path).has_value());
    EXPECT_EQ(readFile(path), "P6\n0 0\n255\n");
}

TEST(Framebuffer, PpmIntoAMissingFolderReportsTheError) {
    TempDir dir;
    auto failure = Framebuffer(1, 1).write_ppm(dir.path() / "missing" / "frame.ppm");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("missing"), std::string::npos);
}

}  // namespace
}  // namespace zentaris
