/*
 * Checks lower-casing across several alphabets, and that bytes which are no valid UTF-8 pass
 * through.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/SimpleCase.h"

namespace tolvane::text {
namespace {

TEST(SimpleCase, LowersLatinGreekAndCyrillicLettersAndKeepsEverythingElse) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Need For SPEED", "need for speed"},
        {"ÉCOLE ÀÖØÞ ×", "école àöøþ ×"},  // the multiplication sign is no letter
        {"ŁÓDŹ ŠKODA Ÿ", "łódź škoda ÿ"},
        {"ΑΘΉΝΑ Ω", "αθήνα ω"},
        {"МОСКВА ЁЖ", "москва ёж"},
        {"ゲーム 游戏 123 .EXE", "ゲーム 游戏 123 .exe"},  // no case: unchanged
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(simpleLowercased(c.in), c.out) << c.in;
}

TEST(SimpleCase, CopiesBytesThatAreNotUtf8AsTheyStand) {
    // The literals are split because "C" is a hex digit and would join the escape before it. The
    // lone \xC3 announces a two-byte character, yet the "C" after it must still be lowered.
    const std::string broken = std::string("AB\xFF") + "\xC3" + "C";
    EXPECT_EQ(simpleLowercased(broken), std::string("ab\xFF") + "\xC3" + "c");
}

}  // namespace
}  // namespace tolvane::text
