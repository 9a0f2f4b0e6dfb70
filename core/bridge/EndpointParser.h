#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::bridge {

// A bridge address as a user typed it, read into a host and a port.
struct ParsedEndpoint {
    std::string host;  // without brackets
    std::uint16_t port = 0;

    json::JsonValue toJson() const;

    friend bool operator==(const ParsedEndpoint&, const ParsedEndpoint&) = default;
};

inline constexpr std::string_view kDefaultEndpointHost = "127.0.0.1";

// Reads "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address, with or without an http(s) scheme and
// with anything from the first "/", "?" or "#" ignored. What cannot be read falls back to the defaults; a port
// is taken only from 1 to 65535.
ParsedEndpoint parseEndpoint(std::string_view input, std::string_view defaultHost, std::uint16_t defaultPort);

// The text without control characters (below U+0020, and U+007F), trimmed: safe to send as a header value.
std::string sanitizeHeaderValue(std::string_view value);

// The value of a Host header: an IPv6 address is bracketed, then ":" and the port.
std::string httpHostHeader(std::string_view host, std::uint16_t port);

}  // namespace tolvane::bridge
