// The processor's view of the picture unit, OAM DMA and controller 1.
#include <gtest/gtest.h>

#include "emu/cores/nes/NesCore.h"
#include "tests/emu/nes/InesImage.h"

namespace zentaris::nes {
namespace {

using testing::InesImage;

// Sends the high byte first, as the port expects. Both writes go through the toggle shared with
// 0x2005, so it must be clear on entry; after an odd number of such writes the two halves would
// land in the wrong places. The pair leaves the toggle clear again.
void setAddress(NesMachine& m, std::uint16_t address) {
    m.write(0x2006, static_cast<std::uint8_t>(address >> 8));
    m.write(0x2006, static_cast<std::uint8_t>(address));
}

TEST(NesPictureRegisters, DataReadsAreBufferedBelowThePalette) {
    auto core = InesImage{.vertical = true}.load();
    auto& m = core->machine();
    setAddress(m, 0x2000);
    m.write(0x2007, 0x11);
    m.write(0x2007, 0x22);
    // The two writes moved the address on to 0x2002, so it has to be set back before reading.
    setAddress(m, 0x2000);
    EXPECT_EQ(m.read(0x2007), 0x00) << "the old buffer comes first";
    EXPECT_EQ(m.read(0x2007), 0x11);
    EXPECT_EQ(m.read(0x2007), 0x22);
}

TEST(NesPictureRegisters, PaletteReadsAnswerAtOnceAndFillTheBufferFromThe2ndPage) {
    auto core = InesImage{.vertical = true}.load();
    auto& m = core->machine();
    // The palette read below happens at 0x3F05, and 0x3F05 and 0x3FF = 0x305, hence this index in
    // the second page.
    m.name_tables[0x400 + 0x305] = 0x77;
    setAddress(m, 0x3F05);
    m.write(0x2007, 0x2A);
    setAddress(m, 0x3F05);
    EXPECT_EQ(m.read(0x2007), 0x2A);
    // Moving the address does not touch the read buffer, so the next read still delivers the byte
    // fetched behind the palette.
    setAddress(m, 0x2000);
    EXPECT_EQ(m.read(0x2007), 0x77) << "buffer filled from page 1 at (v and 0x3FF)";
}

TEST(NesPictureRegisters, PaletteMirrorsAndMasks) {
    auto core = InesImage{}.load();
    auto& m = core->machine();
    setAddress(m, 0x3F10);
    m.write(0x2007, 0xFF);
    EXPECT_EQ(m.palette[0], 0x3F) << "0x3F10 is the backdrop, stored with the top bits cleared";
    // The palette repeats every 32 bytes: 0x3F3C and 0x1F = 0x1C. Entries 0x10, 0x14, 0x18 and
    // 0x1C share storage with those 0x10 lower, which gives 0x0C.
    setAddress(m, 0x3F3C);
    m.write(0x2007, 0x05);
    EXPECT_EQ(m.palette[0x0C], 0x05);
    // 0x11 is not a multiple of four, so it keeps an entry of its own.
    setAddress(m, 0x3F11);
    m.write(0x2007, 0x06);
    EXPECT_EQ(m.palette[0x11], 0x06);
}

TEST(NesPictureRegisters, IncrementOf32AndMirroring) {
    auto vertical = InesImage{.vertical = true}.load();
    auto& m = vertical->machine();
    // Bit 2 of the control register makes each data access advance the address by 32, one name
    // table row: 0x2801 is followed by 0x2821.
    m.write(0x2000, 0x04);
    setAddress(m, 0x2801);
    m.write(0x2007, 0xA1);
    m.write(0x2007, 0xA2);
    EXPECT_EQ(m.name_tables[0x001], 0xA1) << "vertical: 0x2800 mirrors 0x2000";
    EXPECT_EQ(m.name_tables[0x021], 0xA2);

    auto horizontal = InesImage{}.load();
    auto& h = horizontal->machine();
    setAddress(h, 0x2401);
    h.write(0x2007, 0xB1);
    // With horizontal mirroring 0x2800 opens the second page, so this byte lands at 0x401 and
    // leaves 0x001 alone.
    setAddress(h, 0x2801);
    h.write(0x2007, 0xB2);
    EXPECT_EQ(h.name_tables[0x001], 0xB1) << "horizontal: 0x2400 mirrors 0x2000";
    EXPECT_EQ(h.name_tables[0x401], 0xB2);
    // 0x3401 - 0x1000 = 0x2401, which shares its cell with 0x2001, so the write replaces 0xB1.
    setAddress(h, 0x3401);  // 0x3000-0x3EFF mirror the name tables
    h.write(0x2007, 0xB3);
    EXPECT_EQ(h.name_tables[0x001], 0xB3);
}

TEST(NesPictureRegisters, ChrWritesReachOnlyChrRam) {
    auto rom = InesImage{}.load();
    setAddress(rom->machine(), 0x0010);
    rom->machine().write(0x2007, 0x99);
    // The CHR ROM still holds its fill value 0x40; the write was dropped.
    EXPECT_EQ(rom->machine().read_video(0x0010), 0x40);

    // Zero CHR banks in the header selects writable CHR RAM; 0x1FFF is the last byte of its 8 KiB.
    auto ram = InesImage{.chrBanks = 0}.load();
    setAddress(ram->machine(), 0x1FFF);
    ram->machine().write(0x2007, 0x99);
    EXPECT_EQ(ram->machine().read_video(0x1FFF), 0x99);
}

TEST(NesPictureRegisters, StatusReadClearsVerticalBlankAndTheToggle) {
    auto core = InesImage{}.load();
    auto& m = core->machine();
    m.ppu_status = 0x80;
    m.write(0x2005, 0x12);  // w is now set
    EXPECT_EQ(m.read(0x2002), 0x80);
    EXPECT_EQ(m.read(0x2002), 0x00);
    // The status read cleared the toggle, so this write is a first write again and sets X. Without
    // that, 0x34 would have gone to scroll_y.
    m.write(0x2005, 0x34);
    m.write(0x2005, 0x56);
    EXPECT_EQ(m.scroll_x, 0x34);
    EXPECT_EQ(m.scroll_y, 0x56);
    // 0x3FFA and 7 = 2, so this reads the status register. Its flag was cleared above, and the
    // expected value 0x34 & 0 is plain 0.
    EXPECT_EQ(m.read(0x3FFA), 0x34 & 0) << "register 2 mirrors every 8 bytes; others read 0";
    m.ppu_status = 0x80;
    EXPECT_EQ(m.read(0x3FFA), 0x80);
}

TEST(NesPictureRegisters, SpriteMemoryPortAndDma) {
    auto core = InesImage{}.load();
    auto& m = core->machine();
    m.write(0x2003, 0xFF);
    m.write(0x2004, 0x11);
    m.write(0x2004, 0x22);
    EXPECT_EQ(m.oam[0xFF], 0x11);
    EXPECT_EQ(m.oam[0x00], 0x22) << "OAMADDR wraps";
    // The two writes took OAMADDR from 0xFF through 0x00 to 0x01, and OAM byte 1 still holds its
    // power-on 0xFF.
    EXPECT_EQ(m.read(0x2004), 0xFF) << "reads OAM[OAMADDR] without advancing";

    for (int i = 0; i < 256; ++i) m.ram[0x300 + i] = static_cast<std::uint8_t>(i);
    m.write(0x2003, 0x10);
    // The value written is the source page: 0x03 copies RAM 0x300 to 0x3FF. Byte i goes to OAM
    // (0x10 + i) and 0xFF, so byte 0xF0 lands at 0x00 and byte 0xFF at 0x0F. After 256 steps
    // OAMADDR is back at 0x10.
    m.write(0x4014, 0x03);
    EXPECT_EQ(m.oam[0x10], 0x00);
    EXPECT_EQ(m.oam[0x0F], 0xFF) << "the copy starts at OAMADDR and wraps";
    EXPECT_EQ(m.oam[0x00], 0xF0);
    EXPECT_EQ(m.oam_addr, 0x10);
}

TEST(NesController, EightButtonsThenOnes) {
    auto core = InesImage{}.load();
    core->set_input(
        0, PadInput{.buttons = (1U << pad::kA) | (1U << pad::kStart) | (1U << pad::kDown) | (1U << pad::kRight)});
    // Every button of the second pad is held, so the 0 read from 0x4017 at the end cannot come
    // from an idle pad.
    core->set_input(1, PadInput{.buttons = 0xFFFF});
    auto& m = core->machine();
    m.write(0x4016, 1);
    EXPECT_EQ(m.read(0x4016), 1) << "while strobed, reads show A";
    EXPECT_EQ(m.read(0x4016), 1);
    m.write(0x4016, 1);  // the reads above shifted the register: load it again
    m.write(0x4016, 0);
    const int expected[] = {1, 0, 0, 1, 0, 1, 0, 1, 1, 1};  // A B SELECT START UP DOWN LEFT RIGHT, then 1s
    for (int bit : expected) EXPECT_EQ(m.read(0x4016), bit);
    EXPECT_EQ(m.read(0x4017), 0) << "no second controller";
}

TEST(NesController, ReportTakesTheButtonsInOrder) {
    auto core = InesImage{}.load();
    core->set_input(0, PadInput{.buttons = (1U << pad::kB) | (1U << pad::kSelect) | (1U << pad::kUp) |
                                           (1U << pad::kLeft) | (1U << pad::kX) | (1U << pad::kY)});
    // Bit 0 is A and bit 7 is Right: B 0x02 + Select 0x04 + Up 0x10 + Left 0x40 = 0x56. X and Y
    // have no place in the report and are dropped.
    EXPECT_EQ(core->machine().controller_report(), 0x56);
}

}  // namespace
}  // namespace zentaris::nes
