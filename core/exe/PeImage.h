#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane::exe {

// Whether the file is a whole Windows PE image: the DOS header with its "MZ" mark, the "PE\0\0" signature it
// points to, a COFF header with at least one section, a PE32 or PE32+ optional header, and a section table
// whose every section's raw data, and the certificate table of a signed image, lie inside the file. A signed
// download cut short fails the last test (an unsigned one with data past its sections may not: the download
// checks its length as well).
bool isWholePeImage(const std::filesystem::path& file);

// Whether the file is a 32-bit Windows program: "MZ", a header offset of at most 0xFFFFF that points to "PE\0\0",
// and a PE32 optional header (magic 0x10B). Only the first 64 bytes and the 26 at the offset are read; the
// machine field is not looked at, and a PE32+ image is not 32-bit. Any read failure answers false.
bool is32BitWindowsExecutable(const std::filesystem::path& file);

// A section of the image's section table.
struct PeSection {
    std::string name;  // up to the first zero byte of its eight
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// A data entry of the resource tree: the top-level type it lies under and where its bytes lie in the file.
struct PeResource {
    std::uint32_t type = 0;
    std::uint64_t fileOffset = 0;
    std::uint32_t size = 0;
};

// Limits of the resource walk.
inline constexpr std::uint64_t kSmallestResourceImage = 257;
inline constexpr std::uint64_t kLargestResourceImage = 96u * 1024 * 1024;
inline constexpr std::uint32_t kSmallestResourcePayload = 256;
inline constexpr std::uint32_t kLargestResourcePayload = 16u * 1024 * 1024;
inline constexpr int kLargestResourceWalk = 4096;

// The bounds of one resource walk; the defaults are the artwork readers'.
struct PeResourceLimits {
    std::uint64_t smallestImage = kSmallestResourceImage;
    std::uint64_t largestImage = kLargestResourceImage;
    std::uint32_t smallestPayload = kSmallestResourcePayload;
    std::uint32_t largestPayload = kLargestResourcePayload;
    std::uint32_t largestDirectory = 128;
    int largestWalk = kLargestResourceWalk;
};

// The COFF header's facts of a file that begins with "MZ" and whose header offset (the u32 at 60) points, with
// room for the 24 bytes of signature and COFF header, at "PE\0\0"; absent otherwise. Images without sections
// count too.
struct PeCoffHeader {
    std::uint16_t machine = 0;
    std::uint16_t sectionCount = 0;
    std::uint32_t linkTime = 0;  // seconds since 1970-01-01 UTC
};
std::optional<PeCoffHeader> peCoffHeader(const std::filesystem::path& file);

// The resource data entries of a PE image's ".rsrc" section whose top-level type is one of `types`, in the order a
// depth-first walk meets them (types, then names or identifiers, then languages). Only files of 257 bytes to
// 96 MiB are read. Types given by name are not visited; at most 128 entries a directory, four levels and 4,096
// entries a walk are looked at; a directory met twice (a tree that points back into itself) is not walked again
// and a data entry is listed once. A payload is kept when it lies wholly in the file and holds 256 bytes to
// 16 MiB. Anything unreadable gives fewer entries, never an error.
std::vector<PeResource> peResources(const std::filesystem::path& file, std::span<const std::uint32_t> types);
// The same walk within other bounds.
std::vector<PeResource> peResources(const std::filesystem::path& file, std::span<const std::uint32_t> types,
                                    const PeResourceLimits& limits);

// The bytes of a resource listed by peResources; empty when they cannot be read.
std::vector<std::uint8_t> peResourceBytes(const std::filesystem::path& file, const PeResource& resource);

}  // namespace tolvane::exe
