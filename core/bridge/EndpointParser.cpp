/*
 * Reads a typed address into a host and port, and writes such a pair back as a Host header value.
 * Both directions first pass their text through sanitizeHeaderValue, so control characters are
 * gone before anything is split or joined. parseEndpoint then strips the scheme, cuts the path and
 * chooses between the bracketed, bare IPv6 and host:port forms. Its results go through
 * withDefaults, so it returns a pair for any input.
 */
#include "core/bridge/EndpointParser.h"

#include <algorithm>
#include <optional>

#include "core/text/AsciiCase.h"
#include "core/text/DecimalNumber.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::bridge {
namespace {

// Digits only, with one optional "+": a port with blanks around it does not read.
std::optional<std::uint16_t> readPort(std::string_view text) {
    const auto port = text::parseDecimal<std::uint16_t>(text);
    // Port 0 is treated like an unreadable one, which makes withDefaults put in the default port.
    return port && *port != 0 ? port : std::nullopt;
}

ParsedEndpoint withDefaults(std::string_view host, std::optional<std::uint16_t> port, std::string_view defaultHost,
                            std::uint16_t defaultPort) {
    // Host and port fall back separately: ":8080" keeps port 8080 and takes the default host.
    return {std::string(host.empty() ? defaultHost : host), port.value_or(defaultPort)};
}

}  // namespace

json::JsonValue ParsedEndpoint::toJson() const {
    json::JsonValue out = json::JsonValue::object();
    out.add("host", host);
    out.add("port", port);
    return out;
}

std::string sanitizeHeaderValue(std::string_view value) {
    std::string kept;
    kept.reserve(value.size());
    for (std::size_t offset = 0; offset < value.size();) {
        const text::DecodedChar decoded = text::decodeUtf8At(value, offset);
        // Bytes that do not decode as UTF-8 are not counted as control characters and are copied
        // through unchanged.
        const bool control = decoded.valid && (decoded.codepoint < 0x20 || decoded.codepoint == 0x7F);
        if (!control) kept.append(value.substr(offset, decoded.length));
        offset += decoded.length;
    }
    return std::string(text::trimUnicodeWhiteSpace(kept));
}

ParsedEndpoint parseEndpoint(std::string_view input, std::string_view defaultHost, std::uint16_t defaultPort) {
    // s is a view into this string, which therefore has to live until the function returns.
    const std::string sanitized = sanitizeHeaderValue(input);
    std::string_view s = sanitized;
    if (text::startsWithIgnoringAsciiCase(s, "http://")) {
        s.remove_prefix(7);
    } else if (text::startsWithIgnoringAsciiCase(s, "https://")) {
        s.remove_prefix(8);
    }
    s = text::trimUnicodeWhiteSpace(s.substr(0, s.find_first_of("/?#")));
    if (s.empty()) return withDefaults({}, std::nullopt, defaultHost, defaultPort);

    if (s.front() == '[') {
        const std::size_t close = s.find(']');
        if (close != std::string_view::npos) {
            const std::string_view after = s.substr(close + 1);
            // "[::1]:8080" gives host "::1" and port 8080. Anything but a colon after the bracket
            // leaves the port to the default.
            const auto port = after.starts_with(':') ? readPort(after.substr(1)) : std::nullopt;
            return withDefaults(s.substr(1, close - 1), port, defaultHost, defaultPort);
        }
        while (!s.empty() && (s.front() == '[' || s.front() == ']')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == '[' || s.back() == ']')) s.remove_suffix(1);
        s = text::trimUnicodeWhiteSpace(s);
        if (s.empty()) return withDefaults({}, std::nullopt, defaultHost, defaultPort);
    }

    const auto colons = std::count(s.begin(), s.end(), ':');
    // With several colons a port cannot be told from an address group, so "fe80::1:80" is taken
    // whole as the host.
    if (colons > 1) return withDefaults(s, std::nullopt, defaultHost, defaultPort);
    if (colons == 1) {
        const std::size_t colon = s.find(':');
        return withDefaults(text::trimUnicodeWhiteSpace(s.substr(0, colon)),
                            readPort(text::trimUnicodeWhiteSpace(s.substr(colon + 1))), defaultHost, defaultPort);
    }
    return withDefaults(s, std::nullopt, defaultHost, defaultPort);
}

std::string httpHostHeader(std::string_view host, std::uint16_t port) {
    const std::string h = sanitizeHeaderValue(host);
    const std::string portText = std::to_string(port);
    // A host that already starts with a bracket is not bracketed again. "::1" with port 80 becomes
    // "[::1]:80".
    if (h.find(':') != std::string::npos && !h.starts_with('[')) return "[" + h + "]:" + portText;
    return h + ":" + portText;
}

}  // namespace tolvane::bridge
