#pragma once

#include <cstdint>
#include <string>

#include "emu/formats/ConsoleSystem.h"

namespace zentaris::planner {

// Advice on how hard a system may push this host.
struct HardwareScalingProfile {
    std::string hardware_tier;
    std::string recommended_scale;
    std::string memory_advisory;
    std::uint32_t shader_cache_mb = 0;
};

HardwareScalingProfile compute_hardware_scaling(formats::ConsoleSystem system, std::uint32_t memory_gb,
                                                bool apple_silicon);

}  // namespace zentaris::planner
