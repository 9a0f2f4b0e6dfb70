#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/core/Outcome.h"

namespace zentaris::libretro {

// The identity of a libretro core file, read without initialising the core.
struct LibretroProbeInfo {
    // What retro_api_version returned; the probe does not judge it.
    std::uint32_t api_version = 0;
    std::string name;
    std::string version;
    bool need_fullpath = false;
    // The accepted file extensions exactly as the core wrote them, empty pieces dropped.
    std::vector<std::string> extensions;
};

// Opens the core file, asks only retro_api_version and retro_get_system_info, and closes it again. The
// host's callback state is never touched.
Outcome<LibretroProbeInfo> probe_libretro_core(const std::filesystem::path& core_path);

// A C string of the core as text: null gives `fallback`, invalid UTF-8 is replaced by U+FFFD.
std::string core_text(const char* text, const char* fallback);

}  // namespace zentaris::libretro
