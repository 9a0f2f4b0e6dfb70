/*
 * Reads the processor, link year and version texts out of a Windows executable. parsePEBinaryInfo
 * checks the file's size, takes machine and link time from the COFF header, then loads the first
 * version resource and hands its bytes to extractVersionStrings. That function does not walk the
 * block's nested structure: it searches the raw bytes for each known key and reads the text behind
 * it. Without a readable header there is no result at all; after that, whatever is missing just
 * leaves its field absent.
 */
#include "core/kit/WindowsExecutableFacts.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/exe/PeImage.h"
#include "core/text/Utf16.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::kit {

namespace {

constexpr std::uint64_t kSmallestExecutable = 256;
constexpr std::uint64_t kLargestExecutable = 128u * 1024 * 1024;
constexpr std::uint32_t kVersionResource = 16;
constexpr std::size_t kLongestValue = 160;
// After 1995-01-01 00:00:00 UTC, up to 2039-12-31 23:59:59 UTC.
constexpr std::int64_t kFirstLinkTime = 788918401;
// Wider than kLastBuildYear on purpose of neither check alone: link times from 2036 to 2039 pass
// this bound and are then dropped by the year test in buildYearOf.
constexpr std::int64_t kLastLinkTime = 2208988799;
constexpr int kLastBuildYear = 2035;

constexpr std::array<std::string_view, 6> kVersionKeys = {"CompanyName", "ProductName",    "FileDescription",
                                                          "FileVersion", "ProductVersion", "LegalCopyright"};

std::string architectureOf(std::uint16_t machine) {
    switch (machine) {
    case 0x014C: return "32-bit x86";
    case 0x8664: return "64-bit x64";
    case 0xAA64: return "Windows ARM64";
    // Other machines still get a text, so the architecture of a parsed file is not empty.
    default: return "Windows PE";
    }
}

std::optional<int> buildYearOf(std::uint32_t linkTime) {
    // A link time of zero, or one before 1995, ends here and gives no year.
    if (linkTime < kFirstLinkTime || linkTime > kLastLinkTime) return std::nullopt;
    const std::time_t moment = static_cast<std::time_t>(linkTime);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return std::nullopt;
    const int year = local.tm_year + 1900;
    // The local year can differ from the UTC one: a link one second into 1995 UTC is still 1994 in
    // a zone west of Greenwich, so the lower bound is tested again.
    if (year < 1995 || year > kLastBuildYear) return std::nullopt;
    return year;
}

std::optional<std::size_t> findSubsequence(std::span<const std::uint8_t> needle,
                                           std::span<const std::uint8_t> haystack) {
    // std::search reports an empty needle as found at the start, which would be a false match.
    if (needle.empty() || needle.size() > haystack.size()) return std::nullopt;
    const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    if (found == haystack.end()) return std::nullopt;
    return static_cast<std::size_t>(found - haystack.begin());
}

std::vector<std::uint8_t> utf16Needle(std::string_view key) {
    std::vector<std::uint8_t> needle;
    for (const char c : key) {
        needle.push_back(static_cast<std::uint8_t>(c));
        needle.push_back(0);
    }
    // The closing zero unit is part of the needle, so a key does not match the beginning of a
    // longer one. "AB" becomes 41 00 42 00 00 00.
    needle.push_back(0);
    needle.push_back(0);
    return needle;
}

std::optional<std::string> valueAt(std::span<const std::uint8_t> block, std::size_t at) {
    // Values start on a 4-byte boundary counted from the start of the block. With "ProductName"
    // found at byte 6, its 24-byte needle ends at 30 and the value is read from 32. The result is
    // held to the block's end, where the reads below find nothing.
    if (at < block.size() && at % 4 != 0) at = std::min(block.size(), (at + 3) / 4 * 4);
    // Steps over one zero unit in front of the text; the loop would otherwise stop on it and give
    // no value.
    if (at + 2 <= block.size() && block[at] == 0 && block[at + 1] == 0) at += 2;
    std::vector<char16_t> units;
    while (units.size() < kLongestValue && at + 2 <= block.size()) {
        // Units are little-endian: the bytes 41 00 give 0x0041, "A".
        const char16_t unit = static_cast<char16_t>(block[at] | (block[at + 1] << 8));
        if (unit == 0 || (unit < 32 && unit != 9)) break;
        units.push_back(unit);
        at += 2;
    }
    const std::string value(text::trimUnicodeWhiteSpace(text::utf16ToUtf8(units)));
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::string> entry(const std::map<std::string, std::string>& texts, std::string_view key) {
    const auto found = texts.find(std::string(key));
    if (found == texts.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::map<std::string, std::string> extractVersionStrings(std::span<const std::uint8_t> block) {
    std::map<std::string, std::string> texts;
    for (const std::string_view key : kVersionKeys) {
        const std::vector<std::uint8_t> needle = utf16Needle(key);
        // Only the first place where the key occurs is used; if no text follows it there, the key
        // stays out of the map and later places are not tried.
        const std::optional<std::size_t> found = findSubsequence(needle, block);
        if (!found) continue;
        if (auto value = valueAt(block, *found + needle.size())) texts.emplace(key, std::move(*value));
    }
    return texts;
}

std::optional<PEBinaryInfo> parsePEBinaryInfo(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is settled before the file is parsed; the error code form of file_size makes a
    // missing file a plain absent result instead of an exception.
    if (error || size < kSmallestExecutable || size > kLargestExecutable) return std::nullopt;
    const std::optional<exe::PeCoffHeader> header = exe::peCoffHeader(file);
    if (!header) return std::nullopt;
    PEBinaryInfo info{.architecture = architectureOf(header->machine), .buildYear = buildYearOf(header->linkTime)};
    if (header->sectionCount == 0) return info;

    const std::array<std::uint32_t, 1> types = {kVersionResource};
    // The image bounds repeat the size check above, so both steps accept the same files.
    const exe::PeResourceLimits limits{.smallestImage = kSmallestExecutable,
                                       .largestImage = kLargestExecutable,
                                       .smallestPayload = 64,
                                       .largestPayload = 256 * 1024,
                                       .largestDirectory = 64};
    const std::vector<exe::PeResource> blocks = exe::peResources(file, types, limits);
    if (blocks.empty()) return info;
    // With several version resources, only the first one returned supplies the texts.
    const std::vector<std::uint8_t> block = exe::peResourceBytes(file, blocks.front());
    const std::map<std::string, std::string> texts = extractVersionStrings(block);
    info.companyName = entry(texts, "CompanyName");
    info.productName = entry(texts, "ProductName");
    info.fileDescription = entry(texts, "FileDescription");
    info.fileVersion = entry(texts, "FileVersion");
    info.productVersion = entry(texts, "ProductVersion");
    info.legalCopyright = entry(texts, "LegalCopyright");
    return info;
}

}  // namespace tolvane::kit
