/*
 * Checks the text layer below the Steam file readers: splitting a text into lines, taking the
 * quoted tokens out of a line, and turning decimal text into bounded integers. The functions are
 * called directly on literals, and no state is shared between the tests. Malformed input is part
 * of what is pinned down: unclosed tokens are kept, while numbers that are malformed or out of
 * range give nullopt.
 */
#include <gtest/gtest.h>

#include "core/steam/TextVdf.h"

namespace tolvane::steam {
namespace {

using Tokens = std::vector<std::string>;

struct TokenCase {
    std::string name;
    std::string line;
    Tokens tokens;
};

TEST(QuotedTokens, EscapesAndUnclosedTokens) {
    // Only an escaped backslash and an escaped quote are resolved. The C++ literal "\"a\\nb\"" is
    // a quoted a, backslash, n, b, and its token keeps the backslash.
    const std::vector<TokenCase> cases{
        {"path with escaped backslashes", "\"path\"\t\t\"D:\\\\SteamLibrary\"", {"path", "D:\\SteamLibrary"}},
        {"escaped quote", "\"a\\\"b\"", {"a\"b"}},
        {"other backslash stays", "\"x\\y\"", {"x\\y"}},
        {"backslash-n is not translated", "\"a\\nb\"", {"a\\nb"}},
        {"unclosed token is kept", "\"key\" \"open value", {"key", "open value"}},
        {"quote as last character gives an empty token", "\"key\" \"", {"key", ""}},
        {"trailing lone backslash", "\"a\\", {"a\\"}},
        {"text outside quotes is ignored", "key \"v\" // \"c\" [$WIN32]", {"v", "c"}},
        {"no quotes", "{", {}},
        {"braces with tokens", "{ \"a\" \"b\" }", {"a", "b"}},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(quotedTokens(c.line), c.tokens) << c.name;
}

TEST(VdfLines, TheTwoLineConventions) {
    // The literal is split after \xA8 and \xA0 because a hex escape takes in every hex digit that
    // follows, and d and e are hex digits.
    const std::string text =
        "a\r\nb\rc\n\n\xE2\x80\xA8"
        "d\v\xC2\xA0"
        "e\xC2\xA0\n";
    // Only \n ends a line here. The \r before it is dropped, the \r inside "b\rc" stays, the empty
    // line counts, and the final \n adds no further line.
    EXPECT_EQ(vdfLines(text, LineBreaks::LineFeed), (std::vector<std::string_view>{"a", "b\rc", "",
                                                                                   "\xE2\x80\xA8"
                                                                                   "d\v\xC2\xA0"
                                                                                   "e\xC2\xA0"}));
    // Here a lone \r and U+2028 also end a line, empty lines vanish, and the no-break spaces
    // around "e" are gone.
    EXPECT_EQ(vdfLines(text, LineBreaks::EveryLineEnd), (std::vector<std::string_view>{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(vdfLines("", LineBreaks::LineFeed).empty());
    EXPECT_EQ(vdfLines("x\n", LineBreaks::LineFeed).size(), 1u);
    // Repeated marks are all removed, not just the first.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBFz"), "z");
}

TEST(Decimals, UnsignedAndSignedRanges) {
    EXPECT_EQ(parseUnsignedDecimal("+42", 100), 42u);
    // The limit is inclusive: 4294967295 passes and the next value gives nullopt.
    EXPECT_EQ(parseUnsignedDecimal("4294967295", 4294967295u), 4294967295u);
    EXPECT_EQ(parseUnsignedDecimal("4294967296", 4294967295u), std::nullopt);
    EXPECT_EQ(parseUnsignedDecimal("-5", 100), std::nullopt);
    EXPECT_EQ(parseUnsignedDecimal("1 2", 100), std::nullopt);
    EXPECT_EQ(parseUnsignedDecimal("", 100), std::nullopt);
    EXPECT_EQ(parseSignedDecimal("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseSignedDecimal("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseSignedDecimal("-"), std::nullopt);
    EXPECT_EQ(parseSignedDecimal("+7"), 7);
}

}  // namespace
}  // namespace tolvane::steam
