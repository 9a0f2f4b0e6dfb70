#include "core/json/JsonReader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/text/Utf8.h"

namespace tolvane::json {
namespace {

// Carries the first error out of the recursive descent; never leaves this file.
struct ParseError {
    std::string message;
};

std::string offsetText(std::size_t offset) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, offset);
    return std::string(buffer, result.ptr);
}

// A byte shown as the character with the same code, as Latin-1 would show it.
std::string byteAsCharacter(unsigned char byte) {
    std::string out;
    text::appendUtf8(out, byte);
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The exact powers of ten a double holds: 10^0 .. 10^22.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits a plain decimal may have for its value to be computed exactly from an integer and a power of ten: any
// integer below 10^15 is a double without rounding.
constexpr std::size_t kExactDigits = 15;

// Bytes in `word` (read little-endian) equal to `byte`, as a mask with the high bit of each such byte set;
// above the first match the mask may mark others too.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & (ones * 0x80);
}

// The magnitude a refused-as-out-of-range number was heading for: at least 1 overflows to an infinity,
// below 1 underflows to zero. Decided from the position of the first significant digit and the exponent.
bool overflowsRatherThanUnderflows(std::string_view number) {
    std::size_t i = number.front() == '-' ? 1 : 0;
    std::int64_t leadingPower = 0;
    bool seenSignificant = false;
    bool inFraction = false;
    std::int64_t integerDigits = 0;
    std::int64_t fractionZeros = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            inFraction = true;
            continue;
        }
        if (!inFraction) {
            if (seenSignificant || c != '0') {
                seenSignificant = true;
                ++integerDigits;
            }
        } else if (!seenSignificant) {
            if (c == '0') {
                ++fractionZeros;
            } else {
                seenSignificant = true;
                leadingPower = -(fractionZeros + 1);
            }
        }
    }
    if (integerDigits > 0) leadingPower = integerDigits - 1;
    std::int64_t exponent = 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
        for (; i < number.size(); ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000'000);
        }
        if (negative) exponent = -exponent;
    }
    return leadingPower + exponent >= 0;
}

class Parser {
public:
    explicit Parser(std::string_view input) : input_(input) {}

    JsonValue parseDocument() {
        skipWhitespace();
        JsonValue value = parse_value(0);
        skipWhitespace();
        if (offset_ < input_.size()) fail("trailing bytes at offset " + offsetText(offset_));
        return value;
    }

private:
    [[noreturn]] static void fail(std::string message) { throw ParseError{std::move(message)}; }

    bool atEnd() const { return offset_ >= input_.size(); }
    char peek() const { return input_[offset_]; }

