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

// The streaming host's own web page on this machine, where a client's PIN is entered.
inline constexpr std::string_view kStreamingControlPageAddress = "https://localhost:47990";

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

    friend bool operator==(const StreamingStatus&, const StreamingStatus&) = default;
};

// How to set up a phone or tablet to play through the streaming host, step by step.
namespace StreamingGuide {

// The four steps, in order, worded for this machine.
std::vector<std::string> steps();

}  // namespace StreamingGuide

}  // namespace tolvane::bridge
