#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "emu/registry/CoreRegistry.h"

namespace zentaris::planner::testing {

// A one-bank NROM cartridge of zeros.
inline std::string nes_rom() {
    return std::string("NES\x1a\x01\x01", 6) + std::string(10, '\0') + std::string(16384 + 8192, '\0');
}

// A registry in which every core file of `folders` counts as usable, as if its probe had succeeded.
inline registry::CoreRegistry registry_with(const std::vector<std::filesystem::path>& folders,
                                            std::vector<std::filesystem::path> engine_roots = {}) {
    return registry::CoreRegistry::build({folders, {}, std::move(engine_roots)}, [](const std::filesystem::path& file) {
        libretro::LibretroProbeInfo info;
        info.name = file.stem().string();
        info.version = "1";
        return std::optional(info);
    });
}

}  // namespace zentaris::planner::testing
