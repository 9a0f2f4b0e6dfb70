/*
 * Checks detect_nintendo across cartridge and disc formats, along with the region, Wii U metadata
 * and WUA footer helpers. Most tests fill an Image with the few header fields that matter and pass
 * it through detect, then alter one field and look again. Game Boy ROMs come from makebin instead,
 * so their header checksums are computed by a separate tool. The WUA test needs a file on disk,
 * because that detector reads from an open file.
 */
#include "emu/formats/NintendoDetector.h"

#include <gtest/gtest.h>

#include "emu/formats/ReadOnlyFile.h"
#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

using testing::Image;

// Passes the image length as the file size too, so shortening an image tests both limits at once.
// The extension is given separately and is not taken from the name.
std::optional<RomMetadata> detect(const Image& image, std::string_view extension, std::string_view name = "game") {
    return detect_nintendo(name, extension, image.bytes(), image.size());
}

// A cartridge image made by SDCC's makebin from a one-byte Intel HEX program.
std::vector<std::uint8_t> makebin(const tolvane::testing::TempDir& dir, const std::vector<std::string>& options,
                                  std::string_view outName) {
    // One data record with a single zero byte at address 0, then the end record. The FF makes the
    // bytes of the first record sum to zero modulo 256.
    const auto ihx = dir.write("program.ihx", ":0100000000FF\n:00000001FF\n");
    std::vector<std::string> args{"makebin"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(ihx.string());
    args.push_back((dir.path() / outName).string());
    const auto run = testing::runTool(args);
    // A fatal assertion cannot be used in a function that returns a value, so a failed run is
    // recorded here and the read goes ahead.
    EXPECT_EQ(run.status, 0) << run.output;
    return testing::readBytes(dir.path() / outName);
}

TEST(NintendoDetector, GameBoyHeadersMadeByMakebin) {
    tolvane::testing::TempDir dir;
    // The options set the title, the cartridge type 0x1B and the non-Japanese flag. The colour ROM
    // below omits that flag and is therefore reported as Japan.
    const auto dmg = makebin(dir, {"-Z", "-yn", "POKEDEMO", "-yt", "0x1B", "-yj"}, "demo.gb");
    const auto gb = detect_nintendo("demo.gb", "gb", dmg, dmg.size());
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->system, ConsoleSystem::Gb);
    EXPECT_EQ(gb->title, "POKEDEMO");
    EXPECT_EQ(gb->game_id, "GB-1B");
    EXPECT_EQ(gb->layout, "MBC5 (0x1B)");
    EXPECT_EQ(gb->region, "Overseas / World");
    EXPECT_EQ(gb->header_checksum_ok, true);

    auto corrupted = dmg;
    // 0x14D is the header checksum. Inverting its bits always changes it; the ROM is still
    // recognised but marked as failing.
    corrupted[0x14D] ^= 0xFF;
    EXPECT_EQ(detect_nintendo("demo.gb", "gb", corrupted, corrupted.size())->header_checksum_ok, false);

    // A colour cartridge reads an 11-byte title even when printable text follows.
    const auto cgb = makebin(dir, {"-Z", "-yn", "COLOURGAMEXYZ", "-yC"}, "demo.gbc");
    const auto gbc = detect_nintendo("demo.gbc", "gbc", cgb, cgb.size());
    ASSERT_TRUE(gbc);
    EXPECT_EQ(gbc->system, ConsoleSystem::Gbc);
    EXPECT_EQ(gbc->title, "COLOURGAMEX");
    EXPECT_EQ(gbc->format, "Game Boy Color Cartridge");
    EXPECT_EQ(gbc->region, "Japan");
    EXPECT_EQ(gbc->layout, "ROM ONLY (0x00)");
}

TEST(NintendoDetector, NesHeader) {
    Image nes(16);
    // Two 16 KB program banks give 32 KB, one character bank gives 8 KB, and bit 0 of byte 6
    // selects vertical mirroring.
    nes.put(0, "NES\x1A").u8(4, 2).u8(5, 1).u8(6, 1).u8(7, 0);
    const auto m = detect(nes, "nes");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->layout, "Mapper 0 \xC2\xB7 PRG 32 KB \xC2\xB7 CHR 8 KB \xC2\xB7 Vertical");
    EXPECT_EQ(m->game_id, "INES-M0");
    EXPECT_EQ(m->format, "iNES");
    // The mapper number joins two high nibbles: 4 from byte 6 and 1 from byte 7 give 0x14, which
    // is 20. The 8 in the low nibble of byte 7 marks the header as NES 2.0.
    nes.u8(6, 0x40).u8(7, 0x18);
    EXPECT_EQ(detect(nes, "nes")->game_id, "INES-M20");
    EXPECT_EQ(detect(nes, "nes")->format, "NES 2.0");
}

