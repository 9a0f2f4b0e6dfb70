/*
 * Parses HTTP messages held in memory and derives from a request its route, pairing token and app
 * ID. readRequestHead judges a head once it has arrived and gathers what requestBytes() needs to
 * tell the full size; parseRequest takes the whole message. Both go through readRequestFraming, so
 * the same rules for a head apply. Responses are read more leniently, with damaged text repaired
 * and unreadable lengths tolerated. Header names are stored in lower case, which the later lookups
 * rely on.
 */
#include "core/bridge/BridgeHttp.h"

#include <cmath>

#include "core/json/JsonReader.h"
#include "core/text/AsciiCase.h"
#include "core/text/DecimalNumber.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::bridge {
namespace {

constexpr std::string_view kHeadTerminator = "\r\n\r\n";
constexpr std::string_view kLineBreak = "\r\n";

// Splits at every occurrence of `separator`; with `dropEmpty`, empty pieces are left out.
std::vector<std::string_view> split(std::string_view text, std::string_view separator, bool dropEmpty) {
    // The pieces are views into `text`, which has to outlive them. Without `dropEmpty` there is at
    // least one piece even for empty text, so callers may use front(). `separator` must not be
    // empty, or the loop would not advance.
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!(dropEmpty && piece.empty())) pieces.push_back(piece);
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + separator.size());
    }
}

// Leading separators are skipped: cutting "/stop?x" at '?' gives "/stop", "?x" gives "x", and "?"
// an empty view.
std::string_view firstNonEmptyPiece(std::string_view text, char separator) {
    for (std::string_view piece : split(text, std::string_view(&separator, 1), true)) return piece;
    return {};
}

// A header line split at its first colon; absent for a line without one.
std::optional<HttpHeader> readHeaderLine(std::string_view line) {
    // Only the first colon splits, so "Host: a:80" gives "host" and "a:80".
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return HttpHeader{text::asciiLowercased(text::trimUnicodeWhiteSpace(line.substr(0, colon))),
                      std::string(text::trimUnicodeWhiteSpace(line.substr(colon + 1)))};
}

// Parsing as signed caps a length at the 64-bit signed maximum, which leaves room to add the
// head's size without overflow in requestBytes().
std::optional<std::uint64_t> readLength(std::string_view value) {
    const auto length = text::parseDecimal<std::int64_t>(value);
    if (!length || *length < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*length);
}

struct Framing {
    HttpHeaders headers;
    std::optional<std::uint64_t> contentLength;
    bool transferEncoding = false;
};

// How a reader treats a Content-Length it cannot trust.
enum class LengthRule {
    // A request with an unreadable Content-Length, or two that disagree, is refused: that framing ambiguity
    // lets a peer smuggle a second message past the first to the server.
    refuseAmbiguous,
    // A response's last Content-Length decides; when it does not read, the body stays whole.
    lastDecides,
};

// Starts at index 1, past the request or status line, and skips lines without a colon. Absent is
// returned only under refuseAmbiguous: lengths 5 and 5 pass, 5 and 6 do not.
std::optional<Framing> readHeaders(const std::vector<std::string_view>& lines, LengthRule rule) {
    Framing framing;
    std::optional<std::string> lastLength;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto header = readHeaderLine(lines[i]);
        if (!header) continue;
        if (header->name == "content-length") {
            lastLength = header->value;
            if (rule == LengthRule::refuseAmbiguous) {
                const auto length = readLength(header->value);
                if (!length || (framing.contentLength && *framing.contentLength != *length)) return std::nullopt;
                framing.contentLength = length;
            }
        } else if (header->name == "transfer-encoding") {
            // Its presence alone counts, whatever the value; parseRequest and requestBytes() then
            // give up.
            framing.transferEncoding = true;
        }
        framing.headers.push_back(std::move(*header));
    }
    if (rule == LengthRule::lastDecides && lastLength) framing.contentLength = readLength(*lastLength);
    return framing;
}

// The request line's words and the headers of a request head; absent when no request can be read from it.
std::optional<Framing> readRequestFraming(std::string_view head, std::vector<std::string>& words) {
    if (!text::isValidUtf8(head)) return std::nullopt;
    const std::vector<std::string_view> lines = split(head, kLineBreak, false);
    words = text::splitAtUnicodeWhiteSpace(lines.front());
    if (words.size() < 2) return std::nullopt;
    return readHeaders(lines, LengthRule::refuseAmbiguous);
}

