/*
 * Turns a JSON value into text appended to a caller's string. writeValue dispatches on the kind
 * and recurses through the array and object writers, which pass the depth down for indentation,
 * while strings and numbers go to the public leaf functions. The write_to and to_json_string
 * members enter at depth 0. write_object_around reuses the same member and key writers, so a
 * document assembled from its pieces is formatted like one written in a single pass.
 */
#include "core/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/text/Utf8.h"

namespace tolvane::json {
namespace {

// Up to this magnitude each whole number has an exact double, and the value also fits
// std::int64_t, which makes the cast in write_number well defined.
constexpr double kTwoTo53 = 9007199254740992.0;

void appendHexEscape(unsigned value, std::string& out) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 0xF]);
}

void newline(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Declared ahead because arrays and objects call back into it for their contents.
void writeValue(const JsonValue& value, std::string& out, const WriteOptions& options, int depth);

void writeArray(const JsonValue::Array& elements, std::string& out, const WriteOptions& options, int depth) {
    out.push_back('[');
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out.push_back(',');
        if (options.pretty) newline(out, depth + 1);
        writeValue(elements[i], out, options, depth + 1);
    }
    // The closing bracket returns to the container's own depth. An empty array skips this and
    // stays "[]" even in pretty output.
    if (options.pretty && !elements.empty()) newline(out, depth);
    out.push_back(']');
}

// A member's separator, indentation and key, up to where its value begins.
void writeKey(std::string_view key, bool first, std::string& out, const WriteOptions& options, int depth) {
    if (!first) out.push_back(',');
    if (options.pretty) newline(out, depth + 1);
    write_escaped_string(key, out, options.escapeSlashes);
    out += options.pretty ? ": " : ":";
}

void writeMember(const JsonMember& member, bool first, std::string& out, const WriteOptions& options, int depth) {
    writeKey(member.key, first, out, options, depth);
    writeValue(member.value, out, options, depth + 1);
}

void writeMembers(const JsonValue::Object& members, std::string& out, const WriteOptions& options, int depth) {
    if (options.sortKeys) {
        // Indices are sorted instead of members, which leaves the const object untouched and
        // copies no values. Keys b, a, a give the order 1, 2, 0.
        std::vector<std::size_t> order(members.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return members[a].key < members[b].key; });
        // "First" means first in the output, not in the object, otherwise the commas would land
        // wrongly after sorting.
        for (std::size_t i = 0; i < order.size(); ++i) writeMember(members[order[i]], i == 0, out, options, depth);
    } else {
        for (std::size_t i = 0; i < members.size(); ++i) writeMember(members[i], i == 0, out, options, depth);
    }
}

void writeObject(const JsonValue::Object& members, std::string& out, const WriteOptions& options, int depth) {
    out.push_back('{');
    writeMembers(members, out, options, depth);
    if (options.pretty && !members.empty()) newline(out, depth);
    out.push_back('}');
}

// Each optional or pointer is dereferenced unchecked because the case has just established the
// kind. That relies on Kind listing its names in the order of the variant's alternatives.
void writeValue(const JsonValue& value, std::string& out, const WriteOptions& options, int depth) {
    switch (value.kind()) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += *value.as_bool() ? "true" : "false"; break;
    case JsonValue::Kind::Number: write_number(*value.as_number(), out); break;
    case JsonValue::Kind::Str: write_escaped_string(*value.as_str(), out, options.escapeSlashes); break;
    case JsonValue::Kind::Array: writeArray(*value.as_array(), out, options, depth); break;
    case JsonValue::Kind::Object: writeObject(*value.as_object(), out, options, depth); break;
    }
}

}  // namespace

void write_number(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The longest positional form of a double is the smallest subnormal: "0." and 324 more digits.
    char buffer[400];
    std::to_chars_result result{};
    // Whole values take the integer route, so 5.0 is written as 5, and negative zero loses its
    // sign and becomes 0. The rest, such as 0.1 or 1e300, is written in fixed form without an
    // exponent.
    if (value == std::trunc(value) && std::fabs(value) <= kTwoTo53) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    }
    out.append(buffer, result.ptr);
}

