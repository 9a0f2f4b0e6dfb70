#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "emu/libretro/CoreProbe.h"

namespace zentaris::registry {

// The identity a libretro ".info" file describes (lines `key = "value"`): the core name from `corename`
// (else `display_name`), the version from `display_version`, the extensions from `supported_extensions`
// and `needs_fullpath`. Nothing when the text names no core.
std::optional<libretro::LibretroProbeInfo> parse_core_info(std::string_view text);

// Reads "<folder>/<core file stem>.info" for a core file; nothing when there is no such readable file.
std::optional<libretro::LibretroProbeInfo> read_core_info(const std::filesystem::path& info_folder,
                                                          const std::filesystem::path& core_file);

}  // namespace zentaris::registry
