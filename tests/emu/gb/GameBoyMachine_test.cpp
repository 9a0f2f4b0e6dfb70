/*
 * Checks the machine's joypad, memory map and power-on registers, mostly by reading and writing
 * CPU addresses and comparing with the public fields behind them. Every test builds its own
 * machine from a blank cartridge, so no state passes between tests, and the color flag decides
 * whether the bank ports respond. Within a test the order of writes matters, since the select,
 * bank and index registers written first decide what later accesses reach.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "emu/cores/gb/GameBoyMachine.h"

namespace zentaris::gb {
namespace {

GameBoyMachine make_machine(bool color_mode) {
    return GameBoyMachine(GameBoyCartridge(std::vector<std::uint8_t>(32768, 0), BankController::None, 8192),
                          color_mode);
}

// Builds the mask that set_buttons takes, one bit per button number, set while the button is held.
constexpr std::uint16_t held(std::initializer_list<int> buttons) {
    std::uint16_t bits = 0;
    for (int b : buttons) bits = static_cast<std::uint16_t>(bits | 1U << b);
    return bits;
}

TEST(GameBoyJoypad, DirectionGroupWithRightHeldReadsEE) {
    GameBoyMachine machine = make_machine(false);
    machine.set_buttons(held({button::kRight}));
    // A group is selected by a 0 bit: 0x20 leaves bit 4 low for directions. Held buttons read 0
    // too, so Right clears bit 0: 0xC0 + 0x20 + 0x0E = 0xEE.
    machine.write(0xFF00, 0x20);
    EXPECT_EQ(machine.read(0xFF00), 0xEE);
}

TEST(GameBoyJoypad, GroupsSelectWhichButtonsShow) {
    GameBoyMachine machine = make_machine(false);
    machine.set_buttons(held({button::kA, button::kStart, button::kUp}));
    machine.write(0xFF00, 0x10);
    // A clears bit 0 and START bit 3, leaving 6 in the low half. With both groups selected below,
    // Up clears bit 2 as well and leaves 2.
    EXPECT_EQ(machine.read(0xFF00), 0xD6) << "buttons: A and START";
    machine.write(0xFF00, 0x00);
    EXPECT_EQ(machine.read(0xFF00), 0xC2) << "both groups";
    machine.write(0xFF00, 0xFF);
    EXPECT_EQ(machine.read(0xFF00), 0xFF) << "neither group, and only bits 4 and 5 are stored";
}

TEST(GameBoyJoypad, OnlyANewPressRequestsTheInterrupt) {
    GameBoyMachine machine = make_machine(false);
    machine.set_buttons(held({button::kB}));
    EXPECT_EQ(machine.io[io::kIf] & 0x10, 0x10);
    machine.io[io::kIf] = 0;
    // Holding B on and then letting go are not presses, so the cleared IF must stay 0.
    machine.set_buttons(held({button::kB}));
    machine.set_buttons(0);
    EXPECT_EQ(machine.io[io::kIf], 0);
}

TEST(GameBoyMemoryMap, MonochromeModeHidesTheColorBanks) {
    GameBoyMachine machine = make_machine(false);
    machine.write(0xFF4F, 1);
    machine.write(0xFF70, 3);
    EXPECT_EQ(machine.read(0xFF4F), 0xFF);
    EXPECT_EQ(machine.read(0xFF70), 0xFF);
    EXPECT_EQ(machine.vram_bank, 0);
    EXPECT_EQ(machine.wram_bank, 1);
}

TEST(GameBoyMemoryMap, ColorModeSwitchesVideoAndWorkBanks) {
    GameBoyMachine machine = make_machine(true);
    machine.write(0x8000, 0x11);
    machine.write(0xFF4F, 1);
    // The unused upper seven bits read as ones, so bank 1 gives 0xFE | 1.
    EXPECT_EQ(machine.read(0xFF4F), 0xFF);
    machine.write(0x8000, 0x22);
    EXPECT_EQ(machine.vram[0][0], 0x11);
    EXPECT_EQ(machine.vram[1][0], 0x22);
    machine.write(0xFF70, 0);
    EXPECT_EQ(machine.read(0xFF70), 1) << "bank 0 selects bank 1";
    // Just the low three bits count: 0x0D & 7 = 5.
    machine.write(0xFF70, 0x0D);
    EXPECT_EQ(machine.read(0xFF70), 5);
    machine.write(0xD123, 0x55);
    EXPECT_EQ(machine.wram[5][0x123], 0x55);
    EXPECT_EQ(machine.read(0xF123), 0x55) << "the echo follows the bank";
}

TEST(GameBoyMemoryMap, PaletteDataPortsAutoIncrementAndWrap) {
    GameBoyMachine machine = make_machine(true);
    EXPECT_EQ(machine.read(0xFF69), 0xFF);
    // Bit 7 turns on auto-increment and the low six bits are the index, 63 here. The two writes go
    // to 63 and 0, which leaves index 1 and reads back as 0x81.
    machine.write(0xFF68, 0xBF);
    machine.write(0xFF69, 0x12);
    machine.write(0xFF69, 0x34);
    EXPECT_EQ(machine.bg_palette[63], 0x12);
    EXPECT_EQ(machine.bg_palette[0], 0x34);
    EXPECT_EQ(machine.read(0xFF68), 0x81);
    machine.write(0xFF6A, 0x05);
    machine.write(0xFF6B, 0x56);
    // The index is still 5, so this replaces the 0x56.
    machine.write(0xFF6B, 0x78);
    EXPECT_EQ(machine.read(0xFF6A), 0x05) << "without bit 7 the index stays";
    EXPECT_EQ(machine.read(0xFF6B), 0x78);
}

TEST(GameBoyMemoryMap, EchoUnusableAreaAndHighRegisters) {
    GameBoyMachine machine = make_machine(false);
    machine.write(0xC005, 0x42);
    EXPECT_EQ(machine.read(0xE005), 0x42);
    machine.write(0xFEA0, 0x12);
    EXPECT_EQ(machine.read(0xFEA0), 0xFF);
    machine.write(0xFF80, 0x01);
    machine.write(0xFFFE, 0x02);
    machine.write(0xFFFF, 0x1F);
    EXPECT_EQ(machine.hram[0], 0x01);
    EXPECT_EQ(machine.hram[126], 0x02);
    EXPECT_EQ(machine.ie, 0x1F);
    machine.write(0xFF10, 0x80);
    EXPECT_EQ(machine.read(0xFF10), 0x80) << "sound registers are plain storage";
}

TEST(GameBoyMemoryMap, DmaCopiesOneHundredSixtyBytesIntoOam) {
    GameBoyMachine machine = make_machine(false);
    for (int i = 0; i < 160; ++i)
        machine.write(static_cast<std::uint16_t>(0xC100 + i), static_cast<std::uint8_t>(i + 1));
    // The value is the high byte of the source, so 0xC1 copies from 0xC100. The copy is complete
    // on return from the write, with no clocks run.
    machine.write(0xFF46, 0xC1);
    EXPECT_EQ(machine.read(0xFF46), 0xC1);
    EXPECT_EQ(machine.oam[0], 1);
    EXPECT_EQ(machine.oam[159], 160);
    EXPECT_EQ(machine.read(0xFE9F), 160);
}

TEST(GameBoyMemoryMap, DividerAndLineRegisters) {
    GameBoyMachine machine = make_machine(false);
    // The register at 0xFF04 shows the upper byte of the 16-bit divider, and a write clears it
    // whatever the value.
    machine.timer.divider = 0x1234;
    EXPECT_EQ(machine.read(0xFF04), 0x12);
    machine.write(0xFF04, 0x99);
    EXPECT_EQ(machine.read(0xFF04), 0);
    machine.ly = 77;
    // LY cannot be written from the CPU side; the 5 is dropped.
    machine.write(0xFF44, 5);
    EXPECT_EQ(machine.read(0xFF44), 77);
}

TEST(GameBoyMemoryMap, PowerOnRegisters) {
    GameBoyMachine machine = make_machine(false);
    EXPECT_EQ(machine.read(0xFF00), 0xCF);
    EXPECT_EQ(machine.read(0xFF40), 0x91);
    EXPECT_EQ(machine.read(0xFF47), 0xFC);
    EXPECT_EQ(machine.read(0xFF48), 0xFF);
    EXPECT_EQ(machine.read(0xFF49), 0xFF);
    EXPECT_EQ(machine.read(0xFF0F), 0x00);
    EXPECT_EQ(machine.obj_palette[10], 0xFF);
}

}  // namespace
}  // namespace zentaris::gb
