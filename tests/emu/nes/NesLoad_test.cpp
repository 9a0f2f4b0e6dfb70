/*
 * Feeds hand-altered iNES images to NesCore::from_ines and checks what is refused, what is
 * repaired and what state the new core starts in. InesImage builds a well-formed file, which the
 * tests then damage by editing header bytes (magic at 0 to 3, PRG bank count at 4, flags at 6) or
 * by resizing it. The last test pins single bytes of the built-in demo ROM.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/cores/nes/NesCore.h"
#include "tests/emu/nes/InesImage.h"

namespace zentaris::nes {
namespace {

using testing::InesImage;

// Returns the empty string when the image loads, so comparing with "" asserts success.
std::string loadError(const std::vector<std::uint8_t>& image) {
    auto core = NesCore::from_ines(image, "x");
    return core.ok() ? "" : core.error();
}

TEST(NesLoad, RefusesMissingMagicAndTruncatedPrg) {
    const std::string badHeader = "Invalid iNES header (expected magic NES\\x1A)";
    // The magic is right here, but four bytes are too few for the 16-byte header, which gives the
    // same error as a wrong magic.
    EXPECT_EQ(loadError({0x4E, 0x45, 0x53, 0x1A}), badHeader);
    auto wrongMagic = InesImage{}.bytes();
    wrongMagic[3] = 0x1B;
    EXPECT_EQ(loadError(wrongMagic), badHeader);

    auto trainer = InesImage{}.bytes();
    trainer[6] |= 0x04;  // needs 512 more bytes before the PRG
    trainer.resize(16 + 512 + 16384 - 1);
    EXPECT_EQ(loadError(trainer), "Truncated NES PRG-ROM");
    // The PRG is now complete at 16 + 512 + 16384 = 16912 bytes. No CHR bytes are left, yet the
    // image loads.
    trainer.push_back(0);
    EXPECT_EQ(loadError(trainer), "");
}

TEST(NesLoad, ZeroPrgBanksCountAsOneAndShortChrIsZeroFilled) {
    auto image = InesImage{.chrBanks = 2, .mapper = 3}.bytes();
    image[4] = 0;
    image.resize(16 + 16384 + 8192);  // the second CHR bank is missing
    auto core = std::move(NesCore::from_ines(image, "Short").value());
    EXPECT_EQ(core->machine().cartridge.read_prg(0x8000), 0);
    EXPECT_EQ(core->machine().read_video(0x0000), 0x40);
    core->machine().write(0x8000, 1);  // CNROM: second CHR bank
    // CHR bank n of the test image reads 0x40 + n, so a present second bank would give 0x41; 0x00
    // shows the fill.
    EXPECT_EQ(core->machine().read_video(0x0000), 0x00);
}

TEST(NesLoad, MapperMirroringIdentityAndPowerOnState) {
    auto image = InesImage{.prgBanks = 2, .mapper = 0x21, .vertical = true, .entry = 0xC123}.bytes();
    auto core = std::move(NesCore::from_ines(image, "Cartridge").value());
    EXPECT_EQ(core->machine().cartridge.mapper(), 0x21);
    EXPECT_TRUE(core->machine().cartridge.vertical_mirroring());
    EXPECT_EQ(core->cpu_registers().pc, 0xC123);
    EXPECT_EQ(core->cpu_registers().sp, 0xFD);
    EXPECT_EQ(core->cpu_registers().p, 0x24);
    EXPECT_EQ(core->machine().oam[17], 0xFF);
    EXPECT_EQ(core->core_id(), "zentaris-builtin-nes");
    EXPECT_EQ(core->system(), formats::ConsoleSystem::Nes);
    EXPECT_EQ(core->title(), "Cartridge");
    EXPECT_EQ(core->target_fps(), 60.0988);
    EXPECT_EQ(core->framebuffer().width(), 256u);
    EXPECT_EQ(core->framebuffer().height(), 240u);
    EXPECT_EQ(core->framebuffer().lit_pixel_count(), 0u);
    EXPECT_EQ(core->framebuffer().pixels()[3], 0) << "zero bytes until the first frame";
}

TEST(NesLoad, DemoImageLayout) {
    const auto rom = NesCore::built_in_demo_rom();
    ASSERT_EQ(rom.size(), 24592u);
    EXPECT_EQ(std::vector<std::uint8_t>(rom.begin(), rom.begin() + 8),
              (std::vector<std::uint8_t>{0x4E, 0x45, 0x53, 0x1A, 1, 1, 1, 0}));
    // The reset routine is 180 bytes ending in a jump to itself; the NMI routine ends with RTI.
    EXPECT_EQ(rom[16 + 177], 0x4C);
    // The jump operand is stored low byte first: 0x80B1 is 0x8000 + 177, the address of the jump
    // itself.
    EXPECT_EQ(rom[16 + 178], 0xB1);
    EXPECT_EQ(rom[16 + 179], 0x80);
    EXPECT_EQ(rom[16 + 180], 0xEA);
    EXPECT_EQ(rom[16 + 0x100 + 39], 0x40);
    // The three vectors, low byte first: NMI 0x8100, reset 0x8000, IRQ 0x8100. PRG offset 0x100 is
    // therefore the start of the NMI routine.
    EXPECT_EQ(std::vector<std::uint8_t>(rom.begin() + 16 + 0x3FFA, rom.begin() + 16 + 0x4000),
              (std::vector<std::uint8_t>{0x00, 0x81, 0x00, 0x80, 0x00, 0x81}));
    // CHR follows the PRG at 16 bytes a tile, so these are the top rows of tiles 1 and 2.
    EXPECT_EQ(rom[16 + 16384 + 16], 0xFF);
    EXPECT_EQ(rom[16 + 16384 + 32], 0x18);
}

}  // namespace
}  // namespace zentaris::nes