json::JsonValue headersJson(const HttpHeaders& headers) {
    json::JsonValue out = json::JsonValue::object();
    for (const HttpHeader& header : headers) out.add(header.name, header.value);
    return out;
}

// Zero counts as no ID, so a caller with more candidates goes on looking.
std::optional<std::uint32_t> nonZeroAppID(std::string_view text) {
    const auto id = text::parseDecimal<std::uint32_t>(text);
    return id && *id != 0 ? id : std::nullopt;
}

// Cuts the fragment, then tries the items in order, without percent-decoding. In
// "/launch?x=1&AppID=0&appid=42#top" the first key differs, the second value is 0, and 42 is
// returned.
std::optional<std::uint32_t> appIDFromQuery(std::string_view path) {
    const std::string_view target = firstNonEmptyPiece(path, '#');
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    for (std::string_view item : split(target.substr(question + 1), "&", true)) {
        while (!item.empty() && item.front() == '=') item.remove_prefix(1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        if (value.empty() || !text::equalsIgnoringAsciiCase(key, "appid")) continue;
        if (const auto id = nonZeroAppID(value)) return id;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> appIDFromMember(const json::JsonValue* member) {
    if (member == nullptr) return std::nullopt;
    if (const auto number = member->as_number()) {
        // The range and whole-number tests come before the cast, as converting a double outside
        // the target's range is undefined; 1.5 and 0 are refused.
        if (*number >= 1 && *number <= 4294967295.0 && std::trunc(*number) == *number) {
            return static_cast<std::uint32_t>(*number);
        }
        return std::nullopt;
    }
    if (const auto text = member->as_str()) return nonZeroAppID(*text);
    return std::nullopt;
}

}  // namespace

std::string_view routeName(BridgeRoute route) {
    switch (route) {
    case BridgeRoute::snapshot: return "snapshot";
    case BridgeRoute::launch: return "launch";
    case BridgeRoute::stop: return "stop";
    case BridgeRoute::benchmark: return "benchmark";
    case BridgeRoute::notFound: break;
    }
    return "notFound";
}

bool hasCompleteHeaders(std::string_view bytes) { return bytes.find(kHeadTerminator) != std::string_view::npos; }

// For "POST /stop HTTP/1.1" with "Content-Length: 5" as its one header, the head is 42 bytes and
// the result 47. Absent means that the size cannot be told from the head.
std::optional<std::uint64_t> RequestHead::requestBytes() const {
    if (unreadable || transferEncoding || !contentLength) return std::nullopt;
    return headBytes + *contentLength;
}

// Absent means the head has not fully arrived; a complete head that is refused comes back with
// `unreadable` set, so a caller can stop waiting.
std::optional<RequestHead> readRequestHead(std::string_view bytes) {
    const std::size_t terminator = bytes.find(kHeadTerminator);
    if (terminator == std::string_view::npos) return std::nullopt;
    RequestHead facts;
    facts.headBytes = terminator + kHeadTerminator.size();
    std::vector<std::string> words;
    const auto framing = readRequestFraming(bytes.substr(0, terminator), words);
    if (!framing) {
        facts.unreadable = true;
        return facts;
    }
    facts.transferEncoding = framing->transferEncoding;
    facts.contentLength = framing->contentLength;
    return facts;
}

std::optional<HttpRequest> parseRequest(std::string_view bytes) {
    const std::size_t terminator = bytes.find(kHeadTerminator);
    const std::string_view head = bytes.substr(0, terminator);
    const std::string_view bodyBytes =
        terminator == std::string_view::npos ? std::string_view() : bytes.substr(terminator + kHeadTerminator.size());
    std::vector<std::string> words;
    auto framing = readRequestFraming(head, words);
    if (!framing || framing->transferEncoding) return std::nullopt;
    // Fewer body bytes than announced refuse the request; extra ones are cut off below. Without a
    // length everything after the head is the body.
    if (framing->contentLength && *framing->contentLength > bodyBytes.size()) return std::nullopt;

    HttpRequest request;
    // route() compares with upper-case names, so "get" has to become "GET" here.
    request.method = text::asciiUppercased(words[0]);
    request.path = words[1];
    request.headers = std::move(framing->headers);
    request.body = std::string(bodyBytes.substr(0, framing->contentLength.value_or(bodyBytes.size())));
    return request;
}

std::optional<HttpResponse> parseResponse(std::string_view bytes) {
    const std::size_t terminator = bytes.find(kHeadTerminator);
    if (terminator == std::string_view::npos) return std::nullopt;
    // A named copy, because `lines` holds views into it. Invalid UTF-8 is repaired here, where a
    // request would be refused.
    const std::string head = text::toValidUtf8(bytes.substr(0, terminator));
    const std::string_view bodyBytes = bytes.substr(terminator + kHeadTerminator.size());

    const std::vector<std::string_view> lines = split(head, kLineBreak, false);
    const std::vector<std::string> words = text::splitAtUnicodeWhiteSpace(lines.front());
    if (words.size() < 2) return std::nullopt;
    const auto status = text::parseDecimal<std::int32_t>(words[1]);
    auto framing = readHeaders(lines, LengthRule::lastDecides);
    if (!status || !framing) return std::nullopt;

    HttpResponse response;
    response.status = *status;
    response.headers = std::move(framing->headers);
    // A body shorter than announced is kept as far as it came: 10 announced and 4 received gives 4
    // bytes.
    const std::uint64_t kept =
        std::min<std::uint64_t>(framing->contentLength.value_or(bodyBytes.size()), bodyBytes.size());
    response.body = std::string(bodyBytes.substr(0, kept));
    return response;
}

// Unreadable lengths are passed over and the first readable one decides. Without any the answer
// stays false, so the caller needs another sign of the end, such as a closed connection.
bool isCompleteResponse(std::string_view bytes) {
    const std::size_t terminator = bytes.find(kHeadTerminator);
    if (terminator == std::string_view::npos) return false;
    const std::string head = text::toValidUtf8(bytes.substr(0, terminator));
    const std::size_t received = bytes.size() - terminator - kHeadTerminator.size();
    const std::vector<std::string_view> lines = split(head, kLineBreak, false);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto header = readHeaderLine(lines[i]);
        if (!header || header->name != "content-length") continue;
        if (const auto length = text::parseDecimal<std::uint64_t>(header->value)) return received >= *length;
    }
    return false;
}

// Drops fragment and query before comparing, so "/launch?appid=5" still routes. Method and path
// must both match, the path with its exact case: GET "/launch" is notFound.
BridgeRoute HttpRequest::route() const {
    const std::string_view routePath = firstNonEmptyPiece(firstNonEmptyPiece(path, '#'), '?');
    if (method == "GET" && routePath == "/tolvane.json") return BridgeRoute::snapshot;
    if (method == "POST") {
        if (routePath == "/launch") return BridgeRoute::launch;
        if (routePath == "/stop") return BridgeRoute::stop;
        if (routePath == "/benchmark") return BridgeRoute::benchmark;
    }
    return BridgeRoute::notFound;
}

// Searches from the back, so the last of several equal names wins. `name` has to be lower case
// like the stored names, and the view lasts only as long as the request's headers.
std::optional<std::string_view> HttpRequest::header(std::string_view name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (it->name == name) return it->value;
    }
    return std::nullopt;
}

