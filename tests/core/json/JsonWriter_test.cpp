/*
 * Compares the writer's output byte for byte with expected texts. Tables fix how single numbers
 * and strings are written; single tests cover containers, the options for sorting, slashes and
 * indentation, and objects with a repeated key. The last part checks a document made in pieces:
 * write_object_around gives the text before and after one member, write_nested the member's value,
 * and the three joined must equal what the writer makes of the whole object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"

namespace tolvane::json {
namespace {

struct WrittenNumber {
    const char* name;
    double value;
    const char* written;

    friend void PrintTo(const WrittenNumber& c, std::ostream* os) { *os << c.name; }
};

class JsonNumberWriting : public ::testing::TestWithParam<WrittenNumber> {};

TEST_P(JsonNumberWriting, WritesTheShortestPositionalForm) {
    EXPECT_EQ(JsonValue(GetParam().value).to_json_string(), GetParam().written);
}

// Digits are written out in full without an exponent, so 1e20 has 21 digits and 1e-7 is 0.0000001.
// Only as many digits appear as are needed to read the same double back: 16 for one third. The
// sign of -0.0 is lost, and NaN and the infinities become null because JSON has no notation for
// them.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonNumberWriting,
    ::testing::Values(WrittenNumber{"Zero", 0.0, "0"}, WrittenNumber{"NegativeZero", -0.0, "0"},
                      WrittenNumber{"Three", 3.0, "3"}, WrittenNumber{"MinusSeventeen", -17.0, "-17"},
                      WrittenNumber{"Half", 0.5, "0.5"}, WrittenNumber{"TwoAndAHalf", 2.5, "2.5"},
                      WrittenNumber{"SixteenPointSeven", 16.7, "16.7"},
                      WrittenNumber{"TenToTheMinusSeven", 1e-7, "0.0000001"},
                      WrittenNumber{"TwoTo53", 9007199254740992.0, "9007199254740992"},
                      WrittenNumber{"MinusTwoTo53", -9007199254740992.0, "-9007199254740992"},
                      WrittenNumber{"TwoTo53PlusTwo", 9007199254740994.0, "9007199254740994"},
                      WrittenNumber{"TenToTheTwenty", 1e20, "100000000000000000000"},
                      WrittenNumber{"NegativeFraction", -0.25, "-0.25"},
                      WrittenNumber{"OneThird", 1.0 / 3.0, "0.3333333333333333"},
                      WrittenNumber{"NaN", std::numeric_limits<double>::quiet_NaN(), "null"},
                      WrittenNumber{"PlusInfinity", std::numeric_limits<double>::infinity(), "null"},
                      WrittenNumber{"MinusInfinity", -std::numeric_limits<double>::infinity(), "null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, WritesContainersCompactlyInInsertionOrder) {
    JsonValue object = JsonValue::object();
    object.add("b", 1).add("a", 2).add("b", 3);
    const std::string written = object.to_json_string();
    EXPECT_EQ(written, R"({"b":1,"a":2,"b":3})");
    EXPECT_EQ(written.size(), 19u);

    JsonValue nested = JsonValue::array();
    nested.push(JsonValue::array()).push(JsonValue::object()).push(nullptr).push(true).push(false).push("x");
    EXPECT_EQ(nested.to_json_string(), R"([[],{},null,true,false,"x"])");
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;

    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

class JsonStringEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscaping, EscapesOnlyWhatJsonNeeds) { EXPECT_EQ(escape_json(GetParam().text), GetParam().written); }

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonStringEscaping,
    ::testing::Values(EscapeCase{"NamedControls", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                      EscapeCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                      EscapeCase{"OtherControlsLowerHex", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
                      EscapeCase{"NulByte", std::string("a\0b", 3), R"("a\u0000b")"},
                      EscapeCase{"ByteOrderMark", "\xEF\xBB\xBFx", R"("\ufeffx")"},
                      EscapeCase{"SlashAndDeleteAsTheyAre", "/\x7F", "\"/\x7F\""},
                      EscapeCase{"NonAsciiAsUtf8", "\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
                      EscapeCase{"InvalidUtf8BecomesReplacement",
                                 "a\xFF"
                                 "b\xE2\x82",
                                 "\"a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, OptionsForTheApplicationsFiles) {
    JsonValue inner = JsonValue::object();
    // Added as z, then a, and in the root as list, empty, inner, so neither level is in key order
    // and sorting must show in both.
    inner.add("z", 1).add("a", "x/y");
    JsonValue root = JsonValue::object();
    root.add("list", JsonValue(JsonValue::Array{1, 2})).add("empty", JsonValue::array()).add("inner", inner);

    // Sorting reaches into nested objects but leaves the elements of an array in their places.
    // Designated initialisers must follow the order in which the fields are declared, so sortKeys
    // has to come before escapeSlashes and after pretty.
    EXPECT_EQ(root.to_json_string(WriteOptions{.sortKeys = true}),
              R"({"empty":[],"inner":{"a":"x/y","z":1},"list":[1,2]})");
    EXPECT_EQ(root.to_json_string(WriteOptions{.escapeSlashes = true}),
              R"({"list":[1,2],"empty":[],"inner":{"z":1,"a":"x\/y"}})");
    // Each level is indented by two spaces, and an empty array stays on one line even here.
    EXPECT_EQ(root.to_json_string(WriteOptions{.pretty = true, .sortKeys = true}),
              "{\n"
              "  \"empty\": [],\n"
              "  \"inner\": {\n"
              "    \"a\": \"x/y\",\n"
              "    \"z\": 1\n"
              "  },\n"
              "  \"list\": [\n"
              "    1,\n"
              "    2\n"
              "  ]\n"
              "}");
}

TEST(JsonWriter, SortingKeepsDuplicateKeysInTheirOrder) {
    JsonValue object = JsonValue::object();
    // The first b must still come before the second after sorting, or a reader that takes the
    // first match would get 3 instead of 1.
    object.add("b", 1).add("a", 2).add("b", 3);
    EXPECT_EQ(object.to_json_string(WriteOptions{.sortKeys = true}), R"({"a":2,"b":1,"b":3})");
}

// A member written apart and placed into the document reads exactly as if the writer had written it there.
TEST(JsonWriter, ADocumentAroundAWrittenMemberReadsAsTheWholeDocument) {
    JsonValue games = JsonValue::array();
    JsonValue game = JsonValue::object();
    // The value has a slash, an empty object and arrays at several depths, so that escaping,
    // indentation and the short form of empty containers all have to agree between the two ways of
    // writing.
    game.add("appid", 570).add("tags", JsonValue(JsonValue::Array{"a/b", JsonValue::object()}));
    games.push(game).push(JsonValue::array());
    JsonValue nested = JsonValue::object();
    nested.add("locked", false);
    JsonValue own = JsonValue::object();
    own.add("zone", "Tolvane").add("pairing", nested);
    struct Case {
        const char* name;
        JsonValue own;
        WriteOptions options;
    };
    // Rows with no members of their own matter because the opening then must not end in a comma,
    // as it does after zone and pairing.
    const std::vector<Case> cases{
        {"pretty", own, WriteOptions{.pretty = true}},
        {"compact", own, WriteOptions{}},
        {"escaped slashes, sorted", own, WriteOptions{.sortKeys = true, .escapeSlashes = true}},
        {"no members of its own, pretty", JsonValue::object(), WriteOptions{.pretty = true}},
        {"no members of its own, compact", JsonValue::object(), WriteOptions{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value;
        // The value stands one level inside the document, hence depth 1; with another depth the
        // pretty lines would be indented differently from those of the whole document.
        write_nested(games, value, c.options, 1);
        // The key sorts after the others, so the writer would place it last too when sorting.
        const DocumentAround around = write_object_around(c.own, "~games/all", c.options);
        JsonValue whole = c.own;
        whole.add("~games/all", games);
        // The pieces are joined with nothing between them, so the key, the colon, the comma and
        // the line breaks must all come from opening and closing. The key has a slash itself and
        // must follow escapeSlashes too.
        EXPECT_EQ(around.opening + value + around.closing, whole.to_json_string(c.options));
    }
}

TEST(JsonWriter, ADocumentAroundAMemberNeedsAnObject) {
    // An array has no place for a named member, so both texts come back empty instead of half a
    // document.
    const DocumentAround around = write_object_around(JsonValue::array(), "games", WriteOptions{});
    EXPECT_EQ(around.opening, "");
    EXPECT_EQ(around.closing, "");
}

}  // namespace
}  // namespace tolvane::json
