#pragma once

#include <optional>
#include <string_view>

namespace tolvane::routing {

// Why the router chose what it chose. The sentence is what the user reads; the key is the case name.
enum class RouteReason {
    userChoice,
    engineUnavailable,
    intelUnsupported,
    intelNativeWineDxvk,
    intelDx12Limited,
    dx12Preferred,
    steamPreferred,
    vmNotReady,
    noWineEngine,
    wineOnly,
    noEngine,
};

std::string_view key(RouteReason reason);
std::string_view sentence(RouteReason reason);
// Exactly one of the eleven sentences, byte for byte; absent for anything else.
std::optional<RouteReason> routeReasonFromSentence(std::string_view text);

}  // namespace tolvane::routing
