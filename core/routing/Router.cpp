/*
 * Picks the engine and graphics backend for a target by testing rules in a fixed order, where the
 * first match returns. The user's choice comes first, then the x86_64 host, then Direct3D 12, then
 * Steam targets, then other programs. The three small lambdas build the results, and the Wine one
 * asks preferredGraphics for its backend.
 */
#include "core/routing/Router.h"

#include <algorithm>

namespace tolvane::routing {

using model::EngineID;
using model::GraphicsBackendID;

GraphicsBackendID preferredGraphics(EngineID engine, const model::HostSnapshot* host,
                                    const model::EngineCapabilities& wine) {
    if (engine == EngineID::vm) return GraphicsBackendID::venus;
    // Tested before D3DMetal, so an x86_64 host gets DXVK even when hasD3DMetal is set.
    if (host != nullptr && host->architecture == model::CPUArchitecture::x86_64) return GraphicsBackendID::dxvk;
    if (wine.hasD3DMetal) return GraphicsBackendID::d3dMetal;
    const auto& backends = wine.graphicsBackends;
    if (std::find(backends.begin(), backends.end(), GraphicsBackendID::dxmt) != backends.end()) {
        return GraphicsBackendID::dxmt;
    }
    // DXVK is returned without being looked up in the list, so an empty list ends here too.
    return GraphicsBackendID::dxvk;
}

Decision decide(const model::EngineTarget& target, const model::TargetFacts& facts, const model::HostSnapshot& host,
                const model::EngineCapabilities& wine, const model::EngineCapabilities& vm,
                std::optional<EngineID> override) {
    const bool wineReady = wine.canRun();
    const bool vmReady = vm.canRun();
    const bool intelHost = host.architecture == model::CPUArchitecture::x86_64;
    const auto onWine = [&](RouteReason reason) {
        return Decision{EngineID::wine, reason, preferredGraphics(EngineID::wine, &host, wine)};
    };
    const auto onVm = [](RouteReason reason) { return Decision{EngineID::vm, reason, GraphicsBackendID::venus}; };
    const auto nowhere = [](RouteReason reason) { return Decision{std::nullopt, reason, std::nullopt}; };

    // A chosen engine that cannot run ends in no engine; the other one is not tried. As this comes
    // before the x86_64 rule, a choice of the VM can hold on such a host.
    if (override) {
        const bool chosenReady = *override == EngineID::wine ? wineReady : vmReady;
        if (!chosenReady) return nowhere(RouteReason::engineUnavailable);
        return *override == EngineID::vm ? onVm(RouteReason::userChoice) : onWine(RouteReason::userChoice);
    }
    // Each path through this block returns, so the rules below do not apply to x86_64 hosts.
    if (intelHost) {
        if (!wineReady) return nowhere(RouteReason::intelUnsupported);
        const RouteReason reason =
            facts.needsDirect3D12 ? RouteReason::intelDx12Limited : RouteReason::intelNativeWineDxvk;
        return Decision{EngineID::wine, reason, GraphicsBackendID::dxvk};
    }
    // Stands before the Steam rule: a Steam game that needs Direct3D 12 goes to Wine with D3DMetal
    // even when the VM is ready. Without D3DMetal the need has no further effect.
    if (facts.needsDirect3D12 && wineReady && wine.hasD3DMetal) {
        return Decision{EngineID::wine, RouteReason::dx12Preferred, GraphicsBackendID::d3dMetal};
    }
    if (target.isSteamApp()) {
        if (vmReady) return onVm(RouteReason::steamPreferred);
        if (wineReady) return onWine(RouteReason::vmNotReady);
        return nowhere(RouteReason::noEngine);
    }
    if (wineReady) return onWine(RouteReason::wineOnly);
    if (vmReady) return onVm(RouteReason::noWineEngine);
    return nowhere(RouteReason::noEngine);
}

}  // namespace tolvane::routing
