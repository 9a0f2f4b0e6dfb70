/*
 * Recognises PS4 and PS5 executables from their bytes, as a SELF container or a plain 64-bit
 * little-endian ELF. For a container it scans the segment table, steps over it to the embedded ELF
 * and walks the program headers from there; for a plain ELF it walks the whole input. The facts
 * from that walk are copied into the result, and a PS5 graphics library among the names marks the
 * binary as PS5 whatever the headers say.
 */
#include "emu/formats/OrbisExecutable.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "emu/formats/ByteWindow.h"

namespace zentaris::formats {
namespace {

constexpr std::array<std::string_view, 11> kKnownLibraries = {
    "libkernel",           "libSceAgc",         "libSceGnmDriver", "libSceVideoOut", "libSceAudioOut", "libScePad",
    "libSceSystemService", "libSceUserService", "libSceNgs2",      "libSceSaveData", "libc",
};

constexpr std::string_view kPs5GraphicsLibrary = "libSceAgc";
constexpr std::uint32_t kPs4SelfMagic = 0x1D3D154F;
constexpr std::uint32_t kPs5SelfMagic = 0xEEF51454;
// Segment and program header counts come from the input, so this cap bounds both loops.
constexpr std::uint64_t kMaxHeadersExamined = 64;

// The 64 bytes cover the whole ELF64 header, so after a true result its fields can be dereferenced
// without a further check.
bool is_elf64_little_endian(const ByteWindow& b) {
    return b.size() >= 64 &&
           b.starts_with(
               "\x7F"
               "ELF") &&
           b.u8(4) == 2 && b.u8(5) == 1;
}

bool names_ps5_graphics(const std::vector<std::string>& libraries) {
    return std::find(libraries.begin(), libraries.end(), kPs5GraphicsLibrary) != libraries.end();
}

void take_segment_facts(OrbisBinaryInfo& info, OrbisSegmentFacts facts) {
    info.load_segment_count = facts.load_segment_count;
    info.has_dynlib_data = facts.has_dynlib_data;
    info.has_proc_param = facts.has_proc_param;
    info.libraries = std::move(facts.libraries);
}

}  // namespace

OrbisSegmentFacts inspect_orbis_elf64_segments(std::span<const std::uint8_t> bytes) {
    const ByteWindow b(bytes);
    OrbisSegmentFacts facts;
    if (is_elf64_little_endian(b)) {
        const std::uint64_t phoff = *b.u64le(0x20);
        const std::uint64_t phentsize = *b.u16le(0x36);
        const std::uint64_t phnum = *b.u16le(0x38);
        // An ELF64 program header takes 56 bytes; with a smaller stride the entries would overlap.
        if (phoff < b.size() && phentsize >= 56) {
            for (std::uint64_t i = 0; i < std::min(phnum, kMaxHeadersExamined); ++i) {
                // An overflowing sum becomes the largest offset, where the read yields nothing and
                // the loop ends.
                const std::uint64_t offset =
                    checked_add(phoff, i * phentsize).value_or(std::numeric_limits<std::uint64_t>::max());
                const auto type = b.u32le(offset);
                if (!type) break;
                if (*type == 1) {
                    if (facts.load_segment_count < std::numeric_limits<std::uint16_t>::max())
                        ++facts.load_segment_count;
                } else if (*type == 0x61000000) {
                    facts.has_dynlib_data = true;
                } else if (*type == 0x61000001) {
                    facts.has_proc_param = true;
                }
            }
        }
    }
    // The name search does not depend on the ELF test above, so names are reported even when no
    // header could be walked.
    for (const std::string_view library : kKnownLibraries) {
        if (b.contains(library)) facts.libraries.emplace_back(library);
    }
    return facts;
}

std::optional<OrbisBinaryInfo> inspect_orbis_self_or_elf(std::span<const std::uint8_t> bytes) {
    const ByteWindow b(bytes);
    const std::uint64_t n = b.size();
    if (n < 32) return std::nullopt;
    const std::uint32_t magic = *b.u32le(0);
    OrbisBinaryInfo info;
    if (magic == kPs4SelfMagic || magic == kPs5SelfMagic) {
        info.is_self = true;
        info.is_ps5 = magic == kPs5SelfMagic;
        const std::uint64_t segments = *b.u16le(0x18);
        // With 100 bytes at most two entries are examined: 40 and 72 fit, 104 does not.
        for (std::uint64_t j = 0; j < std::min(segments, kMaxHeadersExamined) && 0x28 + 32 * j <= n; ++j) {
            const std::uint64_t entry = 0x20 + 32 * j;
            if ((*b.u8(entry) & 0x2) && (*b.u8(entry + 1) & 0x8)) info.retail_encrypted = true;
        }
        // The uncapped count is needed here, as the ELF follows the full table: 6 segments put it
        // at 32 + 192 = 224.
        const std::uint64_t elf = 32 + 32 * segments;
        if (b.fits(elf, 64) && b.matches(elf,
                                         "\x7F"
                                         "ELF")) {
            if (b.u8(elf + 8) == 2) info.is_ps5 = true;
            info.entry_point = *b.u64le(elf + 0x18);
            // Program header offsets count from the start of the embedded ELF, so the walk gets
            // the bytes from there.
            take_segment_facts(info, inspect_orbis_elf64_segments(b.from(elf)));
            if (names_ps5_graphics(info.libraries)) info.is_ps5 = true;
        }
        return info;
    }
    if (!is_elf64_little_endian(b)) return std::nullopt;
    const std::uint16_t type = *b.u16le(0x10);
    const bool console_type = type >= 0xFE00 && type <= 0xFE18;
    // ABI 9 is FreeBSD and machine 0x3E is x86-64; this accepts ELF files whose type lies outside
    // the console range.
    const bool free_bsd_x64 = b.u8(7) == 9 && b.u16le(0x12) == 0x3E;
    if (!console_type && !free_bsd_x64) return std::nullopt;
    info.entry_point = *b.u64le(0x18);
    take_segment_facts(info, inspect_orbis_elf64_segments(bytes));
    info.is_ps5 = b.u8(8) == 2 || names_ps5_graphics(info.libraries);
    return info;
}

}  // namespace zentaris::formats
