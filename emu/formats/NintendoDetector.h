#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "emu/formats/ReadOnlyFile.h"
#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// Nintendo cartridges, discs, containers and executables recognised from the leading bytes of a file.
// `name` feeds the fallback title and the NKit name test, `extension` is lower case without the dot.
std::optional<RomMetadata> detect_nintendo(std::string_view name, std::string_view extension,
                                           std::span<const std::uint8_t> bytes, std::uint64_t file_size);

// The region named by the fourth character of a Nintendo game id or product code.
std::string nintendo_disc_region(std::string_view game_id);

// A Wii U archive recognised by the four-byte footer magic at the very end of the file.
std::optional<RomMetadata> detect_wua_footer(const ReadOnlyFile& file, std::string_view name, std::uint64_t file_size);

struct WiiUMeta {
    std::optional<std::string> title;
    std::optional<std::string> title_id;
};

// The English long (else short) name and the title id of a Wii U "meta/meta.xml".
WiiUMeta parse_wiiu_meta_xml(std::string_view xml);

}  // namespace zentaris::formats
