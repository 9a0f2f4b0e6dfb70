/*
 * Exercises identify_bytes, which combines a file name, the leading bytes and the file size into
 * one RomMetadata, and detect_xbox_redump_stream, which probes an open file. The first test passes
 * no bytes at all, so the name and size alone decide. The later ones build small header images, or
 * run makebin for Sega 8-bit ROMs, and check which header fields are read and what is reported
 * when they are blank or out of reach. Several images are one byte short or hold a competing
 * signature, to pin the limits and the precedence.
 */
#include "emu/formats/FileIdentification.h"

#include <gtest/gtest.h>

#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

using testing::Image;

TEST(IdentifyBytes, ExtensionTableAndChip8) {
    struct Case {
        std::string name;
        std::uint64_t size;
        ConsoleSystem system;
        std::string format;
        bool by_magic;
    };
    // The two .chd rows pin the size limit: 800000000 bytes still counts as PS1, and one byte more
    // becomes PS2. The .pkg rows take the system from the title ID in brackets, in either letter
    // case. A CHIP-8 program reports detected_by_magic even with no bytes given.
    const std::vector<Case> cases = {
        {"Game.gba", 0, ConsoleSystem::Gba, ".GBA", false},
        {"noext", 0, ConsoleSystem::Unknown, "Binary", false},
        {"PONG.CH8", 0, ConsoleSystem::Chip8, "CHIP-8 Program", true},
        {"a.chd", 800000000, ConsoleSystem::Ps1, ".CHD", false},
        {"a.chd", 800000001, ConsoleSystem::Ps2, ".CHD", false},
        {"Game [ppsa01234].pkg", 0, ConsoleSystem::Ps5, ".PKG", false},
        {"Game [CUSA01234].pkg", 0, ConsoleSystem::Ps4, ".PKG", false},
        {"x.3dsx", 0, ConsoleSystem::N3ds, ".3DSX", false},
        {"notes.md", 0, ConsoleSystem::Genesis, ".MD", false},
    };
    for (const Case& c : cases) {
        const RomMetadata m = identify_bytes(c.name, {}, c.size);
        EXPECT_EQ(m.system, c.system) << c.name;
        EXPECT_EQ(m.format, c.format) << c.name;
        EXPECT_EQ(m.detected_by_magic, c.by_magic) << c.name;
        EXPECT_EQ(m.file_size_bytes, c.size);
        // Guesses made from the name carry no header facts, so the region stays Unknown and the
        // checksum result is empty.
        if (!c.by_magic) {
            EXPECT_EQ(m.region, "Unknown");
            EXPECT_EQ(m.header_checksum_ok, std::nullopt);
        }
    }
}

TEST(IdentifyBytes, XboxImagesAndExecutables) {
    // The signature is 20 bytes long, so 0x10014 is the smallest image that holds it at 0x10000.
    // The next image ends one byte earlier and must not match.
    Image xiso(0x10014);
    xiso.put(0x10000, "MICROSOFT*XBOX*MEDIA");
    EXPECT_EQ(identify_bytes("g.iso", xiso.bytes(), xiso.size()).format, "Original Xbox XISO Image");
    Image shortXiso(0x10013);
    shortXiso.put(0x10000, "MICROSOFT*XBOX*MEDI");
    EXPECT_FALSE(identify_bytes("g.iso", shortXiso.bytes(), 0x10013).detected_by_magic);

    Image xbe(0x200);
    // The certificate is found by subtracting the base address at 0x104 from the address at 0x118:
    // 0x10100 - 0x10000 gives file offset 0x100. The title ID is at 8 bytes into it and the UTF-16
    // title at 0xC.
    xbe.put(0, "XBEH").u32le(0x104, 0x10000).u32le(0x118, 0x10100);
    xbe.u32le(0x100 + 8, 0x4D530004);
    const std::u16string title = u"Halo";
    for (std::size_t i = 0; i < title.size(); ++i) xbe.u16le(0x100 + 0xC + 2 * i, title[i]);
    const auto exe = identify_bytes("default.xbe", xbe.bytes(), xbe.size());
    EXPECT_EQ(exe.game_id, "4D530004");
    EXPECT_EQ(exe.title, "Halo");
    // An address below the base cannot be turned into a file offset, so the ID falls back to the
    // magic text.
    xbe.u32le(0x118, 0x100);
    EXPECT_EQ(identify_bytes("default.xbe", xbe.bytes(), xbe.size()).game_id, "XBEH");

    // The header claims 200 optional entries of 8 bytes each from 0x18. Entry 100 points to
    // execution info at 0x20, whose title ID is at 0xC, but it lies past the entries examined, so
    // the ID stays the plain magic.
    Image xex(0x18 + 8 * 200);
    xex.put(0, "XEX2").u32be(0x14, 200);
    // The explicit length is needed because the key begins with a zero byte, which would end an
    // ordinary literal at once.
    xex.put(0x18 + 8 * 100, std::string_view("\x00\x04\x00\x06", 4)).u32be(0x1C + 8 * 100, 0x20);
    xex.u32be(0x20 + 0xC, 0x41560001);
    EXPECT_EQ(identify_bytes("default.xex", xex.bytes(), xex.size()).game_id, "XEX2")
        << "only the first 64 entries are examined";

    Image stfs(0x500);
    // The title ID is read from 0x360. The title comes from the file name, with its underscore
    // turned into a space.
    stfs.put(0, "LIVE").u32be(0x360, 0x58410942);
    const auto package = identify_bytes("Arcade_Game", stfs.bytes(), stfs.size());
    EXPECT_EQ(package.title, "Arcade Game");
    EXPECT_EQ(package.game_id, "58410942");
    EXPECT_EQ(package.format, "Xbox 360 GOD / STFS Package (LIVE)");
}

