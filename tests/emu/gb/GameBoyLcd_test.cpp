/*
 * Drives the LCD by clock counts and judges it by the RGBA pixels and machine registers it leaves
 * behind. Each test writes tiles, maps, sprites and io registers straight into a GameBoyMachine,
 * calls run_lines to advance the LCD into a shared pixel buffer, and reads shades back. Set-up has
 * to come before the run that completes the line under test, since a line is painted in one go
 * when its time is up. The line position lives in the machine and carries over between runs, so a
 * register changed between two runs affects later lines and leaves painted ones alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "emu/cores/gb/GameBoyLcd.h"

namespace zentaris::gb {
namespace {

// RGB of shades 0 to 3, lightest first. shade() looks pixels up here, so the table has to match
// the colours the LCD writes in monochrome mode.
constexpr std::uint8_t kShadeRgb[4][3] = {{224, 248, 208}, {136, 192, 112}, {52, 104, 86}, {8, 24, 32}};

// A monochrome machine with the LCD on, the identity palette, tile 1 solid colour 3 and tile 2 solid
// colour 1 in the unsigned tile area, and every map entry 0 (tile 0 is blank).
class GameBoyLcdTest : public ::testing::Test {
protected:
    // The pixel buffer starts as all zeros, alpha included, so a pixel that was never painted
    // matches no shade.
    explicit GameBoyLcdTest(bool color_mode = false)
        : machine(GameBoyCartridge(std::vector<std::uint8_t>(32768, 0), BankController::None, 8192), color_mode),
          pixels(kScreenWidth * kScreenHeight * 4, 0) {
        machine.io[io::kLcdc] = 0x91;
        // 0xE4 is 11 10 01 00 in binary, two bits per colour from the low end, so colour n gives
        // shade n. 0x1B is the reverse: colour 3 gives shade 0.
        machine.io[io::kBgp] = 0xE4;
        machine.io[io::kObp0] = 0xE4;
        machine.io[io::kObp1] = 0x1B;
        for (int row = 0; row < 8; ++row) {
            // A tile takes 16 bytes, two per row, one for each bit plane. Tile 1 starts at 16 and
            // sets both planes for colour 3; tile 2 starts at 32 and sets the low plane alone for
            // colour 1.
            machine.vram[0][16 + row * 2] = 0xFF;
            machine.vram[0][16 + row * 2 + 1] = 0xFF;
            machine.vram[0][32 + row * 2] = 0xFF;
        }
    }

    // Each run overwrites frame_ended, so it tells about the latest run alone.
    void run_lines(int lines) { frame_ended = lcd.advance(machine, kLineCycles * lines, pixels); }

    // Gives -1 when the colour is not in the table or alpha is not 255, which fails any comparison
    // with a real shade.
    int shade(int x, int y) const {
        const std::uint8_t* p = &pixels[(y * kScreenWidth + x) * 4];
        for (int s = 0; s < 4; ++s) {
            if (p[0] == kShadeRgb[s][0] && p[1] == kShadeRgb[s][1] && p[2] == kShadeRgb[s][2] && p[3] == 255) return s;
        }
        return -1;
    }

    // base is an offset into video bank 0: 0x1800 stands for address 0x9800 and 0x1C00 for 0x9C00.
    void set_map(int base, int column, int row, std::uint8_t tile) { machine.vram[0][base + row * 32 + column] = tile; }

    // y and x are raw OAM values, 16 and 8 more than the screen position: y 16, x 8 is the top
    // left corner.
    void set_sprite(int index, int y, int x, std::uint8_t tile, std::uint8_t attributes) {
        machine.oam[index * 4] = static_cast<std::uint8_t>(y);
        machine.oam[index * 4 + 1] = static_cast<std::uint8_t>(x);
        machine.oam[index * 4 + 2] = tile;
        machine.oam[index * 4 + 3] = attributes;
    }

    GameBoyMachine machine;
    GameBoyLcd lcd;
    std::vector<std::uint8_t> pixels;
    bool frame_ended = false;
};

TEST_F(GameBoyLcdTest, LcdOffPaintsShadeZeroAndStillCountsLines) {
    machine.io[io::kLcdc] = 0x00;
    run_lines(143);
    EXPECT_FALSE(frame_ended);
    EXPECT_EQ(machine.ly, 143);
    // The 144th line takes ly from 143 to 144, which ends the visible frame and sets bit 0 of IF,
    // the vertical blank request.
    run_lines(1);
    EXPECT_TRUE(frame_ended);
    EXPECT_EQ(machine.io[io::kIf] & 1, 1);
    for (int y : {0, 77, 143}) {
        for (int x : {0, 80, 159}) EXPECT_EQ(shade(x, y), 0);
    }
    run_lines(10);
    EXPECT_EQ(machine.ly, 0) << "after line 153 the count starts again";
}

TEST_F(GameBoyLcdTest, LinesAreDrawnWholeAtTheEndOfTheirTime) {
    set_map(0x1800, 0, 0, 1);
    // One clock short of a full line. pixels[3] is the first pixel's alpha, which painting sets to
    // 255.
    frame_ended = lcd.advance(machine, kLineCycles - 1, pixels);
    EXPECT_EQ(machine.ly, 0);
    EXPECT_EQ(pixels[3], 0) << "nothing drawn yet";
    lcd.advance(machine, 1, pixels);
    EXPECT_EQ(machine.ly, 1);
    EXPECT_EQ(machine.line_clock, 0U);
    EXPECT_EQ(shade(0, 0), 3);
}

TEST_F(GameBoyLcdTest, ScxShiftsTheBackgroundLeft) {
    // Map column 1 covers background x 8..15; with SCX 4 it lands on screen x 4..11.
    set_map(0x1800, 1, 0, 1);
    machine.io[io::kScx] = 4;
    run_lines(1);
    EXPECT_EQ(shade(3, 0), 0);
    EXPECT_EQ(shade(4, 0), 3);
    EXPECT_EQ(shade(11, 0), 3);
    EXPECT_EQ(shade(12, 0), 0);
}

TEST_F(GameBoyLcdTest, ScyOf255ShowsBackgroundRow255OnLineZero) {
    set_map(0x1800, 0, 31, 2);
    machine.io[io::kScy] = 255;
    run_lines(2);
    EXPECT_EQ(shade(0, 0), 1);
    EXPECT_EQ(shade(0, 1), 0) << "line 1 shows row 0 again";
}

TEST_F(GameBoyLcdTest, SignedTileAreaWhenLcdcBit4IsClear) {
    machine.io[io::kLcdc] = 0x81;
    // Signed numbers count from 0x1000, so map entry 0xFF is -1 and its data sits 16 bytes lower,
    // at 0x0FF0.
    for (int row = 0; row < 8; ++row) machine.vram[0][0x1000 - 16 + row * 2] = 0xFF;  // tile -1
    set_map(0x1800, 0, 0, 0xFF);
    run_lines(1);
    EXPECT_EQ(shade(0, 0), 1);
}

TEST_F(GameBoyLcdTest, WindowAt7And0CoversTheWholeLine) {
    machine.io[io::kLcdc] = 0xF1;  // window on, window map 0x1C00
    machine.io[io::kWx] = 7;
    machine.io[io::kWy] = 0;
    for (int column = 0; column < 32; ++column) set_map(0x1C00, column, 0, 1);
    run_lines(1);
    for (int x : {0, 80, 159}) EXPECT_EQ(shade(x, 0), 3);
    EXPECT_EQ(machine.window_line, 1);
}

TEST_F(GameBoyLcdTest, WindowColumnsFollowWx) {
    machine.io[io::kLcdc] = 0xF1;
    for (int column = 0; column < 32; ++column) set_map(0x1C00, column, 0, 1);
    // The window starts at screen x WX - 7, so 166 leaves just column 159.
    machine.io[io::kWx] = 166;
    run_lines(1);
    EXPECT_EQ(shade(158, 0), 0);
    EXPECT_EQ(shade(159, 0), 3);
    machine.io[io::kWx] = 0;
    run_lines(1);
    EXPECT_EQ(shade(0, 1), 0);
    EXPECT_EQ(shade(159, 1), 0);
    EXPECT_EQ(machine.window_line, 1) << "a WX below 7 shows no window";
}

TEST_F(GameBoyLcdTest, WindowLineCountsOnlyLinesThatShowedIt) {
    machine.io[io::kLcdc] = 0xF1;
    machine.io[io::kWx] = 7;
    // Window row 2 (its third line) is the first solid one.
    for (int column = 0; column < 32; ++column) machine.vram[0][0x1C00 + column] = 3;
    for (int row = 2; row < 8; ++row) machine.vram[0][48 + row * 2] = 0xFF;
    run_lines(2);
    machine.io[io::kLcdc] = 0xD1;  // window hidden for three lines
    run_lines(3);
    EXPECT_EQ(machine.window_line, 2);
    machine.io[io::kLcdc] = 0xF1;
    run_lines(1);
    EXPECT_EQ(shade(50, 5), 1) << "line 5 shows window row 2";
    EXPECT_EQ(machine.window_line, 3);
}

TEST_F(GameBoyLcdTest, OnlyTenSpritesALineInOamOrder) {
    machine.io[io::kLcdc] = 0x93;
    // The sprites sit side by side at x 0, 10, 20 up to 100, so index 9 is at 90 and index 10 at
    // 100.
    for (int i = 0; i < 11; ++i) set_sprite(i, 16, 8 + i * 10, 1, 0);
    run_lines(1);
    EXPECT_EQ(shade(90, 0), 3) << "tenth sprite";
    EXPECT_EQ(shade(100, 0), 0) << "eleventh sprite";
}

TEST_F(GameBoyLcdTest, LaterSpriteIsSeenWhereTwoOverlap) {
    machine.io[io::kLcdc] = 0x93;
    set_sprite(0, 16, 8, 1, 0x00);  // OBP0: colour 3 -> shade 3
    set_sprite(1, 16, 8, 1, 0x10);  // OBP1 0x1B: colour 3 -> shade 0
    run_lines(1);
    EXPECT_EQ(shade(0, 0), 0);
}

TEST_F(GameBoyLcdTest, BehindBackgroundSpriteShowsOnlyOverColourZero) {
    machine.io[io::kLcdc] = 0x93;
    set_map(0x1800, 0, 0, 2);        // colour 1 under x 0..7
    set_sprite(0, 16, 12, 1, 0x80);  // covers x 4..11
    run_lines(1);
    EXPECT_EQ(shade(5, 0), 1) << "behind colour 1";
    EXPECT_EQ(shade(9, 0), 3) << "over colour 0";
}

TEST_F(GameBoyLcdTest, SpritesClipAtTheLeftEdge) {
    machine.io[io::kLcdc] = 0x93;
    set_sprite(0, 16, 0, 1, 0);
    set_sprite(1, 24, 4, 1, 0);
    run_lines(9);
    EXPECT_EQ(shade(0, 0), 0) << "X = 0 is hidden";
    for (int x = 0; x < 4; ++x) EXPECT_EQ(shade(x, 8), 3);
    EXPECT_EQ(shade(4, 8), 0);
}

TEST_F(GameBoyLcdTest, TallSpritesAndFlips) {
    machine.io[io::kLcdc] = 0x97;  // 8x16 sprites
    // Tile 2 (top) colour 1, tile 3 (bottom) colour 3; odd tile numbers address the pair.
    for (int row = 0; row < 8; ++row) {
        machine.vram[0][48 + row * 2] = 0xFF;
        machine.vram[0][48 + row * 2 + 1] = 0xFF;
    }
    set_sprite(0, 16, 8, 3, 0x00);
    // The flip mirrors all 16 rows, so the two tiles trade places as well: tile 3 comes out on
    // top.
    set_sprite(1, 16, 20, 3, 0x40);  // flipped vertically
    run_lines(16);
    EXPECT_EQ(shade(0, 0), 1);
    EXPECT_EQ(shade(0, 15), 3);
    EXPECT_EQ(shade(12, 0), 3);
    EXPECT_EQ(shade(12, 15), 1);
}

TEST_F(GameBoyLcdTest, MonochromeBackgroundOffStillDrawsSprites) {
    // 0x92 has bit 0 clear, which blanks the background to shade 0 even though the map names solid
    // tile 1.
    machine.io[io::kLcdc] = 0x92;
    set_map(0x1800, 0, 0, 1);
    set_sprite(0, 16, 20, 1, 0);
    run_lines(1);
    EXPECT_EQ(shade(0, 0), 0);
    EXPECT_EQ(shade(12, 0), 3);
}

TEST_F(GameBoyLcdTest, LycMatchRaisesTheStatInterruptOnce) {
    machine.io[io::kLyc] = 10;
    // Bit 6 of STAT lets an LY = LYC match request the interrupt, bit 1 of IF; bit 2 of STAT shows
    // the match itself.
    machine.io[io::kStat] = 0x40;
    run_lines(9);
    EXPECT_EQ(machine.io[io::kIf] & 2, 0);
    run_lines(1);
    EXPECT_EQ(machine.io[io::kIf] & 2, 2);
    EXPECT_EQ(machine.io[io::kStat] & 0x04, 0x04);
    machine.io[io::kIf] = 0;
    run_lines(1);
    EXPECT_EQ(machine.io[io::kIf] & 2, 0);
    EXPECT_EQ(machine.io[io::kStat] & 0x04, 0);
}

TEST_F(GameBoyLcdTest, StatModeIsOneInVerticalBlank) {
    run_lines(143);
    EXPECT_EQ(machine.io[io::kStat] & 3, 0);
    run_lines(1);
    EXPECT_EQ(machine.io[io::kStat] & 3, 1);
    run_lines(10);
    EXPECT_EQ(machine.io[io::kStat] & 3, 0);
}

class GameBoyColorLcdTest : public GameBoyLcdTest {
protected:
    GameBoyColorLcdTest() : GameBoyLcdTest(true) {}
};

TEST_F(GameBoyColorLcdTest, PalettesAttributesAndSecondBank) {
    // BG palette 2 colour 3 = 0x001F (red); palette 0 colour 0 = 0x7C00 (blue).
    machine.bg_palette[2 * 8 + 6] = 0x1F;
    machine.bg_palette[2 * 8 + 7] = 0x00;
    machine.bg_palette[0] = 0x00;
    machine.bg_palette[1] = 0x7C;
    machine.io[io::kLcdc] = 0x90;  // bit 0 clear: Color mode still draws the background
    set_map(0x1800, 0, 0, 1);
    // Bank 1 holds the attributes at the same offset as the map entry: bits 0 to 2 pick the
    // palette, bit 3 the tile bank.
    machine.vram[1][0x1800] = 0x02;  // palette 2
    set_map(0x1800, 1, 0, 1);
    machine.vram[1][0x1801] = 0x0A;  // palette 2, tile data from bank 1 (blank there)
    run_lines(1);
    const std::uint8_t* red = &pixels[0];
    // A five-bit component is widened by a shift of three: 31 becomes 248, not 255.
    EXPECT_EQ(red[0], 248);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 255);
    const std::uint8_t* from_bank1 = &pixels[8 * 4];
    // Bank 1 holds a blank tile: colour 0 of palette 2, still 0xFFFF from power-on.
    EXPECT_EQ(from_bank1[0], 248);
    EXPECT_EQ(from_bank1[1], 248);
    EXPECT_EQ(from_bank1[2], 248);
}

}  // namespace
}  // namespace zentaris::gb