// A missing header and an empty one both give an empty token.
std::string HttpRequest::pairingToken() const { return std::string(header(kPairingHeader).value_or("")); }

// The query wins over the body, and "appID" over "appid"; an unusable value in one place leads on
// to the next. A body that is not a JSON object counts as having no ID.
std::optional<std::uint32_t> HttpRequest::requestedAppID() const {
    if (const auto id = appIDFromQuery(path)) return id;
    if (body.empty() || !text::isValidUtf8(body)) return std::nullopt;
    const auto document = json::try_parse_json(body);
    if (!document || !document->as_object()) return std::nullopt;
    if (const auto id = appIDFromMember(document->get("appID"))) return id;
    return appIDFromMember(document->get("appid"));
}

json::JsonValue HttpRequest::toJson() const {
    const auto appID = requestedAppID();
    json::JsonValue out = json::JsonValue::object();
    out.add("method", method);
    out.add("path", path);
    out.add("route", routeName(route()));
    out.add("pairingToken", pairingToken());
    out.add("requestedAppID", appID ? json::JsonValue(*appID) : json::JsonValue());
    out.add("headers", headersJson(headers));
    // The body may hold arbitrary bytes, so it is repaired for JSON text and can differ from what
    // was received.
    out.add("bodyText", text::toValidUtf8(body));
    return out;
}

json::JsonValue HttpResponse::toJson() const {
    json::JsonValue out = json::JsonValue::object();
    out.add("status", status);
    out.add("headers", headersJson(headers));
    out.add("bodyText", text::toValidUtf8(body));
    return out;
}

}  // namespace tolvane::bridge
