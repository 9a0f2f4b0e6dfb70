/*
 * Feeds JSON texts to parse_json and compares either the exact error message or the value that was
 * read. Tables cover refused input, numbers and strings, each run by a parameterised test that
 * needs only a new row for a new case. Single tests cover the nesting limit, repeated keys,
 * whitespace and a document that goes through the writer and back. The reader is looser than the
 * JSON grammar in places, such as leading zeros in numbers, and the rows fix that behaviour too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/json/JsonReader.h"

namespace tolvane::json {
namespace {

struct ErrorCase {
    const char* name;
    std::string input;
    // An offset in a message counts bytes from 0. In [1 2] the blank is skipped first, so the
    // complaint names the 2 at offset 3; when the input ends too early, as in [1, the offset is
    // the length, 2.
    std::string error;

    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class JsonReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReaderErrors, RefusesWithTheExactMessage) {
    const ParseResult result = parse_json(GetParam().input);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, GetParam().error);
}

// A broken literal is reported where it starts, so [nul] names offset 1, but nullx reads null
// first and complains about the tail at 4. The stray byte E9 is shown as its Latin-1 character in
// UTF-8, which keeps the message itself valid UTF-8. HexCutsThroughCharacter has 1, 2, 3 and then
// the first byte of a two-byte character as its four hex places, and gets a message of its own,
// shorter than the one for wrong digits.
INSTANTIATE_TEST_SUITE_P(
    Errors, JsonReaderErrors,
    ::testing::Values(
        ErrorCase{"Empty", "", "unexpected end of JSON"}, ErrorCase{"Spaces", "   ", "unexpected end of JSON"},
        ErrorCase{"LoneBrace", "{", "expected '\"'"}, ErrorCase{"LoneBracket", "[", "unexpected end of JSON"},
        ErrorCase{"MissingComma", "[1 2]", "expected ',' or ']' at 3"},
        ErrorCase{"UnclosedArray", "[1", "expected ',' or ']' at 2"},
        ErrorCase{"MissingColon", R"({"a" 1})", "expected ':' at 5"},
        ErrorCase{"MissingMemberComma", R"({"a":1 "b":2})", "expected ',' or '}' at 7"},
        ErrorCase{"TrailingArrayComma", "[1,]", "unexpected byte ']' at 3"},
        ErrorCase{"TrailingObjectComma", R"({"a":1,})", "expected '\"'"},
        ErrorCase{"UnquotedKey", "{a:1}", "expected '\"'"}, ErrorCase{"BrokenLiteral", "tru", "invalid literal at 0"},
        ErrorCase{"BrokenNestedLiteral", "[nul]", "invalid literal at 1"},
        ErrorCase{"LoneX", "x", "unexpected byte 'x' at 0"},
        ErrorCase{"HighByteShownAsLatin1", "\xE9", "unexpected byte '\xC3\xA9' at 0"},
        ErrorCase{"TwoValues", "1 2", "trailing bytes at offset 2"},
        ErrorCase{"LiteralWithTail", "nullx", "trailing bytes at offset 4"},
        ErrorCase{"LoneMinus", "-", "invalid number '-'"}, ErrorCase{"MinusPoint", "-.", "invalid number '-.'"},
        ErrorCase{"BareExponent", "1e", "invalid number '1e'"},
        ErrorCase{"SignedBareExponent", "1e+", "invalid number '1e+'"},
        ErrorCase{"UnterminatedString", R"("abc)", "unterminated JSON string"},
        ErrorCase{"UnterminatedEscape", "\"\\", "unterminated escape"},
        ErrorCase{"InvalidEscape", R"("\q")", "invalid escape \\q"},
        ErrorCase{"NonHexDigits", R"("\u12zz")", "invalid hex digits"},
        ErrorCase{"MinusInHex", R"("\u-041")", "invalid hex digits"},
        ErrorCase{"TruncatedUnicodeEscape", R"("\u1)", "truncated \\u escape"},
        ErrorCase{"HexCutsThroughCharacter", "\"\\u123\xC3\xA9\"", "invalid hex"},
        ErrorCase{"BrokenSecondSurrogate", R"("\ud83d\uzzzz")", "invalid hex digits"},
        ErrorCase{"InvalidUtf8InString", "\"a\xFF\"", "invalid utf-8 in JSON string"},
        ErrorCase{"OverlongInString", "\"\xC0\xAF\"", "invalid utf-8 in JSON string"},
        ErrorCase{"SurrogateBytesInString", "\"\xED\xA0\x80\"", "invalid utf-8 in JSON string"}),
    [](const auto& info) { return std::string(info.param.name); });

// Wraps core in depth pairs of brackets: depth 2 around 1 gives [[1]], and an empty core leaves
// the innermost array empty.
std::string nestedArrays(int depth, const std::string& core) {
    return std::string(static_cast<std::size_t>(depth), '[') + core + std::string(static_cast<std::size_t>(depth), ']');
}

// A value may have at most 64 containers around it. Of 65 nested arrays the innermost has 64
// around it and passes; with 66 it has 65 and fails. A number inside counts as a value as well, so
// it passes in 64 brackets and fails in 65.
TEST(JsonReader, NestingLimitCountsContainersAroundTheValue) {
    EXPECT_TRUE(parse_json(nestedArrays(65, "")).ok());
    EXPECT_EQ(parse_json(nestedArrays(66, "")).error, "JSON nesting depth exceeded");
    EXPECT_TRUE(parse_json(nestedArrays(64, "1")).ok());
    EXPECT_EQ(parse_json(nestedArrays(65, "1")).error, "JSON nesting depth exceeded");
    // Far deeper input is refused by the limit, not by exhausting the stack.
    EXPECT_EQ(parse_json(nestedArrays(100000, "")).error, "JSON nesting depth exceeded");
}

struct NumberCase {
    const char* name;
    const char* input;
    double value;

    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class JsonNumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberReading, ReadsTheCorrectlyRoundedDouble) {
    const ParseResult result = parse_json(GetParam().input);
    ASSERT_TRUE(result.ok()) << result.error;
    const double value = *result.value->as_number();
    EXPECT_EQ(value, GetParam().value);
    // 0.0 and -0.0 compare equal, so the line above can't tell them apart; the sign needs its own
    // check.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
}

// Forms outside the JSON grammar are accepted: 007, 1. and -.5. Too large a number becomes an
// infinity and too small a one a zero, both with the sign kept, and neither is an error.
// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one,
// 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonNumberReading,
    ::testing::Values(NumberCase{"Exponent", "1e5", 100000.0}, NumberCase{"LeadingZeros", "007", 7.0},
                      NumberCase{"LeadingZero", "01", 1.0}, NumberCase{"TrailingPoint", "1.", 1.0},
                      NumberCase{"NoIntegerDigits", "-.5", -0.5}, NumberCase{"PointThenExponent", "1.e2", 100.0},
                      NumberCase{"UpperExponent", "2E-3", 0.002}, NumberCase{"NegativeZero", "-0", -0.0},
                      NumberCase{"Overflow", "1e400", HUGE_VAL}, NumberCase{"NegativeOverflow", "-1e400", -HUGE_VAL},
                      NumberCase{"ManyDigitsOverflow", "123456789e400", HUGE_VAL},
                      NumberCase{"Underflow", "1e-400", 0.0}, NumberCase{"NegativeUnderflow", "-0.0001e-400", -0.0},
                      NumberCase{"Rounding", "0.1", 0.1},
                      NumberCase{"TwoTo53PlusOneRoundsToEven", "9007199254740993", 9007199254740992.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, NumberScanStopsAtTheFirstByteThatDoesNotFit) {
    EXPECT_EQ(parse_json("[1x]").error, "expected ',' or ']' at 2");
    // The number ends before the second point, so 1.5 is a complete value and the rest counts as
    // trailing bytes.
    EXPECT_EQ(parse_json("1.5.2").error, "trailing bytes at offset 3");
}

struct StringCase {
    const char* name;
    std::string input;
    std::string text;

    friend void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
};

class JsonStringReading : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStringReading, DecodesEscapesAndSurrogates) {
    const ParseResult result = parse_json(GetParam().input);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(*result.value->as_str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Strings, JsonStringReading,
                         ::testing::Values(StringCase{"SurrogatePair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
                                           StringCase{"LoneLowSurrogate", R"("\ude00")", ""},
                                           StringCase{"HighSurrogateThenText", R"("\ud83dx")", "x"},
                                           StringCase{"HighSurrogateThenOtherEscape", R"("\ud83d\u0041")", ""},
                                           StringCase{"PlusSignedHex", R"("\u+041")", "A"},
                                           StringCase{"UpperCaseHex", R"("\u00E9")", "\xC3\xA9"},
                                           StringCase{"SimpleEscapes", R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
                                           StringCase{"RawControlCharacters", "\"a\tb\x01\"", "a\tb\x01"},
                                           StringCase{"Utf8Passthrough", "\"\xE6\x97\xA5\xF0\x9F\x8E\xAE\"",
                                                      "\xE6\x97\xA5\xF0\x9F\x8E\xAE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, KeepsDuplicateMembersInOrderAndFindsTheFirst) {
    const ParseResult result = parse_json(R"( {"b":1,"a":2,"b":3} )");
    ASSERT_TRUE(result.ok());
    // The members are a list, not a map, so both b entries survive; get stops at the first and
    // gives 1, and writing gives all three back.
    const JsonValue::Object& members = *result.value->as_object();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].key, "b");
    EXPECT_EQ(members[1].key, "a");
    EXPECT_EQ(members[2].key, "b");
    EXPECT_EQ(*result.value->get("b")->as_u32(), 1u);
    EXPECT_EQ(result.value->to_json_string(), R"({"b":1,"a":2,"b":3})");
}

TEST(JsonReader, AcceptsTheFourWhitespaceBytesOnly) {
    EXPECT_TRUE(parse_json(" \t\r\n[ 1 , {\n\"a\" :\ttrue } ]\r\n").ok());
    // C's isspace counts a form feed as blank, but JSON does not, so it must be refused.
    EXPECT_EQ(parse_json("\f1").error, "unexpected byte '\f' at 0");
}

TEST(JsonReader, ReadsWhatTheWriterWrote) {
    JsonValue document = JsonValue::object();
    // Holds what is easy to lose on the way: quotes, a control byte, a fraction with no exact
    // double, a number past 2^53 and an empty nested object. NaN or an infinity could not take
    // part, as the writer turns them into null.
    document.add("name", "Caf\xC3\xA9 \"quoted\"\n\x01")
        .add("values", JsonValue(JsonValue::Array{0.1, -3, 1e20, true}));
    document.add("nothing", nullptr).add("nested", JsonValue(JsonValue::Array{JsonValue::object()}));
    const ParseResult result = parse_json(document.to_json_string());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(*result.value, document);
}

}  // namespace
}  // namespace tolvane::json