namespace {

// What the writer does with each byte of a string: copy it as part of a run, or stop the run for it.
enum class ByteRule : unsigned char { copy, escape, slash, multiByte };

// Built at compile time. Value initialization fills the table with the zero enumerator, so copy
// must stay first in ByteRule for unlisted bytes to be copied.
constexpr std::array<ByteRule, 256> kByteRules = [] {
    std::array<ByteRule, 256> rules{};
    for (unsigned byte = 0; byte < 0x20; ++byte) rules[byte] = ByteRule::escape;
    rules['"'] = ByteRule::escape;
    rules['\\'] = ByteRule::escape;
    rules['/'] = ByteRule::slash;
    for (unsigned byte = 0x80; byte < 0x100; ++byte) rules[byte] = ByteRule::multiByte;
    return rules;
}();

void appendEscape(unsigned char byte, std::string& out) {
    switch (byte) {
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    default: appendHexEscape(byte, out);
    }
}

}  // namespace

// Bytes that need nothing are copied in runs; a run ends only where a byte needs an escape or an invalid or
// byte-order-mark sequence needs replacing.
void write_escaped_string(std::string_view text, std::string& out, bool escapeSlashes) {
    out.push_back('"');
    // The bytes from runStart up to offset are accepted but not yet written. For a"b the quote at
    // offset 1 flushes a, its escape follows, runStart becomes 2, and b is written after the loop.
    std::size_t runStart = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[offset]);
        // Inside this switch, continue moves on to the next loop round and leaves the run open, or
        // has already restarted it. A break reaches the shared step below, which skips the one
        // escaped byte and starts a new run.
        switch (kByteRules[byte]) {
        case ByteRule::copy: ++offset; continue;
        case ByteRule::slash:
            if (!escapeSlashes) {
                ++offset;
                continue;
            }
            out.append(text.data() + runStart, offset - runStart);
            out += "\\/";
            break;
        case ByteRule::escape:
            out.append(text.data() + runStart, offset - runStart);
            appendEscape(byte, out);
            break;
        case ByteRule::multiByte: {
            // The whole sequence is stepped over at once, even an invalid one, so the loop's
            // progress depends on the decoder reporting a nonzero length.
            const text::DecodedChar decoded = text::decodeUtf8At(text, offset);
            if (decoded.valid && decoded.codepoint != 0xFEFF) {
                offset += decoded.length;
                continue;
            }
            out.append(text.data() + runStart, offset - runStart);
            if (!decoded.valid) {
                text::appendUtf8(out, text::kReplacementCharacter);
            } else {
                // A byte-order mark is invisible in an editor and would be mistaken for one by a reader.
                appendHexEscape(0xFEFF, out);
            }
            offset += decoded.length;
            runStart = offset;
            continue;
        }
        }
        ++offset;
        runStart = offset;
    }
    // Flushes the last run, which is the entire text when nothing needed replacing.
    out.append(text.data() + runStart, text.size() - runStart);
    out.push_back('"');
}

std::string escape_json(std::string_view text) {
    std::string out;
    // Room for the text and its two quotes; escapes can still make the string grow.
    out.reserve(text.size() + 2);
    write_escaped_string(text, out);
    return out;
}

void write_nested(const JsonValue& value, std::string& out, const WriteOptions& options, int depth) {
    writeValue(value, out, options, depth);
}

// For an object holding a = 1 and the key b, compact output gives the opening {"a":1,"b": and the
// closing }. The key is not compared with the existing members, so a name already present would
// appear twice.
DocumentAround write_object_around(const JsonValue& object, std::string_view key, const WriteOptions& options) {
    const JsonValue::Object* members = object.as_object();
    if (members == nullptr) return {};
    DocumentAround document;
    document.opening.push_back('{');
    writeMembers(*members, document.opening, options, 0);
    // The key counts as first when the object has no members, which suppresses the comma after the
    // brace.
    writeKey(key, members->empty(), document.opening, options, 0);
    if (options.pretty) newline(document.closing, 0);
    document.closing.push_back('}');
    return document;
}

void JsonValue::write_to(std::string& out) const { writeValue(*this, out, WriteOptions{}, 0); }

void JsonValue::write_to(std::string& out, const WriteOptions& options) const { writeValue(*this, out, options, 0); }

std::string JsonValue::to_json_string() const {
    std::string out;
    write_to(out);
    return out;
}

std::string JsonValue::to_json_string(const WriteOptions& options) const {
    std::string out;
    write_to(out, options);
    return out;
}

}  // namespace tolvane::json
