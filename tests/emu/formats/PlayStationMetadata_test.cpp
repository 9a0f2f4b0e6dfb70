/*
 * Exercises the small parsers for PlayStation metadata: the binary PARAM.SFO table, the SYSTEM.CNF
 * boot line and the PS5 param.json text, along with the file helpers used to find and read them.
 * Inputs are mostly built in memory, and a valid table is then damaged field by field to find the
 * limits. A recurring distinction is between an absent result and one that is present but empty.
 */
#include "emu/formats/PlayStationMetadata.h"

#include <gtest/gtest.h>

#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

using testing::Image;
using testing::param_sfo;

TEST(ParamSfo, ReadsTheKnownKeys) {
    const auto info = parse_param_sfo(param_sfo({{"TITLE", " Game Name "},
                                                 {"TITLE_ID", "BLUS30001"},
                                                 {"APP_VER", ""},
                                                 {"VERSION", "01.00"},
                                                 {"CATEGORY", "DG"},
                                                 {"PS3_SYSTEM_VER", "04.4000"}})
                                          .bytes());
    ASSERT_TRUE(info);
    // The blanks around the stored title are trimmed.
    EXPECT_EQ(info->title, "Game Name");
    EXPECT_EQ(info->title_id, "BLUS30001");
    EXPECT_EQ(info->version, "") << "a present but empty APP_VER wins over VERSION";
    EXPECT_EQ(info->category, "DG");
    EXPECT_EQ(info->system_version, "04.4000");
}

TEST(ParamSfo, HeaderLimitsAndEntryRules) {
    // A header that announces no entries is valid and gives a present result with default fields.
    Image empty = param_sfo({});
    empty.resize(32);
    EXPECT_EQ(parse_param_sfo(empty.bytes()), ParamSfoInfo{});

    Image many = param_sfo({{"TITLE", "x"}});
    // The count at 0x10 may be at most 1024. Only one real entry exists, so surplus entries do not
    // make the table invalid, but a count of 1025 does.
    many.u32le(0x10, 1024);
    EXPECT_TRUE(parse_param_sfo(many.bytes()));
    many.u32le(0x10, 1025);
    EXPECT_FALSE(parse_param_sfo(many.bytes()));

    Image numeric = param_sfo({{"TITLE", "x"}, {"SYSTEM_VER", "abc"}});
    // Turn the second entry into a 32-bit number 0x20 and point the first entry's data past the end.
    numeric.u16le(0x14 + 16 + 2, 0x0404).u32le(0x14 + 16 + 4, 4);
    const std::size_t data_table = numeric.bytes()[0x0C];
    // The first value, "x" with its terminator, takes two bytes, so the second starts at +2.
    numeric.u32le(data_table + 2, 0x20);
    numeric.u32le(0x14 + 12, 0x100000);
    const auto info = parse_param_sfo(numeric.bytes());
    ASSERT_TRUE(info);
    // An entry whose data lies outside the file is skipped, and the rest are still read.
    EXPECT_EQ(info->title, "");
    EXPECT_EQ(info->system_version, "0x00000020");

    // 19 bytes is one short of the 20-byte header. The magic needs an explicit length because it
    // starts with a zero byte.
    EXPECT_FALSE(parse_param_sfo(Image(19).put(0, std::string_view("\0PSF", 4)).bytes()));
}

TEST(SystemCnf, BootLines) {
    struct Case {
        std::string text;
        std::optional<SystemCnfBoot> expected;
    };
    // Device prefix, one backslash and the version suffix are removed, and other backslashes
    // become slashes: "cdrom:\DATA\MAIN.EXE;1" gives "DATA/MAIN.EXE". A second leading backslash
    // therefore survives as "/". The first usable boot line wins, even when BOOT2 follows BOOT.
    const std::vector<Case> cases = {
        {"BOOT2 = cdrom0:\\SLUS_203.12;1\r\nVER = 1.00\r\n", SystemCnfBoot{true, "SLUS_203.12"}},
        {"BOOT=cdrom:\\DATA\\MAIN.EXE;1\n", SystemCnfBoot{false, "DATA/MAIN.EXE"}},
        {"boot2=cdrom0:\\slps_250.50;1", SystemCnfBoot{true, "slps_250.50"}},
        {"BOOT2 = cdrom0:\\\\SLUS_203.12;1", SystemCnfBoot{true, "/SLUS_203.12"}},
        {"BOOT = cdrom:\\A.EXE;1\nBOOT2 = cdrom0:\\B.ELF;1", SystemCnfBoot{false, "A.EXE"}},
        {"VMODE = NTSC\nBOOT2 = \n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_system_cnf(c.text), c.expected) << c.text;
}

TEST(Ps5ParamJson, TextSearchRules) {
    // An escape simply yields the character after the backslash, so \n becomes the letter n.
    EXPECT_EQ(extract_json_string(R"({"a": "x\"y\\z\n"})", "a"), "x\"y\\zn");
    // Nesting is ignored, and a key whose value is not a string is passed over in favour of the
    // next match.
    EXPECT_EQ(extract_json_string(R"({"titleId": 5, "x": {"titleId" : "PPSA01234"}})", "titleId"), "PPSA01234");
    EXPECT_EQ(extract_json_string(R"({"titleId": "unterminated)", "titleId"), std::nullopt);
    const auto info = parse_ps5_param_json(
        R"({"contentVersion":"01.000.000","localizedParameters":{"en-US":{"titleName":"Game"}},"titleId":"PPSA01234"})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title_name, "Game");
    EXPECT_EQ(info->title_id, "PPSA01234");
    EXPECT_EQ(info->content_version, "01.000.000");
    EXPECT_FALSE(parse_ps5_param_json(R"({"titleId":"","titleName":""})"));
}

TEST(FolderFiles, CaseInsensitiveLookupAndPrefix) {
    tolvane::testing::TempDir dir;
    dir.write("param.sfo", "lower");
    EXPECT_EQ(find_case_insensitive(dir.path(), "PARAM.SFO"), dir.path() / "param.sfo");
    // Both spellings now exist, which needs a case-sensitive file system, and the exact one must
    // win.
    dir.write("PARAM.SFO", "upper");
    EXPECT_EQ(find_case_insensitive(dir.path(), "PARAM.SFO"), dir.path() / "PARAM.SFO");
    EXPECT_FALSE(find_case_insensitive(dir.path(), "EBOOT.BIN"));
    EXPECT_FALSE(find_case_insensitive(dir.path() / "missing", "x"));

    dir.write("empty", "");
    const auto empty = read_prefix(dir.path() / "empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->first.empty());
    EXPECT_EQ(empty->second, 0u);
    dir.write("big", std::string(70000, 'x'));
    // The content is capped at 64 KiB, while the second member still carries the full file size.
    const auto big = read_prefix(dir.path() / "big");
    EXPECT_EQ(big->first.size(), 65536u);
    EXPECT_EQ(big->second, 70000u);
    EXPECT_FALSE(read_prefix(dir.path() / "missing"));
}

}  // namespace
}  // namespace zentaris::formats
