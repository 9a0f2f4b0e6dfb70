/*
 * Looks up each text of one table in two lists without regard to ASCII case and compares both
 * answers with the row's two flags; a failure prints the text that gave the wrong one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "core/text/AsciiCase.h"

namespace tolvane::text {
namespace {

TEST(AsciiCase, OneOfALowerCaseSetIgnoringCase) {
    // The list and the table below hold only views into these two strings, so both must stay named
    // and outlive them.
    const std::string longName(40, 'A');
    const std::string longLower(40, 'a');
    // The empty string is an entry here and not in the second list, so the empty text is found
    // only here.
    constexpr std::array<std::string_view, 4> kEmptyAndShort = {"", "nes", "default.xbe", "\xC3\xa9t\xC3\xa9"};
    const std::array<std::string_view, 2> withLong = {"nes", longLower};
    const struct {
        std::string_view text;
        bool inShortSet;
        bool inLongSet;
    } cases[] = {
        {"NES", true, true},
        {"nes", true, true},
        {"NeS", true, true},
        {"nes ", false, false},
        {"ne", false, false},
        {"Default.XBE", true, false},
        {"", true, false},
        // Only A-Z fold: the UTF-8 sequences of an accented letter stay as they are.
        {"\xC3\xa9T\xC3\xa9", true, false},
        {"\xC3\x89t\xC3\x89", false, false},
        // Longer than what is folded on the stack.
        {longName, false, true},
        {longLower, false, true},
        {std::string_view(longName).substr(1), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOneOfIgnoringAsciiCase(c.text, kEmptyAndShort), c.inShortSet) << c.text;
        EXPECT_EQ(isOneOfIgnoringAsciiCase(c.text, withLong), c.inLongSet) << c.text;
    }
}

}  // namespace
}  // namespace tolvane::text
