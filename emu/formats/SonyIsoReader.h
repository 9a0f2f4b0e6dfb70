#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emu/formats/ReadOnlyFile.h"
#include "emu/formats/RomMetadata.h"

namespace zentaris::formats {

// One record of an ISO-9660 directory extent.
struct IsoDirEntry {
    // Upper case, without the ";1" version suffix.
    std::string name;
    std::uint64_t lba = 0;
    std::uint64_t size = 0;
    bool is_dir = false;

    friend bool operator==(const IsoDirEntry&, const IsoDirEntry&) = default;
};

// Identifies a PS1, PS2, PS3 or PSP disc image by walking its ISO-9660 file system (2048-byte sectors or
// raw 2352-byte Mode 1 / Mode 2 sectors) through positioned reads: the root directory, then the game
// folder's PARAM.SFO or the SYSTEM.CNF. `header` is what the caller already read from the start of the
// file. Returns the identification and a note on how the boot file was found.
std::optional<std::pair<RomMetadata, std::string>> inspect_sony_iso_stream(const ReadOnlyFile& file,
                                                                           std::string_view name,
                                                                           std::uint64_t file_size,
                                                                           std::span<const std::uint8_t> header);

// The records of one directory extent; the self and parent records are left out.
std::vector<IsoDirEntry> parse_directory_records(std::span<const std::uint8_t> extent);

}  // namespace zentaris::formats
