/*
 * Checks which graphics backends, requirements and readiness the Wine and virtual machine routes
 * report for a given host. Each test builds a host that differs only in its processor
 * architecture, passes it with a few availability flags to the two capability functions and
 * compares the answers. No process is started and nothing is shared between the tests, so they can
 * run in any order.
 */
#include "app/launch/RouteCapabilities.h"

#include <gtest/gtest.h>
#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {
namespace {

using model::GraphicsBackendID;

// Every other field keeps its default, so differences between the results come from the
// architecture and the flags alone.
model::HostSnapshot hostOf(model::CPUArchitecture architecture) {
    model::HostSnapshot host;
    host.architecture = architecture;
    return host;
}

TEST(RouteCapabilities, IntelOffersOnlyDxvkAndNoVirtualMachine) {
    const auto intel = hostOf(model::CPUArchitecture::x86_64);
    const auto wine = wineCapabilities(intel, {true, false, true});
    EXPECT_TRUE(wine.canRun());
    EXPECT_EQ(wine.graphicsBackends, std::vector<GraphicsBackendID>{GraphicsBackendID::dxvk});
    EXPECT_FALSE(wine.requiresRosetta);
    EXPECT_FALSE(wine.hasD3DMetal);
    // The flag is true here, yet the route is refused: on this host the architecture outweighs it.
    const auto vm = virtualMachineCapabilities(intel, true);
    EXPECT_FALSE(vm.canRun());
    EXPECT_EQ(vm.readiness.reason(), "SteamOS VM is for macOS only");
    EXPECT_TRUE(vm.requiresHypervisor);
}

TEST(RouteCapabilities, AppleSiliconBackendsFollowSteamAndTheToolkit) {
    const auto arm = hostOf(model::CPUArchitecture::arm64);
    const auto withSteam = wineCapabilities(arm, {true, false, false});
    EXPECT_EQ(withSteam.graphicsBackends,
              (std::vector<GraphicsBackendID>{GraphicsBackendID::d3dMetal, GraphicsBackendID::dxmt,
                                              GraphicsBackendID::dxvk}));
    EXPECT_TRUE(withSteam.requiresRosetta);
    EXPECT_TRUE(withSteam.hasD3DMetal);
    // Backends and readiness are separate answers: the third flag alone still lists two backends,
    // although the route cannot run.
    const auto toolkitOnly = wineCapabilities(arm, {false, false, true});
    EXPECT_EQ(toolkitOnly.graphicsBackends,
              (std::vector<GraphicsBackendID>{GraphicsBackendID::dxmt, GraphicsBackendID::dxvk}));
    EXPECT_TRUE(toolkitOnly.hasD3DMetal);
    EXPECT_FALSE(toolkitOnly.canRun());
    EXPECT_EQ(toolkitOnly.readiness.reason(), text::platformWording("Install CrossOver or Whisky"));
    // The second flag alone is enough to make the route ready.
    EXPECT_TRUE(wineCapabilities(arm, {false, true, false}).canRun());
    EXPECT_EQ(virtualMachineCapabilities(arm, false).readiness.reason(), "SteamOS VM not installed");
    EXPECT_TRUE(virtualMachineCapabilities(arm, true).canRun());
    EXPECT_EQ(virtualMachineCapabilities(arm, true).graphicsBackends,
              std::vector<GraphicsBackendID>{GraphicsBackendID::venus});
}

}  // namespace
}  // namespace tolvane::app::launch
