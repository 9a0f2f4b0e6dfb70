/*
 * Builds the capability records of the Wine and virtual machine engines from a host snapshot and
 * facts that the caller has gathered. An engine that is not ready still gets its graphics
 * backends, and its readiness carries the text of what is missing.
 */
#include "app/launch/RouteCapabilities.h"

#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {

using model::EngineCapabilities;
using model::EngineReadiness;
using model::GraphicsBackendID;

EngineCapabilities wineCapabilities(const model::HostSnapshot& host, const WineFacts& facts) {
    EngineCapabilities wine;
    wine.id = model::EngineID::wine;
    wine.readiness = facts.steamInBottle || facts.whiskyTool
                         ? EngineReadiness::ready()
                         : EngineReadiness::missingPayload(text::platformWording("Install CrossOver or Whisky"));
    // The early return leaves the Rosetta and D3DMetal fields at their defaults on an Intel host,
    // whatever the facts say.
    if (!host.isAppleSilicon()) {
        wine.graphicsBackends = {GraphicsBackendID::dxvk};
        return wine;
    }
    wine.graphicsBackends = facts.steamInBottle
                                ? std::vector<GraphicsBackendID>{GraphicsBackendID::d3dMetal, GraphicsBackendID::dxmt,
                                                                 GraphicsBackendID::dxvk}
                                : std::vector<GraphicsBackendID>{GraphicsBackendID::dxmt, GraphicsBackendID::dxvk};
    wine.requiresRosetta = true;
    // An imported toolkit sets this flag without changing the list above: with the toolkit alone
    // the list is DXMT and DXVK while the flag is true.
    wine.hasD3DMetal = facts.steamInBottle || facts.toolkitImported;
    return wine;
}

EngineCapabilities virtualMachineCapabilities(const model::HostSnapshot& host, bool installed) {
    EngineCapabilities vm;
    vm.id = model::EngineID::vm;
    // The processor is checked before the installation, so a machine already installed on another
    // host still reports the need for Apple Silicon.
    if (!host.isAppleSilicon()) {
        vm.readiness = EngineReadiness::missingPayload(text::platformWording("SteamOS VM requires Apple Silicon"));
    } else {
        vm.readiness =
            installed ? EngineReadiness::ready() : EngineReadiness::missingPayload("SteamOS VM not installed");
    }
    vm.graphicsBackends = {GraphicsBackendID::venus};
    vm.requiresHypervisor = true;
    return vm;
}

}  // namespace tolvane::app::launch
