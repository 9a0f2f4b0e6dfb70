#pragma once

#include <optional>
#include <string_view>

namespace zentaris::downloads {

// The core file the nightly build server publishes for a fixed libretro entry ("libretro:mame" ->
// "mame2003_plus_libretro.so"), matched exactly with case; absent for every other id, which gets no entry.
std::optional<std::string_view> libretro_core_file(std::string_view core_id);

}  // namespace zentaris::downloads
