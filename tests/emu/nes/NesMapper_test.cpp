/*
 * Checks which PRG and CHR banks each supported mapper makes visible after register writes, at
 * power-on and after a reset. The test image marks its banks: PRG bank n reads n at its start and
 * CHR bank n reads 0x40 + n, so one read identifies the mapped bank. Tests write to cartridge
 * addresses from 0x8000 up, directly or through serialWrite for MMC1, and then compare the pair
 * from windows.
 */
#include <gtest/gtest.h>

#include "emu/cores/nes/NesCore.h"
#include "tests/emu/nes/InesImage.h"

namespace zentaris::nes {
namespace {

using testing::InesImage;

// Five serial writes of the low five bits of `value`, lowest first.
void serialWrite(NesMachine& m, std::uint16_t address, std::uint8_t value) {
    // Bit 7 stays clear in every write, so none of them restarts the sequence; the fifth one
    // commits the value. For 5 the bits sent are 1, 0, 1, 0, 0.
    for (int bit = 0; bit < 5; ++bit) m.write(address, static_cast<std::uint8_t>((value >> bit) & 1));
}

// Gives the bank numbers seen in the 16 KiB windows at 0x8000 and 0xC000.
std::pair<int, int> windows(NesMachine& m) { return {m.read(0x8000), m.read(0xC000)}; }

TEST(NesMapper, NromMirrorsASingleBank) {
    auto one = InesImage{}.load();
    EXPECT_EQ(windows(one->machine()), std::make_pair(0, 0));
    auto two = InesImage{.prgBanks = 2}.load();
    EXPECT_EQ(windows(two->machine()), std::make_pair(0, 1));
    two->machine().write(0x8000, 1);
    EXPECT_EQ(windows(two->machine()), std::make_pair(0, 1)) << "writes are ignored";
}

TEST(NesMapper, Mmc1SerialPortSelectsPrgBanksInEveryMode) {
    auto core = InesImage{.prgBanks = 8, .chrBanks = 4, .mapper = 1}.load();
    auto& m = core->machine();
    EXPECT_EQ(windows(m), std::make_pair(0, 7)) << "power-on control 0x0C: mode 3";
    serialWrite(m, 0xE000, 5);
    EXPECT_EQ(windows(m), std::make_pair(5, 7));
    // 0x1D and 0x0F = 13, and 13 mod 8 = 5, so the windows do not change.
    serialWrite(m, 0xE000, 0x1D);  // R = value and 0x0F
    EXPECT_EQ(windows(m), std::make_pair(5, 7)) << "13 mod 8";

    // Bits 2 and 3 of the control value are the PRG mode: 0x08 gives 2. R keeps its 13, which now
    // shows as bank 5 in the second window.
    serialWrite(m, 0x8000, 0x08);  // mode 2: first bank fixed, switch at 0xC000
    EXPECT_EQ(windows(m), std::make_pair(0, 5));
    // R is still 13; dropping bit 0 gives 12, and 12 mod 8 = 4, so banks 4 and 5 appear.
    serialWrite(m, 0x8000, 0x00);  // mode 0: 32 KiB pairs, bit 0 of R ignored
    EXPECT_EQ(windows(m), std::make_pair(4, 5));
    serialWrite(m, 0xC000, 3);  // 0xC000-0xDFFF is ignored
    EXPECT_EQ(windows(m), std::make_pair(4, 5));
}

TEST(NesMapper, Mmc1ResetBitRestartsTheSequenceAndForcesMode3) {
    auto core = InesImage{.prgBanks = 8, .mapper = 1}.load();
    auto& m = core->machine();
    // Leaves the power-on mode first; otherwise the return to mode 3 would not be visible.
    serialWrite(m, 0x8000, 0x00);  // mode 0
    m.write(0xE000, 1);
    m.write(0xE000, 1);
    m.write(0xE000, 0x80);  // restart
    EXPECT_EQ(windows(m), std::make_pair(0, 7)) << "mode 3 again";
    // Had the two 1 bits survived, the third write here would have completed 1, 1, 0, 1, 0 = 11
    // and selected bank 3.
    serialWrite(m, 0xE000, 2);
    EXPECT_EQ(windows(m), std::make_pair(2, 7)) << "the two writes before the restart are forgotten";
}

TEST(NesMapper, Mmc1ControlSetsMirroringAndChrBank) {
    auto core = InesImage{.prgBanks = 2, .chrBanks = 4, .mapper = 1}.load();
    auto& m = core->machine();
    // The low two bits set the mirroring: 2 is vertical, 3 horizontal, 0 and 1 single-page. The
    // PRG mode stays 3 in all three values.
    serialWrite(m, 0x8000, 0x0E);
    EXPECT_TRUE(m.cartridge.vertical_mirroring());
    serialWrite(m, 0x8000, 0x0F);
    EXPECT_FALSE(m.cartridge.vertical_mirroring());
    serialWrite(m, 0x8000, 0x0C);
    EXPECT_FALSE(m.cartridge.vertical_mirroring()) << "single-page modes count as horizontal";
    serialWrite(m, 0xA000, 6);
    EXPECT_EQ(m.read_video(0x0000), 0x40 + 2) << "bank 6 mod 4";
}

TEST(NesMapper, UxromSwitchesTheFirstWindowAndFixesTheLast) {
    auto core = InesImage{.prgBanks = 4, .mapper = 2}.load();
    auto& m = core->machine();
    EXPECT_EQ(windows(m), std::make_pair(0, 3));
    m.write(0x8000, 2);
    EXPECT_EQ(windows(m), std::make_pair(2, 3));
    m.write(0xFFFF, 0x15);  // value and 0x0F = 5, mod 4
    EXPECT_EQ(windows(m), std::make_pair(1, 3));
}

TEST(NesMapper, CnromSwitchesChrOnly) {
    auto core = InesImage{.prgBanks = 2, .chrBanks = 4, .mapper = 3}.load();
    auto& m = core->machine();
    // 0xFE and 3 = 2, so CHR reads 0x42 while both PRG windows stay put.
    m.write(0x8000, 0xFE);  // value and 3
    EXPECT_EQ(m.read_video(0x1000), 0x42);
    EXPECT_EQ(windows(m), std::make_pair(0, 1));
}

TEST(NesMapper, ResetClearsBankRegistersButKeepsTheMmc1Control) {
    auto core = InesImage{.prgBanks = 4, .chrBanks = 2, .mapper = 1}.load();
    auto& m = core->machine();
    serialWrite(m, 0x8000, 0x0A);  // mode 2, vertical
    serialWrite(m, 0xE000, 3);
    EXPECT_EQ(windows(m), std::make_pair(0, 3));
    core->reset();
    // In mode 2 the second window shows R. A control register put back to 0x0C would give (0, 3)
    // here instead, so this pair proves that the mode survived.
    EXPECT_EQ(windows(core->machine()), std::make_pair(0, 0)) << "mode 2 kept, R back to 0";
    EXPECT_TRUE(core->machine().cartridge.vertical_mirroring());
}

}  // namespace
}  // namespace zentaris::nes
