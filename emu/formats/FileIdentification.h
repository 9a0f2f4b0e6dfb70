#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "emu/formats/ReadOnlyFile.h"
#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// The console system of a game file from its name (or path), its leading bytes and its full size. Never
// fails: at worst the result is `Unknown`, found by the extension.
RomMetadata identify_bytes(std::string_view name, std::span<const std::uint8_t> bytes, std::uint64_t file_size);

// The Xbox disc file-system header at the fixed offsets of redump and XGD images, far beyond the leading
// bytes; five reads of 20 bytes at most.
std::optional<RomMetadata> detect_xbox_redump_stream(const ReadOnlyFile& file, std::string_view name,
                                                     std::uint64_t file_size);

// The last extension of a name in ASCII lower case; empty when there is none or it is not UTF-8.
std::string lower_extension(std::string_view name);

}  // namespace zentaris::formats
