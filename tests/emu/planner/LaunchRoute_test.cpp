#include "emu/planner/LaunchRoute.h"

#include <gtest/gtest.h>

#include <string_view>

#include "emu/capi/zentaris.h"

namespace zentaris::planner {
namespace {

struct RouteRow {
    LaunchRoute route;
    std::string_view token;
    int code;
};

// Hosts keep both forms of a route, so each route has one token and the number the C interface names.
TEST(LaunchRoute, EachRouteHasItsTokenAndItsInterfaceNumber) {
    const RouteRow rows[] = {
        {LaunchRoute::BuiltIn, "tier1_builtin", ZENTARIS_LAUNCH_ROUTE_BUILT_IN},
        {LaunchRoute::Libretro, "tier2_libretro_dylib", ZENTARIS_LAUNCH_ROUTE_LIBRETRO},
        {LaunchRoute::Standalone, "tier3_standalone_engine", ZENTARIS_LAUNCH_ROUTE_STANDALONE},
        {LaunchRoute::EngineInstallRequired, "engine_install_required", ZENTARIS_LAUNCH_ROUTE_ENGINE_INSTALL_REQUIRED},
        {LaunchRoute::BlockedEncrypted, "blocked_encrypted_drm", ZENTARIS_LAUNCH_ROUTE_BLOCKED_ENCRYPTED},
    };
    for (const RouteRow& row : rows) {
        EXPECT_EQ(route_token(row.route), row.token);
        EXPECT_EQ(route_code(row.route), row.code) << row.token;
    }
}

}  // namespace
}  // namespace zentaris::planner