TEST(NintendoDetector, LengthAndExtensionGates) {
    // Eight bytes are enough for a WUX match and seven are not, although the magic fits in both.
    Image wux8(8);
    wux8.put(0, "WUX0");
    EXPECT_EQ(detect(wux8, "wux")->format, "Wii U Compressed Disc (WUX)");
    Image wux7(7);
    wux7.put(0, "WUX0");
    EXPECT_FALSE(detect(wux7, "wux"));

    Image pfs(64);
    pfs.put(0, "PFS0").u32le(4, 3);
    // The PFS0 magic alone does not decide: the same bytes are refused as zip and accepted as nsz.
    EXPECT_FALSE(detect(pfs, "zip"));
    EXPECT_EQ(detect(pfs, "nsz")->layout, "PFS0 Partition (3 entries)");

    Image ncsd(0x120);
    ncsd.put(0x100, "NCSD");
    const auto threeDs = detect(ncsd, "3ds");
    ASSERT_TRUE(threeDs);
    EXPECT_EQ(threeDs->game_id, "");
    EXPECT_EQ(threeDs->format, "Nintendo 3DS (NCSD)");

    Image n64(0x50);
    // The magic 80 37 12 40 with each pair of bytes exchanged.
    n64.put(0, "\x37\x80\x40\x12");
    // The trailing space makes the length even, which the loop needs because it reads title[i +
    // 1]. It writes E then Z at 0x20, and the detector has to swap them back.
    const std::string title = "ZELDA WORLD ";
    for (std::size_t i = 0; i < title.size(); i += 2) n64.u8(0x20 + i, title[i + 1]).u8(0x21 + i, title[i]);
    const auto cart = detect(n64, "v64");
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->layout, "Byte-Swapped (.v64)");
    EXPECT_EQ(cart->title, "ZELDA WORLD");
    // One byte short of the 0x40-byte cartridge header.
    Image shortN64(0x3F);
    shortN64.put(0, "\x37\x80\x40\x12");
    EXPECT_FALSE(detect(shortN64, "v64"));
}

TEST(NintendoDetector, WiaDiscTypeComesFromItsOwnWord) {
    Image wia(0x100);
    wia.put(0, "WIA\x01").put(0x58, "GALE01");
    // 0x4C holds the compression method (2 = bzip2), which says nothing about the console.
    wia.u32be(0x48, 1).u32be(0x4C, 2);
    const auto game_cube = detect(wia, "wia");
    ASSERT_TRUE(game_cube);
    EXPECT_EQ(game_cube->system, ConsoleSystem::GameCube);
    EXPECT_EQ(game_cube->region, "North America (USA)");
    // The two words trade roles: the disc type is now 2 and the compression 0, so a reader using
    // the wrong word would fail one of the two checks.
    wia.u32be(0x48, 2).u32be(0x4C, 0);
    EXPECT_EQ(detect(wia, "wia")->system, ConsoleSystem::Wii);
}

TEST(NintendoDetector, NKitByHeaderOrName) {
    Image disc(0x400);
    disc.put(0, "GALP01").put(0x1C, "\xC2\x33\x9F\x3D").put(0x20, "Melee");
    // The marker in the name matches in any letter case, but it has to come before the final
    // extension. A bare .nkit name, as in the next line, is treated as a plain disc until the
    // header itself says NKIT at 0x200.
    EXPECT_EQ(detect(disc, "iso", "Melee.NKIT.iso")->format, "GameCube NKit Optical Disc (.nkit.iso)");
    EXPECT_EQ(detect(disc, "nkit", "Melee.nkit")->format, "GameCube Optical Disc (GCM/ISO)");
    disc.put(0x200, "NKIT");
    EXPECT_EQ(detect(disc, "iso", "Melee.iso")->layout, "GC Magic 0xC2339F3D \xC2\xB7 NKit");
    EXPECT_EQ(detect(disc, "iso", "Melee.iso")->region, "Europe (PAL)");
}

