#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

// What a Windows executable says of itself: the processor it was built for, the year it was linked and the texts
// of its version resource. Read for an imported game's metadata; damaged or hostile files give less, never an
// error.
namespace tolvane::kit {

struct PEBinaryInfo {
    std::string architecture{};  // "32-bit x86", "64-bit x64", "Windows ARM64" or "Windows PE"
    std::optional<int> buildYear{};
    // Trimmed, otherwise as stored.
    std::optional<std::string> companyName{};
    std::optional<std::string> productName{};
    std::optional<std::string> fileDescription{};
    std::optional<std::string> fileVersion{};
    std::optional<std::string> productVersion{};
    std::optional<std::string> legalCopyright{};

    friend bool operator==(const PEBinaryInfo&, const PEBinaryInfo&) = default;
};

// Files of 256 bytes to 128 MiB only. The build year is the link time's year in the local time zone, kept
// for links after 1995-01-01 00:00:00 UTC whose year is at most 2035.
std::optional<PEBinaryInfo> parsePEBinaryInfo(const std::filesystem::path& file);

// The six texts found in a version block, each searched anywhere in it by its UTF-16 key; a value is at most
// 160 code units and ends at the first control character other than a tab.
std::map<std::string, std::string> extractVersionStrings(std::span<const std::uint8_t> block);

}  // namespace tolvane::kit
