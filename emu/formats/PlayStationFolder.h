#pragma once

#include <filesystem>
#include <optional>

#include "emu/formats/ResolvedGamePackage.h"

namespace zentaris::formats {

// An unpacked PlayStation game folder (PS5 or PS4/Vita "sce_sys", PS3 "PS3_GAME", PSP "PSP_GAME", PS1/PS2
// "SYSTEM.CNF") resolved to its boot file, metadata file and readiness. Marker names match in any ASCII
// case. Unreadable files count as missing; nothing is reported as an error.
std::optional<ResolvedGamePackage> detect_playstation_directory(const std::filesystem::path& folder);

}  // namespace zentaris::formats
