#include "emu/cores/nes/NesRenderer.h"

#include <gtest/gtest.h>

#include <array>

#include "emu/cores/nes/NesCore.h"
#include "tests/emu/nes/InesImage.h"
#include "tests/emu/support/FrameHash.h"

namespace zentaris::nes {
namespace {

using testing::InesImage;
using Rgb = std::array<std::uint8_t, 3>;

Rgb pixelAt(const Framebuffer& frame, int x, int y) {
    const auto* p = frame.pixels().data() + (static_cast<std::size_t>(y) * frame.width() + x) * 4;
    EXPECT_EQ(p[3], 255);
    return {p[0], p[1], p[2]};
}

constexpr Rgb kBackdrop = {0x4C, 0x9A, 0xEC};  // system colour 0x21
constexpr Rgb kColour1 = {0x98, 0x22, 0x20};   // 0x16
constexpr Rgb kColour2 = {0x74, 0xC4, 0x00};   // 0x29
constexpr Rgb kColour3 = {0xEC, 0xEE, 0xEC};   // 0x30

// A CHR RAM cartridge with tile 1 = solid colour 1, tile 2 = left column colour 3, and palettes set.
struct Scene {
    Scene() : core(InesImage{.chrBanks = 0, .vertical = true}.load()), m(core->machine()) {
        for (int row = 0; row < 8; ++row) {
            m.write_video(static_cast<std::uint16_t>(16 + row), 0xFF);
            m.write_video(static_cast<std::uint16_t>(32 + row), 0x80);
            m.write_video(static_cast<std::uint16_t>(32 + 8 + row), 0x80);
        }
        m.palette[0] = 0x21;
        for (int group : {0, 1, 4, 5}) {
            m.palette[group * 4 + 1] = 0x16;
            m.palette[group * 4 + 2] = 0x29;
            m.palette[group * 4 + 3] = 0x30;
        }
        m.palette[1 * 4 + 1] = 0x30;  // background group 1 draws colour 1 as white
    }
    const Framebuffer& render() {
        render_frame(m, frame);
        return frame;
    }
    void sprite(int number, int y, int tile, int attributes, int x) {
        m.oam[number * 4] = static_cast<std::uint8_t>(y);
        m.oam[number * 4 + 1] = static_cast<std::uint8_t>(tile);
        m.oam[number * 4 + 2] = static_cast<std::uint8_t>(attributes);
        m.oam[number * 4 + 3] = static_cast<std::uint8_t>(x);
    }

