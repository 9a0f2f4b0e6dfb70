/*
 * Checks how the executable inspector tells console ELF files and signed containers from other
 * input, and what it reads out of them. One test patches a real Linux binary with elfedit and
 * takes readelf's answer as the independent reference. The others build small images byte by byte,
 * so that a single header field can be changed at a time, and one of them embeds such an ELF in a
 * container. Patched binaries share one path, so readelf must look at each before the next patch
 * replaces it.
 */
#include "emu/formats/OrbisExecutable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

using testing::Image;

// A copy of a real x86-64 executable, its header patched by elfedit.
std::vector<std::uint8_t> patchedExecutable(const tolvane::testing::TempDir& dir,
                                            const std::vector<std::string>& edits) {
    const auto copy = dir.path() / "eboot.bin";
    // A test calls this several times with the same folder; without overwrite_existing the second
    // copy would throw.
    std::filesystem::copy_file("/bin/true", copy, std::filesystem::copy_options::overwrite_existing);
    if (!edits.empty()) {
        std::vector<std::string> args{"elfedit"};
        args.insert(args.end(), edits.begin(), edits.end());
        args.push_back(copy.string());
        const auto run = testing::runTool(args);
        // A fatal ASSERT cannot be used here, because it expands to a plain return and this
        // function returns a value.
        EXPECT_EQ(run.status, 0) << run.output;
    }
    return testing::readBytes(copy);
}

std::uint64_t readelfEntry(const std::filesystem::path& file) {
    const auto run = testing::runTool({"readelf", "-h", file.string()});
    const auto at = run.output.find("Entry point address:");
    // 20 is the length of the label, and the extraction below skips the padding that follows it.
    std::istringstream line(run.output.substr(at + 20));
    std::string hex;
    line >> hex;
    std::uint64_t value = 0;
    // from_chars accepts no 0x prefix, so parsing starts two characters in: "0x401000" is read as
    // "401000".
    std::from_chars(hex.data() + 2, hex.data() + hex.size(), value, 16);
    return value;
}

int readelfLoadCount(const std::filesystem::path& file) {
    // -W keeps each program header on one line, so the first word of a line is the segment type.
    const auto run = testing::runTool({"readelf", "-lW", file.string()});
    int count = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "LOAD") ++count;
    }
    return count;
}

TEST(OrbisExecutable, FreeBsdElfPatchedByElfeditMatchesReadelf) {
    tolvane::testing::TempDir dir;
    const auto linux = patchedExecutable(dir, {});
    EXPECT_FALSE(inspect_orbis_self_or_elf(linux)) << "an ordinary Linux executable is not a console one";

    const auto freeBsd = patchedExecutable(dir, {"--output-osabi", "FreeBSD"});
    const auto info = inspect_orbis_self_or_elf(freeBsd);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->entry_point, readelfEntry(dir.path() / "eboot.bin"));
    EXPECT_EQ(info->load_segment_count, readelfLoadCount(dir.path() / "eboot.bin"));
    EXPECT_GT(info->load_segment_count, 0);
    EXPECT_FALSE(info->is_self);
    EXPECT_FALSE(info->is_ps5);
    EXPECT_FALSE(info->retail_encrypted);
    EXPECT_NE(std::find(info->libraries.begin(), info->libraries.end(), "libc"), info->libraries.end());

    // Same OS ABI as before; the ABI version of 2 alone turns the result into a PS5 build.
    const auto ps5 = patchedExecutable(dir, {"--output-osabi", "FreeBSD", "--output-abiversion", "2"});
    EXPECT_TRUE(inspect_orbis_self_or_elf(ps5)->is_ps5);
}

