/*
 * Turns a launch route into the two forms documents carry, a fixed token and a number.
 */
#include "emu/planner/LaunchRoute.h"

namespace zentaris::planner {

std::string_view route_token(LaunchRoute route) {
    switch (route) {
    case LaunchRoute::BuiltIn: return "tier1_builtin";
    case LaunchRoute::Libretro: return "tier2_libretro_dylib";
    case LaunchRoute::Standalone: return "tier3_standalone_engine";
    case LaunchRoute::EngineInstallRequired: return "engine_install_required";
    case LaunchRoute::BlockedEncrypted: return "blocked_encrypted_drm";
    }
    // Reached only by a value outside the enumerators, such as a cast 0, which then reads as
    // built-in.
    return "tier1_builtin";
}

int route_code(LaunchRoute route) { return static_cast<int>(route); }

}  // namespace zentaris::planner
