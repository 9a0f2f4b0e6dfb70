/*
 * Derives what the streaming page shows from flags and addresses that the caller has already
 * gathered; nothing is probed here. The readiness, the preferred address and the tutorial are
 * worked out afresh on each call, so they follow the fields as they stand. One helper decides
 * whether an address counts, which keeps the three in agreement. The setup steps are fixed text
 * and do not depend on the status.
 */
#include "core/bridge/StreamingStatus.h"

#include "core/text/PlatformWording.h"

namespace tolvane::bridge {
namespace {

bool present(const std::optional<std::string>& address) { return address && !address->empty(); }

}  // namespace

std::string_view readinessName(StreamingReadiness readiness) {
    switch (readiness) {
    case StreamingReadiness::ready: return "ready";
    case StreamingReadiness::hostStarting: return "hostStarting";
    case StreamingReadiness::noAddress: return "noAddress";
    case StreamingReadiness::hostStopped: return "hostStopped";
    // Leaves the switch for the final return, which also gives a value outside the enumeration a
    // name.
    case StreamingReadiness::hostMissing: break;
    }
    return "hostMissing";
}

StreamingReadiness StreamingStatus::readiness() const {
    // A listening control page outweighs the other two flags, which are not consulted then. What
    // remains is whether a phone has an address to use.
    if (controlPageListening) return preferredAddress() ? StreamingReadiness::ready : StreamingReadiness::noAddress;
    if (hostRunning) return StreamingReadiness::hostStarting;
    if (hostInstalled) return StreamingReadiness::hostStopped;
    return StreamingReadiness::hostMissing;
}

std::optional<std::string> StreamingStatus::preferredAddress() const {
    if (present(localAddress)) return localAddress;
    if (present(tailscaleAddress)) return tailscaleAddress;
    return std::nullopt;
}

// The local address comes first, in the same order as preferredAddress. With no usable address the
// list is empty.
std::vector<std::pair<std::string, std::string>> StreamingStatus::tutorial() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (present(localAddress)) pairs.emplace_back("Same Wi-Fi", *localAddress);
    if (present(tailscaleAddress)) pairs.emplace_back("Away (Tailscale)", *tailscaleAddress);
    return pairs;
}

json::JsonValue StreamingStatus::toJson() const {
    const auto address = preferredAddress();
    json::JsonValue out = json::JsonValue::object();
    out.add("readiness", readinessName(readiness()));
    // The key is written even without an address, so readers find a null rather than a missing
    // member.
    out.add("preferredAddress", address ? json::JsonValue(*address) : json::JsonValue());
    return out;
}

std::vector<std::string> StreamingGuide::steps() {
    // The page address is joined into the fourth step before platformWording is applied, so that
    // call receives the complete sentence.
    return {
        text::platformWording("Install Moonlight from the App Store on the iPhone or iPad (free)."),
        text::platformWording("Keep the phone on the same Wi-Fi as the Mac, or on Tailscale when you are away."),
        text::platformWording("In Moonlight, add the Mac's address shown by Tolvane."),
        text::platformWording("Open the Sunshine page on the Mac (" + std::string(kStreamingControlPageAddress) +
                              "), enter the PIN Moonlight shows, then start the game from Tolvane."),
    };
}

}  // namespace tolvane::bridge
