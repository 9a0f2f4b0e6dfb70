/*
 * Translates a catalogue id into a build file name by scanning a small constant table from top to
 * bottom.
 */
#include "emu/downloads/LibretroDownloads.h"

#include <array>
#include <utility>

namespace zentaris::downloads {

namespace {

// The names are stored and not built from the id, because the "mame" row does not follow the
// pattern of the others. The row count is part of the type: an extra row without a higher count
// does not compile, while a count that is too high leaves empty pairs that an empty id would
// match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kCoreFiles = {{
    {"libretro:snes9x", "snes9x_libretro.so"},
    {"libretro:mesen", "mesen_libretro.so"},
    {"libretro:mupen64plus_next", "mupen64plus_next_libretro.so"},
    {"libretro:dolphin", "dolphin_libretro.so"},
    {"libretro:mgba", "mgba_libretro.so"},
    {"libretro:sameboy", "sameboy_libretro.so"},
    {"libretro:melonds", "melonds_libretro.so"},
    {"libretro:azahar", "azahar_libretro.so"},
    {"libretro:swanstation", "swanstation_libretro.so"},
    {"libretro:pcsx2", "pcsx2_libretro.so"},
    {"libretro:ppsspp", "ppsspp_libretro.so"},
    {"libretro:genesis_plus_gx", "genesis_plus_gx_libretro.so"},
    {"libretro:picodrive", "picodrive_libretro.so"},
    {"libretro:mednafen_saturn", "mednafen_saturn_libretro.so"},
    {"libretro:flycast", "flycast_libretro.so"},
    {"libretro:fbneo", "fbneo_libretro.so"},
    {"libretro:mame", "mame2003_plus_libretro.so"},
    {"libretro:stella", "stella_libretro.so"},
    {"libretro:mednafen_pce", "mednafen_pce_libretro.so"},
}};

}  // namespace

// The result views a string literal, so it stays valid after `core_id` is gone.
std::optional<std::string_view> libretro_core_file(std::string_view core_id) {
    for (const auto& [id, file] : kCoreFiles) {
        if (id == core_id) return file;
    }
    return std::nullopt;
}

}  // namespace zentaris::downloads
