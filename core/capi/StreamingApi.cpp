/*
 * Reports the state of the streaming host as JSON, worked out from flags and addresses the caller
 * has gathered.
 */
#include "core/bridge/StreamingStatus.h"
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"

using namespace tolvane;

namespace {

// An absent or empty address text is no address.
std::optional<std::string> address(const char* text) {
    const auto value = capi::readText(text);
    return value && !value->empty() ? std::optional<std::string>(*value) : std::nullopt;
}

}  // namespace

extern "C" {

char* tolvane_streaming_status_json(bool host_installed, bool host_running, bool control_page_listening,
                                    const char* local_address, const char* tailscale_address) {
    return capi::guarded<char*>(nullptr, [&] {
        // The values are matched by position, and three bools stand in a row, so a swapped pair
        // would still compile. Keep the order of the struct's members.
        const bridge::StreamingStatus status{host_installed, host_running, control_page_listening,
                                             address(local_address), address(tailscale_address)};
        return capi::handOutJson(status.toJson());
    });
}
}
