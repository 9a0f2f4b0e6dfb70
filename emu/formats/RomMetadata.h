#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "emu/formats/ConsoleSystem.h"

namespace zentaris::formats {

// What identification found out about one game file or folder.
struct RomMetadata {
    ConsoleSystem system = ConsoleSystem::Unknown;
    // The header's title, or the title made from the file name when the format has none.
    std::string title;
    // Product code, title id or serial; empty when the format has none.
    std::string game_id;
    std::string region;
    // Human-readable container or image format, e.g. "Sega Saturn Disc Image".
    std::string format;
    // Where the identifying data sits, e.g. "IP.BIN (SEGASATURN)" or "Extension heuristic".
    std::string layout;
    std::uint64_t file_size_bytes = 0;
    // Absent when no checksum test applies to the format.
    std::optional<bool> header_checksum_ok;
    // False when only the file extension named the system.
    bool detected_by_magic = false;

    // The identification document: one compact object with the keys system_id, system_name, family,
    // recommended_core, title, game_id, region, format, layout, file_size_bytes, header_checksum_ok and
    // detected_by_magic, in that order.
    std::string to_json() const;

    friend bool operator==(const RomMetadata&, const RomMetadata&) = default;
};

}  // namespace zentaris::formats
