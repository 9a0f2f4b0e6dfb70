#include "core/artwork/Dxt.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstdlib>
#include <random>

namespace tolvane::artwork {
namespace {

struct FormatCase {
    DxtFormat format;
    int squishFlag;
};

class DxtAgainstSquish : public ::testing::TestWithParam<FormatCase> {};

// Random blocks decode as the reference decoder does them, within two levels of rounding a channel.
TEST_P(DxtAgainstSquish, AgreesWithinTwoLevels) {
    const auto [format, flag] = GetParam();
    const int width = 64;
    const int height = 32;
    std::mt19937 random(7);
    std::vector<std::uint8_t> blocks((width / 4) * (height / 4) * dxtBlockBytes(format));
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(random());
    // Equal colours in some blocks, so DXT1's three-colour rule is met too.
    for (std::size_t at = 0; at < blocks.size(); at += dxtBlockBytes(format) * 5) {
        std::uint8_t* colours = blocks.data() + at + (format == DxtFormat::dxt1 ? 0 : 8);
        colours[2] = colours[0];
        colours[3] = colours[1];
    }
    const std::vector<std::uint8_t> ours = decodeDxt(format, blocks, width, height);
    std::vector<std::uint8_t> reference(width * height * 4);
    squish::DecompressImage(reference.data(), width, height, blocks.data(), flag);
    ASSERT_EQ(ours.size(), reference.size());
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - reference[i]));
    EXPECT_LE(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, DxtAgainstSquish,
                         ::testing::Values(FormatCase{DxtFormat::dxt1, squish::kDxt1},
                                           FormatCase{DxtFormat::dxt3, squish::kDxt3},
                                           FormatCase{DxtFormat::dxt5, squish::kDxt5}));

TEST(Dxt, EqualColoursMakeIndexThreeTransparentBlack) {
    // Colour 0 = colour 1 = pure red; indices: pixel 0 uses 0, pixel 1 uses 2, every other pixel 3.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0xF8, 0xFF, 0xFF, 0xFF};
    const auto rgba = decodeDxt(DxtFormat::dxt1, block, 4, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 4, rgba.begin() + 8),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 8, rgba.begin() + 12), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(Dxt, ChannelsWidenWithTruncation) {
    // Colour 0: red 4 (5 bits), green 0, blue 0; all indices 0.
    const std::uint8_t block[8] = {0x00, 0x20, 0x00, 0x00, 0, 0, 0, 0};
    const auto rgba = decodeDxt(DxtFormat::dxt1, block, 1, 1);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{32, 0, 0, 255}));
}

TEST(Dxt, AWidthOfTwoHundredFiftyTakesSixtyThreeBlockColumns) {
    // 63 white blocks then one red one: the red block starts the second block row.
    std::vector<std::uint8_t> blocks;
    for (int i = 0; i < 63; ++i) blocks.insert(blocks.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    blocks.insert(blocks.end(), {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});
    const auto rgba = decodeDxt(DxtFormat::dxt1, blocks, 250, 8);
    ASSERT_EQ(rgba.size(), 250u * 8 * 4);
    EXPECT_EQ(rgba[249 * 4], 255);          // last column of row 0: white
    EXPECT_EQ(rgba[(4 * 250) * 4 + 1], 0);  // row 4, column 0: red
    EXPECT_EQ(rgba[(4 * 250) * 4 + 3], 255);
    EXPECT_EQ(rgba[(4 * 250 + 4) * 4 + 3], 0);  // row 4, column 4: never reached
}

TEST(Dxt, InputCutShortLeavesTheRestTransparent) {
    const std::vector<std::uint8_t> oneBlockAndAHalf(24, 0xFF);
    const auto rgba = decodeDxt(DxtFormat::dxt5, oneBlockAndAHalf, 8, 4);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[4 * 4 + 3], 0);
}

TEST(Dxt, Dxt5AlphaTables) {
    // a0 = 10 < a1 = 250: the five-step table; index 6 is 0 and 7 is 255. Pixels: indices 0,1,2,6,7,...
    std::uint8_t block[16] = {10, 250};
    const std::uint64_t indices = 0 | (1 << 3) | (2 << 6) | (6 << 9) | (7 << 12);
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
    const auto rgba = decodeDxt(DxtFormat::dxt5, block, 4, 4);
    EXPECT_EQ(rgba[3], 10);
    EXPECT_EQ(rgba[7], 250);
    EXPECT_EQ(rgba[11], (4 * 10 + 1 * 250) / 5);
    EXPECT_EQ(rgba[15], 0);
    EXPECT_EQ(rgba[19], 255);
}

}  // namespace
}  // namespace tolvane::artwork
