#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emu/formats/ByteWindow.h"
#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// What every content detector looks at: the file's name (for the fallback title and name tests), its
// lower-case extension, its leading bytes and its full size.
struct DetectorInput {
    std::string_view name;
    std::string_view extension;
    const ByteWindow& b;
    std::uint64_t file_size;

    // A record of this file; an empty `title` becomes the title made from the file name.
    RomMetadata make(ConsoleSystem system, std::string title, std::string game_id, std::string region,
                     std::string format, std::string layout, std::optional<bool> checksum, bool by_magic = true) const;
};

}  // namespace zentaris::formats
