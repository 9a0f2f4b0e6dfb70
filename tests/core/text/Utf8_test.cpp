/*
 * Checks UTF-8 validation, repair, encoding and prefix cutting against byte strings written out by
 * hand. A table of cases drives one parameterized test, which runs the strict check and the repair
 * on the same bytes, so a verdict and its repaired text cannot drift apart. Two plain tests then
 * cover appending code points and taking a prefix counted in code points.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/text/Utf8.h"

namespace tolvane::text {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string repaired;

    // GoogleTest finds this overload by argument-dependent lookup, so a failure shows the case
    // name instead of a dump of the struct.
    friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Validation : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validation, IsStrictAndRepairsEachBrokenPieceOnce) {
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
    EXPECT_EQ(toValidUtf8(GetParam().bytes), GetParam().repaired);
}

// U+FFFD in UTF-8, the replacement expected once per broken piece. E2 82 at the end is the start
// of a possible sequence and gives one; E0 80 AF gives three, since 80 may not follow E0 and each
// byte then stands alone.
const std::string kFFFD = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Validation,
                         ::testing::Values(Utf8Case{"Ascii", "plain", true, "plain"}, Utf8Case{"Empty", "", true, ""},
                                           Utf8Case{"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true,
                                                    "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                                           Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
                                           Utf8Case{"OverlongSlash", "\xC0\xAF", false, kFFFD + kFFFD},
                                           Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false, kFFFD + kFFFD + kFFFD},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false, kFFFD + kFFFD + kFFFD},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false,
                                                    kFFFD + kFFFD + kFFFD + kFFFD},
                                           Utf8Case{"TruncatedAtEnd", "a\xE2\x82", false, "a" + kFFFD},
                                           Utf8Case{"TruncatedBeforeAscii", "\xE2\x82z", false, kFFFD + "z"},
                                           Utf8Case{"StrayContinuation", "\x80x", false, kFFFD + "x"},
                                           Utf8Case{"InvalidLead", "\xFF\xFE", false, kFFFD + kFFFD}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, AppendEncodesEveryLength) {
    std::string out;
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) appendUtf8(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_TRUE(isValidUtf8(out));
}

TEST(Utf8, LeadingCodePointsNeverSplitASequence) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {0, ""}, {1, "A"}, {2, "A\xC3\xA9"}, {3, "A\xC3\xA9\xE2\x82\xAC"}, {4, text}, {9, text}};
    for (const auto& [count, expected] : cases) EXPECT_EQ(leadingCodePoints(text, count), expected) << count;
    // The cut keeps the damaged bytes as they are: E2 82 is the first item, `z` the second, and
    // the stray 80 is left out.
    EXPECT_EQ(leadingCodePoints("\xE2\x82z\x80", 2), "\xE2\x82z") << "a broken piece counts as one";
}

}  // namespace
}  // namespace tolvane::text
