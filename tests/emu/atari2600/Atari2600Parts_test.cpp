/*
 * Checks the cartridge, the RIOT and the TIA one at a time by driving their registers directly,
 * with no processor or whole machine around them. The cartridge tests use images whose bytes tell
 * where they came from, so one read shows which bank is mapped. The RIOT tests write a timer
 * register, advance by a chosen number of cycles, then look at the count or the flag. The TIA
 * tests share a fixture that sets registers, draws one scanline into a pixel buffer and compares
 * the colours of single columns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emu/cores/atari2600/Atari2600Cartridge.h"
#include "emu/cores/atari2600/Atari2600Riot.h"
#include "emu/cores/atari2600/Atari2600Tia.h"

namespace zentaris::atari2600 {
namespace {

// An image whose every 4 KiB bank starts each byte with its bank number in the high nibble.
std::vector<std::uint8_t> banked_image(std::size_t size) {
    std::vector<std::uint8_t> rom(size);
    // The low nibble repeats the low four address bits, so byte 0x1FF9 holds 0x19: bank 1, offset
    // ending in 9.
    for (std::size_t i = 0; i < size; ++i) rom[i] = static_cast<std::uint8_t>((i / 4096) << 4 | (i & 0x0F));
    return rom;
}

TEST(Atari2600Cartridge, SchemeAndPaddingFollowTheSize) {
    struct Case {
        std::size_t size;
        BankScheme scheme;
        std::size_t padded;
    };
    for (const Case& c :
         {Case{512, BankScheme::TwoK, 2048}, Case{2048, BankScheme::TwoK, 2048}, Case{2049, BankScheme::FourK, 4096},
          Case{4097, BankScheme::F8, 8192}, Case{8193, BankScheme::F6, 16384}, Case{65536, BankScheme::F6, 65536}}) {
        Atari2600Cartridge cartridge(std::vector<std::uint8_t>(c.size, 0xAB));
        EXPECT_EQ(cartridge.scheme(), c.scheme) << c.size;
        EXPECT_EQ(cartridge.rom().size(), c.padded) << c.size;
        // The 0xAB fill differs from the zero padding, so the last byte tells whether padding went
        // at the end: 512 bytes grow to 2048 and end in 0x00, while 2048 bytes stay as given.
        EXPECT_EQ(cartridge.rom().back(), c.size == c.padded ? 0xAB : 0x00) << c.size;
    }
}

TEST(Atari2600Cartridge, TwoKMirrorsItsImage) {
    std::vector<std::uint8_t> rom(2048, 0);
    rom[0x7FC] = 0x12;
    Atari2600Cartridge cartridge(rom);
    // The upper half of the 4 KiB window repeats the lower: 0xFFC - 0x800 = 0x7FC, the byte set
    // above.
    EXPECT_EQ(cartridge.read(0xFFC), 0x12);
    EXPECT_EQ(cartridge.read(0x7FC), 0x12);
}

TEST(Atari2600Cartridge, F8HotSpotsSwitchBeforeTheByteIsRead) {
    Atari2600Cartridge cartridge(banked_image(8192));
    EXPECT_EQ(cartridge.read(0x123), 0x03);
    // Bank 0 would give 0x09 here, so 0x19 shows that the new bank already supplies the byte.
    EXPECT_EQ(cartridge.read(0xFF9), 0x19) << "byte 0x1FF9 of the image";
    EXPECT_EQ(cartridge.bank(), 1U);
    EXPECT_EQ(cartridge.read(0x123), 0x13);
    EXPECT_EQ(cartridge.read(0xFF8), 0x08);
    EXPECT_EQ(cartridge.bank(), 0U);
    cartridge.write(0xFF9);
    EXPECT_EQ(cartridge.bank(), 1U) << "writes reach the hot spots too";
    EXPECT_EQ(cartridge.read(0xFF6), 0x16) << "not an F8 hot spot";
}

TEST(Atari2600Cartridge, F6HasFourBanks) {
    Atari2600Cartridge cartridge(banked_image(16384));
    // Out of numeric order, so that from the second entry on each access must leave the bank
    // chosen before it; a dead hot spot would show the previous bank.
    const std::pair<std::uint16_t, std::size_t> hot_spots[] = {{0xFF9, 3}, {0xFF7, 1}, {0xFF8, 2}, {0xFF6, 0}};
    for (auto [address, bank] : hot_spots) {
        cartridge.read(address);
        EXPECT_EQ(cartridge.bank(), bank);
        EXPECT_EQ(cartridge.read(0x001), static_cast<std::uint8_t>(bank << 4 | 1));
    }
}

TEST(Atari2600Riot, Tim64tCountsDownEvery64CyclesThenEveryCycle) {
    Atari2600Riot riot;
    riot.power_on();
    riot.write_register(0x296, 0x1E);
    EXPECT_EQ(riot.read_register(0x284), 0x1E);
    riot.advance(63);
    EXPECT_EQ(riot.read_register(0x284), 0x1E);
    riot.advance(1);
    EXPECT_EQ(riot.read_register(0x284), 0x1D);
    // The count reaches 0 after 0x1D further intervals with the flag still clear. It takes one
    // more interval, the step from 0 to 0xFF, to set it.
    riot.advance(0x1D * 64);
    EXPECT_EQ(riot.read_register(0x284), 0x00);
    EXPECT_EQ(riot.read_register(0x285), 0x00);
    riot.advance(64);
    EXPECT_EQ(riot.read_register(0x284), 0xFF);
    // The INTIM read just above did not clear the flag; the read of 0x285 does.
    EXPECT_EQ(riot.read_register(0x285), 0x80);
    EXPECT_EQ(riot.read_register(0x285), 0x00) << "reading the flag clears it";
    riot.advance(3);
    EXPECT_EQ(riot.read_register(0x284), 0xFC) << "after the wrap INTIM steps every cycle";
}

TEST(Atari2600Riot, TimerRegistersPickTheirIntervals) {
    const std::pair<std::uint16_t, int> timers[] = {{0x294, 1}, {0x295, 8}, {0x296, 64}, {0x297, 1024}};
    for (auto [address, interval] : timers) {
        Atari2600Riot riot;
        riot.power_on();
        riot.write_register(address, 10);
        riot.advance(interval * 3);
        EXPECT_EQ(riot.intim, 7) << address;
    }
    Atari2600Riot riot;
    riot.power_on();
    riot.write_register(0x280, 0x00);
    // 0x286 differs from TIM64T at 0x296 only in bit 4, so this write must not change the power-on
    // interval of 1.
    riot.write_register(0x286, 0x00);
    EXPECT_EQ(riot.read_register(0x280), 0xFF) << "port writes are ignored";
    EXPECT_EQ(riot.interval, 1U);
}

TEST(Atari2600Riot, PowerOnTimerWrapsAtOnce) {
    Atari2600Riot riot;
    riot.power_on();
    // Counting starts from 0: the free wrap gives 0xFF, then two cycles give 0xFE and 0xFD.
    riot.advance(2);
    EXPECT_EQ(riot.intim, 0xFD) << "the first wrap costs no cycle, then one step a cycle";
    EXPECT_TRUE(riot.timer_flag);
}

class Atari2600TiaTest : public ::testing::Test {
protected:
    Atari2600TiaTest() : pixels(kScreenWidth * kScreenHeight * 4, 0) {
        tia.power_on();
        // rgb() looks at the first row of the buffer, so the line being drawn has to be the first
        // visible one.
        tia.scanline = kFirstVisibleLine;
    }

    void draw_line() { tia.draw(0, kClocksPerLine, pixels.data()); }
    std::uint32_t rgb(int x) const {
        const std::uint8_t* p = &pixels[static_cast<std::size_t>(x) * 4];
        return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }

    Atari2600Tia tia;
    std::vector<std::uint8_t> pixels;
};

TEST_F(Atari2600TiaTest, ResetBeforeTheVisibleLinePutsTheObjectAtColumnZero) {
    tia.colour_clock = 30;
    tia.write(0x10, 0);
    EXPECT_EQ(tia.positions[0], 0);
    tia.colour_clock = 100;
    tia.write(0x14, 0);
    // The visible part of a line starts at colour clock 68, so 100 - 68 = 32. Clock 30 above is
    // still in the blank and gives 0.
    EXPECT_EQ(tia.positions[4], 32);
}

TEST_F(Atari2600TiaTest, HmoveMovesByTheSignedHighNibble) {
    tia.positions[0] = 50;
    tia.write(0x20, 0x10);
    tia.write(0x2A, 0);
    EXPECT_EQ(tia.positions[0], 49) << "0x10 moves one column left";
    tia.write(0x20, 0xF0);
    tia.write(0x2A, 0);
    EXPECT_EQ(tia.positions[0], 50) << "0xF0 moves one column right";
    tia.positions[1] = 0;
    tia.write(0x21, 0x70);
    tia.write(0x2A, 0);
    // 0x70 moves seven columns left: 0 - 7 = -7, and -7 + 160 = 153.
    EXPECT_EQ(tia.positions[1], 153) << "wraps within 0 to 159";
    tia.write(0x2B, 0);
    tia.write(0x2A, 0);
    // Motion values outlive an HMOVE, so without the HMCLR the 0x70 would apply again and give
    // 146.
    EXPECT_EQ(tia.positions[1], 153) << "HMCLR zeroes every motion value";
}

TEST_F(Atari2600TiaTest, VsyncRestartsTheFrameOnlyLateInIt) {
    tia.scanline = 50;
    tia.write(0x00, 0x02);
    EXPECT_EQ(tia.scanline, 50);
    tia.scanline = 150;
    tia.write(0x00, 0x00);
    // Being late in the frame is not enough: the written value must also have bit 1 set.
    EXPECT_EQ(tia.scanline, 150);
    tia.write(0x00, 0x02);
    EXPECT_EQ(tia.scanline, 0);
}

TEST_F(Atari2600TiaTest, PlayfieldMirrorsOrRepeats) {
    tia.pf0 = 0x10;  // the leftmost four columns
    tia.colupf = 0x1E;
    tia.colubk = 0x00;
    draw_line();
    EXPECT_EQ(rgb(0), 0xFCFC68U);
    EXPECT_EQ(rgb(4), 0x000000U);
    // Each playfield half spans 80 columns. A repeat puts the lit block at 80 to 83, a mirror at
    // 156 to 159.
    EXPECT_EQ(rgb(80), 0xFCFC68U) << "repeated";
    EXPECT_EQ(rgb(159), 0x000000U);
    tia.ctrlpf = 0x01;
    draw_line();
    EXPECT_EQ(rgb(80), 0x000000U);
    EXPECT_EQ(rgb(156), 0xFCFC68U) << "mirrored";
    EXPECT_EQ(rgb(159), 0xFCFC68U);
}

TEST_F(Atari2600TiaTest, PlayersWidthsReflectionAndCollisions) {
    tia.grp0 = 0x80;
    tia.colup0 = 0x44;
    tia.nusiz0 = 0x05;  // double width
    tia.positions[0] = 10;
    draw_line();
    EXPECT_EQ(rgb(10), 0xB03C3CU);
    EXPECT_EQ(rgb(11), 0xB03C3CU);
    EXPECT_EQ(rgb(12), 0x000000U);
    tia.refp0 = 0x08;
    draw_line();
    EXPECT_EQ(rgb(10), 0x000000U);
    // Reflection moves the single set bit to the last of eight double-width places: 10 + 7 * 2 =
    // 24.
    EXPECT_EQ(rgb(24), 0xB03C3CU);
    EXPECT_EQ(rgb(25), 0xB03C3CU);
    EXPECT_EQ(tia.read(0x02), 0x00);
    tia.pf0 = 0x40;  // columns 8 to 11
    tia.refp0 = 0;
    tia.nusiz0 = 0x07;  // quadruple width covers 10 to 13
    draw_line();
    // Both objects cover columns 10 and 11, which latches bit 7. The earlier draws had no
    // playfield, so the latch was still 0.
    EXPECT_EQ(tia.read(0x02), 0x80) << "player 0 met the playfield";
    EXPECT_EQ(tia.read(0x07), 0x00);
    tia.write(0x2C, 0);
    EXPECT_EQ(tia.read(0x02), 0x00);
}

TEST_F(Atari2600TiaTest, PriorityAndVerticalBlank) {
    tia.pf0 = 0xF0;
    tia.colupf = 0x1E;
    tia.enam0 = true;
    tia.positions[2] = 2;
    tia.colup0 = 0x44;
    draw_line();
    // The playfield covers columns 0 to 15, so both objects claim column 2 and the colour shows
    // which one wins.
    EXPECT_EQ(rgb(2), 0xB03C3CU) << "missile over playfield";
    tia.ctrlpf = 0x04;
    draw_line();
    EXPECT_EQ(rgb(2), 0xFCFC68U) << "playfield over missile";
    tia.vblank = 0x02;
    draw_line();
    EXPECT_EQ(rgb(2), 0x000000U);
    // Blanked pixels are black but still opaque.
    EXPECT_EQ(pixels[3], 255);
}

}  // namespace
}  // namespace zentaris::atari2600
