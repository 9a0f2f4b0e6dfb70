/*
 * Gives C callers the bridge's message framing, endpoint parsing and private-network tests.
 * Message buffers come in as raw bytes through readByteText, while hosts, header values and
 * addresses go through the UTF-8 check of the shared text readers. Results leave as a bool, or as
 * a text the caller must release.
 */
#include "core/bridge/BridgeHttp.h"
#include "core/bridge/EndpointParser.h"
#include "core/bridge/PrivateNetwork.h"
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"

using namespace tolvane;

namespace {

// Views the buffer as characters without decoding or copying it, so bytes that are not UTF-8 still
// reach the parser. Null is absent, but a non-null pointer with length 0 is a present, empty text.
std::optional<std::string_view> readByteText(const uint8_t* bytes, size_t len) {
    const auto buffer = capi::readBytes(bytes, len);
    if (!buffer) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(buffer->data()), buffer->size());
}

}  // namespace

extern "C" {

bool tolvane_bridge_has_complete_headers(const uint8_t* bytes, size_t len) {
    return capi::guarded(false, [&] {
        const auto buffer = readByteText(bytes, len);
        // An absent buffer gives false, the same answer as an unfinished head, so a caller waiting
        // for more bytes needs no special case.
        return buffer && bridge::hasCompleteHeaders(*buffer);
    });
}

bool tolvane_bridge_is_complete_response(const uint8_t* bytes, size_t len) {
    return capi::guarded(false, [&] {
        const auto buffer = readByteText(bytes, len);
        return buffer && bridge::isCompleteResponse(*buffer);
    });
}

char* tolvane_bridge_parse_request_json(const uint8_t* bytes, size_t len) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const auto buffer = readByteText(bytes, len);
        // A null buffer and a message that does not parse both end as null; the caller cannot tell
        // them apart.
        const auto request = buffer ? bridge::parseRequest(*buffer) : std::nullopt;
        return request ? capi::handOutJson(request->toJson()) : nullptr;
    });
}

char* tolvane_bridge_parse_response_json(const uint8_t* bytes, size_t len) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const auto buffer = readByteText(bytes, len);
        const auto response = buffer ? bridge::parseResponse(*buffer) : std::nullopt;
        return response ? capi::handOutJson(response->toJson()) : nullptr;
    });
}

char* tolvane_http_host_header(const char* host, uint16_t port) {
    return capi::guarded<char*>(
        nullptr, [&] { return capi::handOutText(bridge::httpHostHeader(capi::textOr(host, ""), port)); });
}

char* tolvane_sanitize_header(const char* value) {
    return capi::guarded<char*>(
        nullptr, [&] { return capi::handOutText(bridge::sanitizeHeaderValue(capi::textOr(value, ""))); });
}

char* tolvane_parse_endpoint_json(const char* text, const char* default_host, uint16_t default_port) {
    return capi::guarded<char*>(nullptr, [&] {
        // parseEndpoint yields a plain value, not an optional, so here null can only mean that
        // something threw.
        const auto endpoint = bridge::parseEndpoint(
            capi::textOr(text, ""), capi::textOr(default_host, bridge::kDefaultEndpointHost), default_port);
        return capi::handOutJson(endpoint.toJson());
    });
}

bool tolvane_is_lan_ipv4(const char* text) {
    return capi::guarded(false, [&] {
        // Text that is null or not UTF-8 is answered with false rather than replaced by a default.
        const auto address = capi::readText(text);
        return address && bridge::isLanIpv4(*address);
    });
}

bool tolvane_is_private_host(const char* host) {
    return capi::guarded(false, [&] {
        const auto address = capi::readText(host);
        return address && bridge::isPrivateHost(*address);
    });
}

bool tolvane_is_private_ipv4_bytes(const uint8_t* bytes, size_t len) {
    return capi::guarded(false, [&] { return bridge::isPrivateIpv4Bytes(bytes, len); });
}

bool tolvane_is_private_ipv6_bytes(const uint8_t* bytes, size_t len) {
    return capi::guarded(false, [&] { return bridge::isPrivateIpv6Bytes(bytes, len); });
}
}
