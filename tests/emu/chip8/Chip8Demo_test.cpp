#include <gtest/gtest.h>

#include "emu/cores/chip8/Chip8Core.h"
#include "tests/emu/support/FrameHash.h"

namespace zentaris::chip8 {
namespace {

TEST(Chip8Demo, IsTheFortyNineByteBouncingLetter) {
    auto rom = Chip8Core::built_in_demo_rom();
    ASSERT_EQ(rom.size(), 49u);
    EXPECT_EQ(rom[0x2C], 0x82);
    EXPECT_EQ(rom[48], 0x44);
}

struct GoldenFrame {
    int frames;
    std::size_t litPixels;
    std::uint64_t hash;
};

// Looked at as pictures: after 1 frame the letter has been drawn and erased within the frame (blank); after
// 30 frames the W stands at column 36, row 12, moving up and right after bouncing off row 25; after 100
// frames it has crossed to column 56 and back past column 2, and stands at column 4, row 22.
const GoldenFrame kGolden[] = {
    {1, 0, 1288157441003561765ULL},
    {30, 13, 13214702372132148003ULL},
    {100, 13, 1327047139432250531ULL},
};

TEST(Chip8Demo, GoldenFrames) {
    for (const auto& golden : kGolden) {
        SCOPED_TRACE(golden.frames);
        auto core = std::move(Chip8Core::from_rom(Chip8Core::built_in_demo_rom(), "Zentaris CHIP-8 Demo").value());
        for (int frame = 0; frame < golden.frames; ++frame) core->step_frame();
        EXPECT_EQ(core->frame_count(), static_cast<std::uint64_t>(golden.frames));
        // lit_pixel_count would count the dark colour too: count the cyan cells instead.
        std::size_t cyan = 0;
        const auto& pixels = core->framebuffer().pixels();
        for (std::size_t offset = 0; offset < pixels.size(); offset += 4) cyan += pixels[offset] == 56;
        EXPECT_EQ(cyan, golden.litPixels);
        EXPECT_EQ(testing::frameHash(pixels), golden.hash);
    }
}

}  // namespace
}  // namespace zentaris::chip8