TEST(IdentifyBytes, SegaHeaders) {
    // The title and region fields are left zero, so the title comes from the file name and the
    // region becomes World.
    Image genesis(0x200);
    genesis.put(0x100, "SEGA MEGA DRIVE ").put(0x180, "GM 00001009-00");
    const auto blank = identify_bytes("Sonic_1.md", genesis.bytes(), genesis.size());
    EXPECT_EQ(blank.system, ConsoleSystem::Genesis);
    EXPECT_EQ(blank.title, "Sonic 1");
    EXPECT_EQ(blank.region, "World");
    EXPECT_EQ(blank.header_checksum_ok, std::nullopt);
    genesis.put(0x100, "SEGA 32X        ");
    EXPECT_EQ(identify_bytes("x.32x", genesis.bytes(), genesis.size()).system, ConsoleSystem::Sega32x);

    Image saturn(0x2000);
    saturn.put(0x10, "SEGA SEGASATURN ").put(0x500, "SEGA SEGAKATANA ");
    EXPECT_EQ(identify_bytes("x.bin", saturn.bytes(), saturn.size()).system, ConsoleSystem::Dreamcast)
        << "a Dreamcast header anywhere in the window wins";
}

TEST(IdentifyBytes, MasterSystemAndGameGearByMakebin) {
    tolvane::testing::TempDir dir;
    // Intel HEX for a single zero byte at address 0, followed by the end record. makebin pads it
    // to 32768 bytes and adds the Sega header.
    const auto ihx = dir.write("p.ihx", ":0100000000FF\n:00000001FF\n");
    for (const auto& [region, system] : {std::pair{"4", ConsoleSystem::Sms}, std::pair{"6", ConsoleSystem::Gg}}) {
        const auto out = dir.path() / "rom.bin";
        const auto run = testing::runTool({"makebin", "-S", "-xj", region, "-s", "32768", ihx.string(), out.string()});
        ASSERT_EQ(run.status, 0) << run.output;
        const auto bytes = testing::readBytes(out);
        const auto m = identify_bytes("rom.sms", bytes, bytes.size());
        EXPECT_EQ(m.system, system);
        EXPECT_EQ(m.layout, "TMR SEGA @ 0x7FF0");
        EXPECT_TRUE(m.game_id.starts_with("TMR-"));
        // The .gg extension overrides the region code: the image with code 4 is Master System as
        // rom.sms but Game Gear as rom.gg.
        EXPECT_EQ(identify_bytes("rom.gg", bytes, bytes.size()).system, ConsoleSystem::Gg);
    }
}

TEST(XboxRedumpStream, ProbesStopAtTheFirstOffsetThatDoesNotFit) {
    tolvane::testing::TempDir dir;
    const auto path = dir.path() / "game.iso";
    // The image ends right after the 20-byte signature, so any probe offset beyond 0x30600 lies
    // outside the file.
    Image image(0x30600 + 20);
    image.put(0x30600, "MICROSOFT*XBOX*MEDIA");
    testing::writeBytes(path, image.bytes());
    const auto file = ReadOnlyFile::open(path);
    const auto found = detect_xbox_redump_stream(*file, "game.iso", image.size());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->system, ConsoleSystem::Xbox360);
    EXPECT_EQ(found->game_id, "XGD");
    // The size passed in is the limit, not the length on disk: one byte less and the signature no
    // longer fits, although the file still holds it.
    EXPECT_FALSE(detect_xbox_redump_stream(*file, "game.iso", 0x30600 + 19));
}

}  // namespace
}  // namespace zentaris::formats
