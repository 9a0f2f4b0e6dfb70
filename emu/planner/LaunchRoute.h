#pragma once

#include <string_view>

namespace zentaris::planner {

// How a planned game starts. The numbers are the ones the C interface gives its hosts
// (ZentarisLaunchRoute), so they never change meaning.
enum class LaunchRoute {
    BuiltIn = 1,
    Libretro = 2,
    Standalone = 3,
    EngineInstallRequired = 4,
    BlockedEncrypted = 5,
};

// The route's token in documents: "tier1_builtin", "tier2_libretro_dylib", "tier3_standalone_engine",
// "engine_install_required" or "blocked_encrypted_drm".
std::string_view route_token(LaunchRoute route);

// The route's number in documents.
int route_code(LaunchRoute route);

}  // namespace zentaris::planner