    std::unique_ptr<NesCore> core;
    NesMachine& m;
    Framebuffer frame{256, 240};
};

TEST(NesRender, BackdropAloneWhenBothLayersAreOff) {
    Scene scene;
    scene.m.name_tables[0] = 1;
    scene.sprite(0, 10, 1, 0, 10);
    const auto& frame = scene.render();
    EXPECT_EQ(pixelAt(frame, 0, 0), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 12, 12), kBackdrop);
}

TEST(NesRender, BackgroundTilesAttributesAndScroll) {
    Scene scene;
    scene.m.ppu_mask = 0x08;
    scene.m.name_tables[0] = 1;          // tile (0,0) of table 0
    scene.m.name_tables[2] = 1;          // tile (2,0): attribute quadrant x bit 1 set
    scene.m.name_tables[0x3C0] = 0x04;   // group 1 for the top-left quadrant's right half
    scene.m.name_tables[0x400 + 0] = 2;  // table 1, tile (0,0)
    const auto& frame = scene.render();
    EXPECT_EQ(pixelAt(frame, 0, 0), kColour1);
    EXPECT_EQ(pixelAt(frame, 7, 7), kColour1);
    EXPECT_EQ(pixelAt(frame, 8, 0), kBackdrop) << "tile 0 is transparent";
    EXPECT_EQ(pixelAt(frame, 16, 0), kColour3) << "palette group 1";

    scene.m.scroll_x = 8;
    scene.m.scroll_y = 236;
    const auto& scrolled = scene.render();
    EXPECT_EQ(pixelAt(scrolled, 0, 4), kBackdrop) << "tile 1 moved off the left edge";
    EXPECT_EQ(pixelAt(scrolled, 8, 4), kColour3) << "tile 2 now at x 8, row 0 shown from y 4";
    EXPECT_EQ(pixelAt(scrolled, 248, 4), kColour3) << "table 1's first tile at the right edge";
    EXPECT_EQ(pixelAt(scrolled, 249, 4), kBackdrop);
}

TEST(NesRender, SpritesPositionFlipAndPriority) {
    Scene scene;
    scene.m.ppu_mask = 0x10;
    scene.sprite(5, 0, 2, 0x00, 10);   // left column, rows 1 to 8
    scene.sprite(6, 20, 2, 0x40, 10);  // flipped: right column
    scene.sprite(7, 239, 1, 0, 40);    // not drawn
    scene.sprite(8, 235, 1, 0, 252);   // clipped at the right and bottom
    scene.sprite(1, 50, 1, 0x01, 60);  // group 1 over sprite 2
    scene.sprite(2, 50, 2, 0x00, 60);
    scene.m.palette[0x10 + 4 + 1] = 0x29;
    const auto& frame = scene.render();
    EXPECT_EQ(pixelAt(frame, 10, 0), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 10, 1), kColour3);
    EXPECT_EQ(pixelAt(frame, 10, 8), kColour3);
    EXPECT_EQ(pixelAt(frame, 10, 9), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 11, 1), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 17, 21), kColour3);
    EXPECT_EQ(pixelAt(frame, 10, 21), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 40, 239), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 255, 239), kColour1);
    EXPECT_EQ(pixelAt(frame, 60, 51), kColour2) << "sprite 1 is on top of sprite 2";
}

TEST(NesRender, VerticalFlipUsesThePatternRowsBackwards) {
    Scene scene;
    scene.m.ppu_mask = 0x10;
    scene.m.write_video(48, 0x80);  // tile 3: only its top row, colour 1
    scene.sprite(0, 100, 3, 0x80, 0);
    const auto& frame = scene.render();
    EXPECT_EQ(pixelAt(frame, 0, 101), kBackdrop);
    EXPECT_EQ(pixelAt(frame, 0, 108), kColour1);
}

struct GoldenFrame {
    int frames;
    std::uint64_t hash;
};

// Looked at as pictures: columns of framed squares with a centre dot, alternating with empty columns, in two
// palette groups, scrolled left by one pixel a frame, with the empty second name table coming in from the
// right; the red and white diamond moves right along rows 113 to 120 and wraps round (frame 200: x 63).
const GoldenFrame kGolden[] = {
    {1, 3979724633586633509ULL},
    {60, 13913200448501784053ULL},
    {200, 12523808978701288709ULL},
};

TEST(NesDemo, GoldenFrames) {
    for (const auto& golden : kGolden) {
        SCOPED_TRACE(golden.frames);
        auto core = std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Zentaris NES 6502 Demo").value());
        for (int frame = 0; frame < golden.frames; ++frame) core->step_frame();
        EXPECT_EQ(zentaris::testing::frameHash(core->framebuffer().pixels()), golden.hash);
    }
}

TEST(NesDemo, DiamondMovesAlongRow113) {
    auto core = std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo").value());
    for (int frame = 0; frame < 60; ++frame) core->step_frame();
    // The picture shows the sprite record of the previous frame's NMI.
    const int x = core->machine().oam[3] - 1;
    EXPECT_EQ(core->machine().oam[0], 0x70);
    EXPECT_EQ(pixelAt(core->framebuffer(), x + 3, 113), kColour1) << "the diamond's red tip";
    EXPECT_EQ(pixelAt(core->framebuffer(), x + 3, 114), kColour3) << "its white centre";
    EXPECT_EQ(pixelAt(core->framebuffer(), x + 3, 112), (Rgb{0, 0, 0})) << "black backdrop above it";
    EXPECT_EQ(core->machine().scroll_x, 60);
}

}  // namespace
}  // namespace zentaris::nes