Image elfHeader(std::uint16_t type, std::uint8_t osAbi, std::uint8_t abiVersion, std::uint16_t phentsize) {
    Image elf(0x200);
    // The magic is split in two because E is a hex digit: in one literal the escape would swallow
    // it.
    elf.put(0,
            "\x7F"
            "ELF")
        .u8(4, 2)
        .u8(5, 1)
        .u8(7, osAbi)
        .u8(8, abiVersion)
        .u16le(0x10, type)
        .u16le(0x12, 0x3E);
    elf.u64le(0x18, 0x401000).u64le(0x20, 64).u16le(0x36, phentsize).u16le(0x38, 4);
    const std::uint32_t types[] = {1, 1, 0x61000000, 0x61000001};
    // The stride is the caller's phentsize, so a narrow table stays consistent with its own
    // header. With 56 the last entry ends at 0x120, well before the names at 0x180.
    for (std::size_t i = 0; i < 4; ++i) elf.u32le(64 + i * phentsize, types[i]);
    elf.put(0x180, "libkernel.sprx").put(0x190, "libc.sprx");
    return elf;
}

TEST(OrbisExecutable, PlainElfRules) {
    const auto console = inspect_orbis_self_or_elf(elfHeader(0xFE10, 0, 1, 56).bytes());
    ASSERT_TRUE(console);
    EXPECT_EQ(console->entry_point, 0x401000u);
    EXPECT_EQ(console->load_segment_count, 2);
    EXPECT_TRUE(console->has_dynlib_data);
    EXPECT_TRUE(console->has_proc_param);
    EXPECT_EQ(console->libraries, (std::vector<std::string>{"libkernel", "libc"}));
    EXPECT_FALSE(console->is_ps5);

    // File type 2 is accepted only with a fitting OS ABI: 0 fails here, 9 (FreeBSD) passes below.
    EXPECT_FALSE(inspect_orbis_self_or_elf(elfHeader(2, 0, 1, 56).bytes()));
    // Entries of 32 bytes are too narrow for a 64-bit program header, so no segment is reported.
    // The library names still turn up, which shows that finding them does not depend on the
    // segment table.
    const auto narrow = inspect_orbis_self_or_elf(elfHeader(2, 9, 1, 32).bytes());
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->load_segment_count, 0);
    EXPECT_FALSE(narrow->has_dynlib_data);
    EXPECT_EQ(narrow->libraries.size(), 2u);

    // The header equals the first one, which was not PS5, so the added library name makes the
    // difference.
    Image agc = elfHeader(0xFE10, 0, 1, 56);
    agc.put(0x1A0, "libSceAgc");
    EXPECT_TRUE(inspect_orbis_self_or_elf(agc.bytes())->is_ps5);
}

TEST(OrbisExecutable, SelfContainers) {
    // The header announces four segments, but 40 bytes cannot hold their table. The magic still
    // settles the kind, and the entry point stays absent.
    Image ps5Cut(40);
    ps5Cut.put(0, "\x54\x14\xF5\xEE").u16le(0x18, 4);
    const auto cut = inspect_orbis_self_or_elf(ps5Cut.bytes());
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->is_ps5);
    EXPECT_TRUE(cut->is_self);
    EXPECT_FALSE(cut->entry_point);

    // Seventy segments: the encryption flags of entry 65 are not examined, but the ELF after all 70 is found.
    Image ps4(32 + 32 * 70 + 0x200);
    ps4.put(0, "\x4F\x15\x3D\x1D").u16le(0x18, 70);
    ps4.u8(0x20 + 32 * 65, 0x02).u8(0x21 + 32 * 65, 0x08);
    const Image elf = elfHeader(0xFE10, 0, 2, 56);
    // The ELF starts at 32 + 32 * 70 = 2272. Copying 0x1C0 bytes is enough, since its last name
    // ends before 0x1A0.
    for (std::size_t i = 0; i < 0x1C0; ++i) ps4.u8(32 + 32 * 70 + i, elf.bytes()[i]);
    const auto self = inspect_orbis_self_or_elf(ps4.bytes());
    ASSERT_TRUE(self);
    EXPECT_FALSE(self->retail_encrypted);
    EXPECT_TRUE(self->is_ps5) << "ABI version 2 of the embedded ELF marks a PS5 build";
    EXPECT_EQ(self->entry_point, 0x401000u);

    // The same two flag bytes as in entry 65, now in entry 0, where they count.
    ps4.u8(0x20, 0x02).u8(0x21, 0x08);
    EXPECT_TRUE(inspect_orbis_self_or_elf(ps4.bytes())->retail_encrypted);
}

}  // namespace
}  // namespace zentaris::formats