TEST(NintendoDetector, HandheldTail) {
    Image gba(0xC0);
    gba.u8(0xB2, 0x96).put(0xA0, "ADVANCEGAME").put(0xAC, "AXVJ");
    std::uint8_t x = 0;
    // The header check subtracts bytes 0xA0 to 0xBC and then 0x19, modulo 256. It has to run after
    // those fields are filled, including the fixed 0x96 at 0xB2.
    for (std::size_t i = 0xA0; i <= 0xBC; ++i) x = static_cast<std::uint8_t>(x - gba.bytes()[i]);
    gba.u8(0xBD, static_cast<std::uint8_t>(x - 0x19));
    // Without the branch opcode at byte 3 only the gba extension makes it a cartridge.
    EXPECT_FALSE(detect(gba, "agb"));
    const auto named = detect(gba, "gba");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->header_checksum_ok, true);
    EXPECT_EQ(named->region, "Japan");
    // Byte 3 lies outside the checksummed range, so the stored check byte remains correct.
    gba.u8(3, 0xEA);
    EXPECT_EQ(detect(gba, "bin")->system, ConsoleSystem::Gba);

    // The extra 512 bytes stand for a copier header, so both possible header positions move up by
    // 512.
    Image snes(512 * 1024 + 512);
    const std::size_t lo = 512 + 0x7FC0;
    // A checksum and its complement must add up to 0xFFFF: 0x1234 + 0xEDCB does, and so does the
    // pair in the second header. With both plausible, the LoROM one is reported, and its checksum
    // forms the game ID.
    snes.put(lo, "SUPER GAME           ").u16le(lo + 0x1C, 0x1234).u16le(lo + 0x1E, 0xEDCB).u8(lo + 0x19, 1);
    const std::size_t hi = 512 + 0xFFC0;
    snes.put(hi, "OTHER GAME           ").u16le(hi + 0x1C, 0x0F0F).u16le(hi + 0x1E, 0xF0F0);
    const auto tie = detect(snes, "sfc");
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->layout, "LoROM");
    EXPECT_EQ(tie->title, "SUPER GAME");
    EXPECT_EQ(tie->game_id, "SNES-EDCB");
    // An image without any header is refused even with a fitting extension.
    EXPECT_FALSE(detect(Image(0x10000), "sfc"));
}

TEST(NintendoDetector, RegionsAndMetaXml) {
    EXPECT_EQ(nintendo_disc_region("GALE"), "North America (USA)");
    // The region comes from the fourth character of the ID, so three characters are not enough.
    EXPECT_EQ(nintendo_disc_region("GAL"), "Multi / Unknown");
    EXPECT_EQ(nintendo_disc_region("RMCK01"), "Korea");

    // The long name is present but empty, so the short name is used. Line breaks and repeated
    // spaces collapse to one space, the ends are trimmed and the entity is decoded.
    const auto meta = parse_wiiu_meta_xml(
        "<menu><longname_en type=\"string\"></longname_en><shortname_en type=\"string\">A\r\nB  &amp; C  "
        "</shortname_en><title_id>0005000010101D00</title_id></menu>");
    EXPECT_EQ(meta.title, "A B & C");
    EXPECT_EQ(meta.title_id, "0005000010101D00");
}

TEST(NintendoDetector, WuaFooter) {
    tolvane::testing::TempDir dir;
    Image archive(200);
    // The magic occupies the last four of the 200 bytes, where the footer ends.
    archive.put(196, "\x16\x9F\x52\xD6");
    testing::writeBytes(dir.path() / "game.wua", archive.bytes());
    const auto file = ReadOnlyFile::open(dir.path() / "game.wua");
    ASSERT_TRUE(file);
    const auto m = detect_wua_footer(*file, "My_Game.wua", 200);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->title, "My Game");
    EXPECT_EQ(m->layout, "ZArchive (0x169F52D6)");
    // The declared size is checked as well: 143 is refused although the file on disk is unchanged.
    EXPECT_FALSE(detect_wua_footer(*file, "game.wua", 143));
}

}  // namespace
}  // namespace zentaris::formats
