#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::bridge {

enum class StreamingReadiness { ready, hostStarting, noAddress, hostStopped, hostMissing };

std::string_view readinessName(StreamingReadiness readiness);

// What is known about the local game-streaming host and the addresses a phone could reach it at.
struct StreamingStatus {
    bool hostInstalled = false;
    bool hostRunning = false;
    bool controlPageListening = false;
    std::optional<std::string> localAddress;
    std::optional<std::string> tailscaleAddress;

    StreamingReadiness readiness() const;
    // The local address, else the Tailscale one (empty texts count as none).
    std::optional<std::string> preferredAddress() const;
    // ("Same Wi-Fi", local) and ("Away (Tailscale)", tailscale), each when present.
    std::vector<std::pair<std::string, std::string>> tutorial() const;
    // {"readiness", "preferredAddress"}, the address null when there is none.
    json::JsonValue toJson() const;
};

}  // namespace tolvane::bridge
