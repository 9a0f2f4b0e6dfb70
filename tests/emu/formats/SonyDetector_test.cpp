/*
 * Feeds the Sony detector small images that carry just the bytes a format needs, and checks the
 * system, id and layout text it derives. Name and extension are passed next to the bytes because
 * some formats depend on them as well. Many cases change one detail of an accepted image and
 * expect another system or a refusal, which shows what the decision hangs on. The token search
 * used for game ids is tested on its own at the end.
 */
#include "emu/formats/SonyDetector.h"

#include <gtest/gtest.h>

#include "tests/emu/formats/FormatFixtures.h"

namespace zentaris::formats {
namespace {

using testing::Image;

// A size of 0 means "use the image's own size". Passing another value lets a few bytes stand in
// for a large file.
std::optional<RomMetadata> detectSony(const Image& image, std::string_view name, std::string_view extension,
                                      std::uint64_t size = 0) {
    return detect_sony(name, extension, image.bytes(), size ? size : image.size());
}

TEST(SonyDetector, Packages) {
    // The magic is split because C is a hex digit and would be taken into the escape. The content
    // id with its PPSA part is the only hint at PS5.
    Image cnt(96);
    cnt.put(0,
            "\x7F"
            "CNT")
        .put(0x40, "EP9000-PPSA01234_00-0000000000000000");
    const auto ps5 = detectSony(cnt, "game.pkg", "pkg");
    ASSERT_TRUE(ps5);
    EXPECT_EQ(ps5->system, ConsoleSystem::Ps5);
    EXPECT_EQ(ps5->format, "PS5 Package (CNT PKG)");
    EXPECT_EQ(ps5->game_id, "EP9000-PPSA01234_00-0000000000000000");
    EXPECT_EQ(ps5->header_checksum_ok, std::nullopt);
    // Cut to 95 bytes, the same package is no longer recognised.
    cnt.resize(95);
    EXPECT_FALSE(detectSony(cnt, "game.pkg", "pkg"));

    Image psn(96);
    psn.put(0,
            "\x7F"
            "PKG")
        .u16be(6, 2)
        .put(0x30, "UP0001-NPUG80001_00-GAME000000000000");
    const auto psp = detectSony(psn, "game.pkg", "pkg");
    ASSERT_TRUE(psp);
    EXPECT_EQ(psp->system, ConsoleSystem::Psp);
    EXPECT_EQ(psp->layout, "Sony PKG (type 0x0002)");
    EXPECT_EQ(psp->format, "Sony PlayStation Portable (PSP) Package (PSN PKG)");

    Image ciso(32);
    // The uncompressed size at offset 8 is shown in units of 1024 * 1024 bytes, so 2^30 gives 1024
    // MB.
    ciso.put(0, "CISO").u64le(8, 1ull << 30);
    EXPECT_EQ(detectSony(ciso, "g.cso", "cso")->layout, "Uncompressed 1024 MB");
    // The bytes are unchanged: the extension has to be cso.
    EXPECT_FALSE(detectSony(ciso, "g.ciso", "ciso"));
}

TEST(SonyDetector, ExecutablesAndMetadata) {
    Image self(0x100);
    // One segment with the two encryption flag bytes set is enough to report a retail file; no
    // embedded ELF is needed.
    self.put(0, "\x4F\x15\x3D\x1D").u16le(0x18, 1).u8(0x20, 0x02).u8(0x21, 0x08);
    const auto retail = detectSony(self, "eboot.bin", "bin");
    ASSERT_TRUE(retail);
    EXPECT_EQ(retail->format, "PS4 Signed SELF (Retail Encrypted)");
    EXPECT_EQ(retail->header_checksum_ok, false);
    EXPECT_EQ(retail->layout, "x86-64 Orbis OS");

    // In a bare PARAM.SFO the title id prefix selects the system: PCSE gives the Vita, and NPEB
    // below gives the PS3.
    EXPECT_EQ(detectSony(testing::param_sfo({{"TITLE_ID", "PCSE00001"}}), "PARAM.SFO", "sfo")->system,
              ConsoleSystem::PsVita);
    const auto ps3 =
        detectSony(testing::param_sfo({{"TITLE_ID", "NPEB00001"}, {"APP_VER", "01.00"}}), "PARAM.SFO", "sfo");
    EXPECT_EQ(ps3->system, ConsoleSystem::Ps3);
    EXPECT_EQ(ps3->layout, "PSF \xC2\xB7 v01.00");

    const std::string json = R"({"titleId":"PPSA01234","titleName":"Game","contentVersion":"01.000"})";
    Image param(0);
    param.put(0, json);
    EXPECT_EQ(detectSony(param, "PARAM.JSON", "json")->layout, "PS5 param.json \xC2\xB7 v01.000");
    // Same content, but the file name has to be param.json itself, not merely end in it.
    EXPECT_FALSE(detectSony(param, "title-param.json", "json"));

    Image psx(8);
    psx.put(0, "PS-X EXE");
    EXPECT_EQ(detectSony(psx, "main.exe", "exe")->system, ConsoleSystem::Ps1) << "eight bytes suffice";
}

TEST(SonyDetector, PbpWithAndWithoutParamSfo) {
    const Image sfo = testing::param_sfo({{"TITLE", "Classic"}, {"TITLE_ID", "SLUS00001"}, {"CATEGORY", "ME"}});
    Image pbp(40);
    // The offset table starts at 8: the first entry is where PARAM.SFO begins, right after the
    // 40-byte header, and the next one marks its end.
    pbp.put(0, std::string_view("\0PBP", 4)).u32le(8, 40).u32le(0x0C, static_cast<std::uint32_t>(40 + sfo.size()));
    pbp.append(sfo.bytes());
    const auto ps1 = detectSony(pbp, "EBOOT.PBP", "pbp");
    ASSERT_TRUE(ps1);
    EXPECT_EQ(ps1->system, ConsoleSystem::Ps1);
    EXPECT_EQ(ps1->title, "Classic");
    EXPECT_EQ(ps1->layout, "PS1 Classic EBOOT.PBP (PARAM.SFO)");
    // Offset 39 points into the header, so the PARAM.SFO is ignored and the id falls back to
    // "PBP".
    pbp.u32le(8, 39);
    EXPECT_EQ(detectSony(pbp, "EBOOT.PBP", "pbp")->game_id, "PBP");
}

TEST(SonyDetector, ChdHeaders) {
    Image v5(0x80);
    // 734003200 / 1048576 is 700, hence "700 MB logical". The codec field holds four-character
    // tags, and the fourth, left as zero, does not appear in the text.
    v5.put(0, "MComprHD").u32be(0x0C, 5).put(0x10, "cdlzcdzlcdfl").u64be(0x20, 734003200).u32be(0x38, 19584);
    const auto chd = detectSony(v5, "game.chd", "chd");
    ASSERT_TRUE(chd);
    EXPECT_EQ(chd->layout, "CHD v5 \xC2\xB7 700 MB logical \xC2\xB7 cdlz/cdzl/cdfl");
    EXPECT_EQ(chd->system, ConsoleSystem::Ps1);
    EXPECT_EQ(chd->game_id, "CHD-v5");

    // Version 3 gets only a generic layout text. With the rest of the header zero, the file size
    // passed in is the only hint that leads to PS2.
    Image v3(0x80);
    v3.put(0, "MComprHD").u32be(0x0C, 3);
    const auto old = detectSony(v3, "game.chd", "chd", 900000000);
    EXPECT_EQ(old->layout, "Lossless Disc Archive");
    EXPECT_EQ(old->system, ConsoleSystem::Ps2);
}

TEST(SonyDetector, DiscImagesInMemory) {
    Image iso(0x8800);
    // 0x8000 is sector 16 of 2048 bytes, where the ISO-9660 volume descriptor sits; the system
    // name is at +8 and the volume name at +40.
    iso.u8(0x8000, 1).put(0x8001, "CD001").put(0x8008, "PLAYSTATION").put(0x8028, "MY_GAME");
    const auto ps1 = detectSony(iso, "game.iso", "iso");
    ASSERT_TRUE(ps1);
    EXPECT_EQ(ps1->system, ConsoleSystem::Ps1);
    EXPECT_EQ(ps1->game_id, "MY_GAME") << "without a token the volume identifier is the id";
    // One boot line inside the same image changes both system and id. The id is the 12-character
    // token, so the semicolon stays and the 1 is lost.
    iso.put(0x8400, "BOOT2 = cdrom0:\\SLUS_200.62;1");
    const auto ps2 = detectSony(iso, "game.iso", "iso");
    EXPECT_EQ(ps2->system, ConsoleSystem::Ps2);
    EXPECT_EQ(ps2->game_id, "SLUS_200.62;");

    Image uhd(0x100);
    // The marks sit far before sector 16, so they must be found by searching, not at fixed
    // sectors.
    uhd.put(0x10, "BEA01").put(0x20, "NSR03").put(0x40, "AACS");
    const auto blu = detectSony(uhd, "disc.iso", "iso");
    ASSERT_TRUE(blu);
    EXPECT_EQ(blu->game_id, "UHD-BD");
    EXPECT_EQ(blu->system, ConsoleSystem::Ps5);
}

TEST(SonyDetector, FindAsciiToken) {
    Image record(64);
    record.put(10, "SLUS_200.62;1");
    const std::string_view tokens[] = {"SCES", "SLUS"};
    EXPECT_EQ(find_ascii_token(record.bytes(), tokens), "SLUS_200.62;");
    Image cut(8);
    // The token ends exactly at the end of the data, so the search has to stop there and return
    // the four characters it has.
    cut.put(4, "SLUS");
    EXPECT_EQ(find_ascii_token(cut.bytes(), tokens), "SLUS");
    Image broken(16);
    // Neither a prefix cut short by a zero byte nor one with a wrong fourth character counts as a
    // match.
    broken.put(0, "SLU").put(8, "SCE\x01");
    EXPECT_EQ(find_ascii_token(broken.bytes(), tokens), std::nullopt);
}

}  // namespace
}  // namespace zentaris::formats
