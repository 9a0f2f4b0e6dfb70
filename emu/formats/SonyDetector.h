#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// PlayStation-family packages, executables, metadata files and disc images recognised from the leading
// bytes of a file. `name` is the file's last path component, `extension` lower case without the dot.
std::optional<RomMetadata> detect_sony(std::string_view name, std::string_view extension,
                                       std::span<const std::uint8_t> bytes, std::uint64_t file_size);

// The game id after the first token (in list order) whose first occurrence starts a twelve-byte window
// of at least the token's length of printable text.
std::optional<std::string> find_ascii_token(std::span<const std::uint8_t> bytes,
                                            std::span<const std::string_view> tokens);

}  // namespace zentaris::formats
