#include "core/json/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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
            fail("unexpected byte '" + byteAsCharacter(static_cast<unsigned char>(c)) + "' at " +
                 offsetText(offset_));
        }
    }

    JsonValue parse_literal(std::string_view word, JsonValue value) {
        if (input_.substr(offset_, word.size()) != word) fail("invalid literal at " + offsetText(offset_));
        offset_ += word.size();
        return value;
    }

    JsonValue parseArray(int depth) {
        ++offset_;
        JsonValue::Array elements;
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++offset_;
            return JsonValue(std::move(elements));
        }
        while (true) {
            elements.push_back(parse_value(depth + 1));
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != ']')) fail("expected ',' or ']' at " + offsetText(offset_));
            if (input_[offset_++] == ']') return JsonValue(std::move(elements));
        }
    }

    JsonValue parseObject(int depth) {
        ++offset_;
        JsonValue::Object members;
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++offset_;
            return JsonValue(std::move(members));
        }
        while (true) {
            skipWhitespace();
            std::string key = parse_string();
            skipWhitespace();
            if (atEnd() || peek() != ':') fail("expected ':' at " + offsetText(offset_));
            ++offset_;
            JsonValue value = parse_value(depth + 1);
            members.push_back(JsonMember{std::move(key), std::move(value)});
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != '}')) fail("expected ',' or '}' at " + offsetText(offset_));
            if (input_[offset_++] == '}') return JsonValue(std::move(members));
        }
    }

    JsonValue parseNumber() {
        const std::size_t start = offset_;
        if (peek() == '-') ++offset_;
        const auto skipDigits = [&] {
            while (!atEnd() && isDigit(peek())) ++offset_;
        };
        skipDigits();
        if (!atEnd() && peek() == '.') {
            ++offset_;
            skipDigits();
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++offset_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++offset_;
            skipDigits();
        }
        const std::string_view text = input_.substr(start, offset_ - start);
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
            const bool negative = text.front() == '-';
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

    std::string parse_string() {
        if (atEnd() || peek() != '"') fail("expected '\"'");
        ++offset_;
        std::string out;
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
