// The bridge's request reader takes bytes straight from the network.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bridge/BridgeHttp.h"

// Passes the same bytes to the completeness checks and to both the request and response parsers,
// then derives the fields and JSON of whatever was accepted. Results are discarded, so only a
// crash or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tolvane::bridge::hasCompleteHeaders(bytes);
    tolvane::bridge::isCompleteResponse(bytes);
    if (const auto request = tolvane::bridge::parseRequest(bytes)) {
        request->route();
        request->pairingToken();
        request->requestedAppID();
        request->toJson().to_json_string();
    }
    if (const auto response = tolvane::bridge::parseResponse(bytes)) response->toJson().to_json_string();
    return 0;
}
