#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/exe/PeImage.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::exe {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::TempDir;

constexpr std::array<std::uint32_t, 3> kArtTypes = {2, 3, 10};

using Entry = std::tuple<std::uint32_t, std::uint64_t, std::uint32_t>;

std::vector<Entry> entries(const std::vector<PeResource>& resources) {
    std::vector<Entry> list;
    for (const PeResource& resource : resources) list.emplace_back(resource.type, resource.fileOffset, resource.size);
    return list;
}

// Types and sizes in walk order (wrestool counts its offsets otherwise than from the start of the file).
std::vector<std::pair<std::uint32_t, std::uint32_t>> typesAndSizes(const std::vector<Entry>& list) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const auto& [type, offset, size] : list) pairs.emplace_back(type, size);
    return pairs;
}

// What icoutils' wrestool lists of the same types and sizes.
std::vector<Entry> wrestoolEntries(const fs::path& program, const TempDir& scratch) {
    const fs::path listing = scratch.path() / "listing.txt";
    if (tolvane::testing::runTool({"wrestool", "-l", program.string()}, scratch.path(), listing) != 0) return {};
    std::ifstream in(listing);
    const std::regex line(R"(--type=(\d+) .*offset=0x([0-9a-f]+) size=(\d+)\])");
    std::vector<Entry> list;
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (!std::regex_search(text, match, line)) continue;
        const auto type = static_cast<std::uint32_t>(std::stoul(match[1]));
        const auto size = static_cast<std::uint32_t>(std::stoul(match[3]));
        if ((type != 2 && type != 3 && type != 10) || size < kSmallestResourcePayload) continue;
        list.emplace_back(type, std::stoull(match[2], nullptr, 16), size);
    }
    return list;
}

TEST(PeResources, WineProgramsAgreeWithWrestool) {
    TempDir scratch;
    if (tolvane::testing::runTool({"wrestool", "--version"}, scratch.path(), scratch.path() / "v") != 0) {
        TOLVANE_SKIP_MISSING("wrestool (icoutils)");
    }
    const fs::path wine = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    if (!fs::exists(wine / "winemine.exe")) TOLVANE_SKIP_MISSING("Wine's programs (wine64)");
    for (const char* name : {"notepad.exe", "winemine.exe", "regedit.exe"}) {
        const std::vector<Entry> expected = wrestoolEntries(wine / name, scratch);
        ASSERT_FALSE(expected.empty()) << name;
        const std::vector<PeResource> found = peResources(wine / name, kArtTypes);
        EXPECT_EQ(typesAndSizes(entries(found)), typesAndSizes(expected)) << name;
        // Each payload is where the file holds it: an icon or bitmap begins with its 40-byte header or a PNG.
        for (const PeResource& resource : found) {
            const std::vector<std::uint8_t> bytes = peResourceBytes(wine / name, resource);
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_TRUE((bytes[0] == 40 && bytes[1] == 0) || (bytes[0] == 0x89 && bytes[1] == 'P')) << name;
        }
    }
}

// A hand-made image whose resource tree points back into itself: every entry of one directory leads to the root
// or to that directory again, and two of them to the same data entry.
std::string cyclicImage() {
    const std::size_t rsrc = 512;
    const std::uint32_t virtualBase = 0x1000;
    std::string image(rsrc + 0x500 + 300, '\0');
    const auto put16 = [&](std::size_t at, std::uint32_t value) {
        image[at] = static_cast<char>(value & 0xFF);
        image[at + 1] = static_cast<char>(value >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    image[0] = 'M';
    image[1] = 'Z';
    put32(60, 64);
    std::memcpy(image.data() + 64, "PE\0\0", 4);
    put16(64 + 6, 1);   // one section
    put16(64 + 20, 0);  // no optional header
    std::memcpy(image.data() + 88, ".rsrc", 5);
    put32(88 + 12, virtualBase);
    put32(88 + 16, 0x500 + 300);
    put32(88 + 20, rsrc);
    // Root: one icon type leading to the directory at 0x20.
    put16(rsrc + 14, 1);
    put32(rsrc + 16, 3);
    put32(rsrc + 20, 0x80000000u | 0x20);
    // The directory at 0x20: 128 entries, back to the root, to itself, and twice to the data entry at 0x440.
    const std::size_t inner = rsrc + 0x20;
    put16(inner + 14, 128);
    for (std::uint32_t i = 0; i < 128; ++i) {
        std::uint32_t target = i % 2 ? 0x80000000u | 0x20 : 0x80000000u;
        if (i == 5 || i == 77) target = 0x440;
        put32(inner + 16 + 8 * i, i);
        put32(inner + 20 + 8 * i, target);
    }
    put32(rsrc + 0x440, virtualBase + 0x500);
    put32(rsrc + 0x444, 300);
    return image;
}

TEST(PeResources, ATreeThatPointsBackIntoItselfEndsWithEachEntryOnce) {
    TempDir folder;
    const fs::path file = folder.write("cyclic.exe", cyclicImage());
    const std::vector<Entry> found = entries(peResources(file, kArtTypes));
    EXPECT_EQ(found, (std::vector<Entry>{{3, 512 + 0x500, 300}}));
}

TEST(PeResources, SizesAndSectionsOutsideTheLimitsGiveNothing) {
    TempDir folder;
    std::string image = cyclicImage();
    EXPECT_TRUE(peResources(folder.write("whole.exe", image), kArtTypes).size() == 1);
    // The resource section's data reaching past the end of the file.
    EXPECT_TRUE(peResources(folder.write("cut.exe", image.substr(0, image.size() - 1)), kArtTypes).empty());
    std::string other = image;
    other[88 + 1] = 't';  // ".tsrc"
    EXPECT_TRUE(peResources(folder.write("other.exe", other), kArtTypes).empty());
    EXPECT_TRUE(peResources(folder.write("small.exe", image.substr(0, 256)), kArtTypes).empty());
    // A payload of 255 bytes is no candidate.
    std::string tiny = image;
    tiny[512 + 0x444] = static_cast<char>(255);
    tiny[512 + 0x445] = 0;
    EXPECT_TRUE(peResources(folder.write("tiny.exe", tiny), kArtTypes).empty());
    // Only the types asked for are visited.
    const std::array<std::uint32_t, 1> bitmaps = {2};
    EXPECT_TRUE(peResources(folder.write("bitmaps.exe", image), bitmaps).empty());
}

TEST(PeResources, BytesOfAResourceAreItsPayload) {
    TempDir folder;
    std::string image = cyclicImage();
    image.replace(512 + 0x500, 4, "\x89PNG");
    const fs::path file = folder.write("payload.exe", image);
    const std::vector<PeResource> found = peResources(file, kArtTypes);
    ASSERT_EQ(found.size(), 1u);
    const std::vector<std::uint8_t> bytes = peResourceBytes(file, found[0]);
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_EQ(bytes[1], 'P');
}

}  // namespace
}  // namespace tolvane::exe
