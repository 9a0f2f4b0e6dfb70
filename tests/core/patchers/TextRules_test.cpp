/*
 * Pins how settings text is split into lines and joined again, how a line is trimmed, and how a
 * resolution is read out of text. Several rules exist for the same job, so the tables run one
 * input through every rule and put the answers next to one another. A row where the answers differ
 * records a difference that callers may rely on, and making the rules agree would break it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/patchers/Resolution.h"
#include "core/patchers/TextLines.h"

namespace tolvane::patchers {
namespace {

TEST(TextLines, KeepsLineEndingAndOneByteOrderMark) {
    // The final newline leaves an empty last line, and that line is what lets join() give the
    // newline back.
    const EditableLines lf = EditableLines::split("a\nb\n", BomRule::FirstMarkOnly);
    EXPECT_EQ(lf.lines, (std::vector<std::string>{"a", "b", ""}));
    EXPECT_FALSE(lf.crlf);
    EXPECT_EQ(lf.join(), "a\nb\n");

    // One CRLF anywhere makes every break CRLF; a lone carriage return stays inside its line.
    const EditableLines mixed = EditableLines::split(
        "\xEF\xBB\xBF"
        "a\r\nb\nc\rd",
        BomRule::FirstMarkOnly);
    EXPECT_EQ(mixed.lines, (std::vector<std::string>{"a", "b", "c\rd"}));
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it, and the "a" would be one.
    EXPECT_EQ(mixed.join(),
              "\xEF\xBB\xBF"
              "a\r\nb\r\nc\rd");
}

TEST(TextLines, BomRulesSideBySide) {
    const std::string twoMarks = "\xEF\xBB\xBF\xEF\xBB\xBFx";
    // Under FirstMarkOnly the second mark stays as text of the first line. Under EveryLeadingMark
    // both are dropped and join() puts one back, so that text does not come back byte for byte.
    EXPECT_EQ(EditableLines::split(twoMarks, BomRule::FirstMarkOnly).lines.front(), "\xEF\xBB\xBFx");
    EXPECT_EQ(EditableLines::split(twoMarks, BomRule::EveryLeadingMark).lines.front(), "x");
    EXPECT_EQ(EditableLines::split(twoMarks, BomRule::EveryLeadingMark).join(), "\xEF\xBB\xBFx");
}

TEST(TextLines, TrimRulesSideBySide) {
    struct Case {
        std::string text;
        std::string spacesAndTabs;
        std::string whiteSpace;
    };
    const std::vector<Case> cases = {
        {" \tkey = 1\t ", "key = 1", "key = 1"},
        {"key\r", "key\r", "key"},                            // a lone carriage return
        {"\xC2\xA0key\xE3\x80\x80", "key", "key"},            // no-break and ideographic spaces
        {"\xE2\x80\xA8key", "\xE2\x80\xA8key", "key"},        // line separator is no space separator
        {"\xFF key \xFF", "\xFF key \xFF", "\xFF key \xFF"},  // invalid bytes are kept
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.text, TrimRule::SpacesAndTabs), c.spacesAndTabs) << c.text;
        EXPECT_EQ(trimmed(c.text, TrimRule::WhiteSpace), c.whiteSpace) << c.text;
    }
}

TEST(Resolution, RulesSideBySide) {
    using Size = std::optional<PixelSize>;
    struct Case {
        std::string text;
        Size library;
        Size application;
        Size clamp;
    };
    const Size none;
    const Size fullHd = PixelSize{1920, 1080};
    // 3000000000 is above the signed 32-bit limit of 2147483647: the library rule refuses it,
    // while the other two keep it, so PixelSize needs fields wider than that.
    const std::vector<Case> cases = {
        {"1920x1080", fullHd, fullHd, fullHd},
        {"1920 \xC3\x97 1080", fullHd, fullHd, none},  // the multiplication sign separates only in the edits
        {"1920X1080", fullHd, fullHd, fullHd},
        {" 1920 x 1080 ", fullHd, fullHd, fullHd},
        {"+1920x+1080", fullHd, fullHd, fullHd},
        {"x1920x1080", none, fullHd, fullHd},   // the edits of the application drop empty pieces
        {"1920xabcx1080", none, none, fullHd},  // the clamp skips pieces that are no numbers
        {"0x1080", none, none, none},
        {"1920x", none, none, none},
        {"1920x1080x720", none, none, none},
        {"abc", none, none, none},
        {"-1920x1080", none, none, none},
        {"3000000000x1080", none, PixelSize{3000000000, 1080}, PixelSize{3000000000, 1080}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readResolution(c.text, ResolutionRule::Library), c.library) << c.text;
        EXPECT_EQ(readResolution(c.text, ResolutionRule::Application), c.application) << c.text;
        EXPECT_EQ(readResolution(c.text, ResolutionRule::Clamp), c.clamp) << c.text;
    }
    // Text the library rule refuses does not leave dimensions() empty-handed: it falls back to
    // 2560x1440.
    EXPECT_EQ(dimensions("abc", ResolutionRule::Library), (PixelSize{2560, 1440}));
}

}  // namespace
}  // namespace tolvane::patchers
