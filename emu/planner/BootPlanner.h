#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emu/core/Outcome.h"
#include "emu/formats/ResolvedGamePackage.h"
#include "emu/planner/HardwareScaling.h"
#include "emu/planner/LaunchRoute.h"
#include "emu/registry/CoreRegistry.h"

namespace zentaris::planner {

// How a game would start, decided before anything is opened.
struct BootloaderPlan {
    formats::ResolvedGamePackage package;
    // The default matches can_boot_now's: nothing runs the game yet.
    LaunchRoute launch_route = LaunchRoute::EngineInstallRequired;
    std::string engine_id;
    std::string engine_name;
    HardwareScalingProfile hardware;
    std::optional<std::string> engine_path;
    bool can_boot_now = false;

    std::string to_json() const;
};

// Resolves `path`, refuses retail-encrypted games, and finds the first available core tier by tier (the
// built-in tier first, except for the Atari 2600, where an available libretro core takes precedence exactly
// as opening the game does), else names the core to install.
Outcome<BootloaderPlan> resolve_bootloader(const registry::CoreRegistry& registry, const std::filesystem::path& path,
                                           std::uint32_t memory_gb, bool apple_silicon);

}  // namespace zentaris::planner