    void skipWhitespace() {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++offset_;
        }
    }

    JsonValue parse_value(int depth) {
        if (depth > kMaxNestingDepth) fail("JSON nesting depth exceeded");
        skipWhitespace();
        if (atEnd()) fail("unexpected end of JSON");
        const char c = peek();
        switch (c) {
        case '"': return JsonValue(parse_string());
        case '[': return parseArray(depth);
        case '{': return parseObject(depth);
        case 't': return parse_literal("true", JsonValue(true));
        case 'f': return parse_literal("false", JsonValue(false));
        case 'n': return parse_literal("null", JsonValue());
        default:
            if (c == '-' || isDigit(c)) return parseNumber();
            fail("unexpected byte '" + byteAsCharacter(static_cast<unsigned char>(c)) + "' at " + offsetText(offset_));
        }
    }

    JsonValue parse_literal(std::string_view word, JsonValue value) {
        if (input_.substr(offset_, word.size()) != word) fail("invalid literal at " + offsetText(offset_));
        offset_ += word.size();
        return value;
    }

    // The elements and members of the containers under way wait in one stack each and move into their
    // container once it is complete, so every container is allocated once at its final size.
    JsonValue parseArray(int depth) {
        ++offset_;
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++offset_;
            return JsonValue(JsonValue::Array{});
        }
        const std::size_t first = elements_.size();
        while (true) {
            JsonValue element = parse_value(depth + 1);
            elements_.push_back(std::move(element));
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != ']')) fail("expected ',' or ']' at " + offsetText(offset_));
            if (input_[offset_++] == ']') {
                const auto begin = elements_.begin() + static_cast<std::ptrdiff_t>(first);
                JsonValue::Array elements(std::make_move_iterator(begin), std::make_move_iterator(elements_.end()));
                elements_.erase(begin, elements_.end());
                return JsonValue(std::move(elements));
            }
        }
    }

    JsonValue parseObject(int depth) {
        ++offset_;
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++offset_;
            return JsonValue(JsonValue::Object{});
        }
        const std::size_t first = members_.size();
        while (true) {
            skipWhitespace();
            std::string key = parse_string();
            skipWhitespace();
            if (atEnd() || peek() != ':') fail("expected ':' at " + offsetText(offset_));
            ++offset_;
            JsonValue value = parse_value(depth + 1);
            members_.push_back(JsonMember{std::move(key), std::move(value)});
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != '}')) fail("expected ',' or '}' at " + offsetText(offset_));
            if (input_[offset_++] == '}') {
                const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(first);
                JsonValue::Object members(std::make_move_iterator(begin), std::make_move_iterator(members_.end()));
                members_.erase(begin, members_.end());
                return JsonValue(std::move(members));
            }
        }
    }

    JsonValue parseNumber() {
        const std::size_t start = offset_;
        const bool negative = peek() == '-';
        if (negative) ++offset_;
        // The digits are gathered as one integer on the way, for the exact reading below.
        std::uint64_t digits = 0;
        std::size_t digitCount = 0;
        const auto takeDigits = [&] {
            for (; !atEnd() && isDigit(peek()); ++offset_, ++digitCount) {
                if (digitCount < kExactDigits) digits = digits * 10 + static_cast<std::uint64_t>(peek() - '0');
            }
        };
        takeDigits();
        std::size_t fractionDigits = 0;
        if (!atEnd() && peek() == '.') {
            ++offset_;
            const std::size_t before = digitCount;
            takeDigits();
            fractionDigits = digitCount - before;
        }
        bool exponent = false;
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            exponent = true;
            ++offset_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++offset_;
            while (!atEnd() && isDigit(peek())) ++offset_;
        }
        // Up to 15 digits without an exponent: the integer and the power of ten are exact, so one division
        // rounds correctly and gives the double the general reader below would.
        if (!exponent && digitCount > 0 && digitCount <= kExactDigits) {
            const double value = static_cast<double>(digits) / kExactPowersOfTen[fractionDigits];
            return JsonValue(negative ? -value : value);
        }
        const std::string_view text = input_.substr(start, offset_ - start);
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
            if (overflowsRatherThanUnderflows(text)) {
                value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
            } else {
                value = negative ? -0.0 : 0.0;
            }
        } else if (error != std::errc{} || end != text.data() + text.size()) {
            fail("invalid number '" + std::string(text) + "'");
        }
        return JsonValue(value);
    }

    // The offset of the first byte at or after `offset` that a string cannot copy as it is: a quote, a
    // backslash or the lead of a multi-byte character (or the end of the input).
    std::size_t plainRunEnd(std::size_t offset) const {
        const char* data = input_.data();
        const std::size_t size = input_.size();
        if constexpr (std::endian::native == std::endian::little) {
            for (; size - offset >= 8; offset += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, data + offset, sizeof word);
                const std::uint64_t stops =
                    bytesEqualTo(word, '"') | bytesEqualTo(word, '\\') | (word & 0x8080808080808080u);
                if (stops != 0) return offset + static_cast<std::size_t>(std::countr_zero(stops) / 8);
            }
        }
        for (; offset < size; ++offset) {
            const char c = data[offset];
            if (c == '"' || c == '\\' || (static_cast<unsigned char>(c) & 0x80) != 0) break;
        }
        return offset;
    }

    std::string parse_string() {
        if (atEnd() || peek() != '"') fail("expected '\"'");
        ++offset_;
        const std::size_t start = offset_;
        offset_ = plainRunEnd(offset_);
        // Most strings are plain up to their closing quote and are copied in one piece.
        if (!atEnd() && peek() == '"') return std::string(input_.substr(start, offset_++ - start));
        std::string out(input_.substr(start, offset_ - start));
        while (true) {
            if (atEnd()) fail("unterminated JSON string");
            const char c = peek();
            if (c == '"') {
                ++offset_;
                return out;
            }
            if (c == '\\') {
                ++offset_;
                parseEscape(out);
                continue;
            }
            if ((static_cast<unsigned char>(c) & 0x80) == 0) {
                const std::size_t end = plainRunEnd(offset_);
                out.append(input_.substr(offset_, end - offset_));
                offset_ = end;
                continue;
            }
            const text::DecodedChar decoded = text::decodeUtf8At(input_, offset_);
            if (!decoded.valid) fail("invalid utf-8 in JSON string");
            out.append(input_.substr(offset_, decoded.length));
            offset_ += decoded.length;
        }
    }

    void parseEscape(std::string& out) {
        if (atEnd()) fail("unterminated escape");
        const char letter = input_[offset_++];
        switch (letter) {
        case '"': out.push_back('"'); return;
        case '/': out.push_back('/'); return;
        case '\\': out.push_back('\\'); return;
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case 'u': parseUnicodeEscape(out); return;
        default: fail("invalid escape \\" + byteAsCharacter(static_cast<unsigned char>(letter)));
        }
    }

    void parseUnicodeEscape(std::string& out) {
        const std::uint16_t unit = parse_hex4();
        if (unit >= 0xDC00 && unit <= 0xDFFF) return;  // a lone low surrogate is dropped
        if (unit < 0xD800 || unit > 0xDFFF) {
            text::appendUtf8(out, unit);
            return;
        }
        // A high surrogate: only a following low surrogate escape completes it; anything else drops it.
        if (input_.substr(offset_, 2) != "\\u") return;
        offset_ += 2;
        const std::uint16_t low = parse_hex4();
        if (low >= 0xDC00 && low <= 0xDFFF) {
            text::appendUtf8(out, 0x10000 + (char32_t(unit) - 0xD800) * 0x400 + (char32_t(low) - 0xDC00));
        }
    }

    std::uint16_t parse_hex4() {
        if (input_.size() - offset_ < 4) fail("truncated \\u escape");
        std::string_view digits = input_.substr(offset_, 4);
        if (!text::isValidUtf8(digits)) fail("invalid hex");
        offset_ += 4;
        // An explicit plus sign before the digits is accepted, as the standard unsigned parser does.
        if (digits.front() == '+') digits.remove_prefix(1);
        std::uint16_t unit = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) fail("invalid hex digits");
        return unit;
    }

    std::string_view input_;
    std::size_t offset_ = 0;
    std::vector<JsonValue> elements_;
    std::vector<JsonMember> members_;
};

}  // namespace

ParseResult parse_json(std::string_view text) {
    try {
        return ParseResult{Parser(text).parseDocument(), {}};
    } catch (ParseError& error) {
        return ParseResult{std::nullopt, std::move(error.message)};
    }
}

std::optional<JsonValue> try_parse_json(std::string_view text) { return parse_json(text).value; }

}  // namespace tolvane::json
