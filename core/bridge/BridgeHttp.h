#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

// The framing of the companion bridge: a small subset of HTTP/1.1 with one request per connection, a request
// line, header lines and an optional body framed by Content-Length. There is no chunked transfer coding, no
// header folding and no percent-decoding. Byte buffers travel as string_views of raw bytes.
namespace tolvane::bridge {

struct HttpHeader {
    std::string name;   // trimmed and lower-cased in ASCII
    std::string value;  // trimmed

    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Headers in order of appearance, repeated names kept; a lookup sees the last one.
using HttpHeaders = std::vector<HttpHeader>;

enum class BridgeRoute { snapshot, launch, stop, benchmark, notFound };

std::string_view routeName(BridgeRoute route);

inline constexpr std::string_view kPairingHeader = "x-tolvane-token";

struct HttpRequest {
    std::string method;  // upper-cased in ASCII
    std::string path;    // the request target as sent, query and fragment included
    HttpHeaders headers;
    std::string body;

    BridgeRoute route() const;
    // The last header of that name (callers pass lower-case names).
    std::optional<std::string_view> header(std::string_view name) const;
    // The pairing code sent with the request, or the empty text.
    std::string pairingToken() const;
    // The game the request names: the first usable "appid" of the query (any letter case), else the member
    // "appID" or "appid" of a JSON object body. Ids run from 1 to 4294967295.
    std::optional<std::uint32_t> requestedAppID() const;
    json::JsonValue toJson() const;

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

struct HttpResponse {
    std::int32_t status = 0;
    HttpHeaders headers;
    std::string body;

    json::JsonValue toJson() const;

    friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

// True once the bytes hold the blank line that ends a head.
bool hasCompleteHeaders(std::string_view bytes);

// What a complete head says about the body still to come, so a server knows when a request is whole (or can never
// be) without parsing it again for each piece that arrives.
struct RequestHead {
    // The bytes up to and including the blank line.
    std::size_t headBytes = 0;
    // The head can never make a request: not UTF-8, no method and path, or a Content-Length that does not read
    // or disagrees with another. Such a request is answered at once (400).
    bool unreadable = false;
    // A Transfer-Encoding header: the bridge reads no such body, so nothing more is waited for.
    bool transferEncoding = false;
    std::optional<std::uint64_t> contentLength;

    // The bytes the whole request takes: the head and the declared body. None when nothing more is awaited.
    std::optional<std::uint64_t> requestBytes() const;
};

// The head of a request, once the bytes hold all of it; absent before.
std::optional<RequestHead> readRequestHead(std::string_view bytes);

// One whole request, or absent. The head must be UTF-8 and start with a method and a path. A Content-Length must
// be a non-negative decimal number, repeated only with the same value, and every declared body byte must be
// present (surplus bytes are cut off); a request with Transfer-Encoding is refused, since the bridge reads no
// chunked bodies. A request that is absent here is answered with 400.
std::optional<HttpRequest> parseRequest(std::string_view bytes);

// One response, or absent without a complete head or a numeric status. The head is decoded leniently; the
// Content-Length rules are those of requests, except that a body shorter than declared stays as it is.
std::optional<HttpResponse> parseResponse(std::string_view bytes);

// True once the bytes hold the head and at least as many body bytes as its first readable Content-Length. A
// response without a readable Content-Length is never complete.
bool isCompleteResponse(std::string_view bytes);

}  // namespace tolvane::bridge
