/*
 * Pins the steps of a dismiss delay at both sides of each limit, and the character count they rest
 * on.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/InfoPointDelay.h"

namespace tolvane::text {
namespace {

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(InfoPointDelay, GrowsWithTheCharactersAReaderSees) {
    // With its five blanks the text has 125 characters, past the limit of 120, so 10 shows that
    // blanks around it do not count.
    EXPECT_EQ(infoPointDismissSeconds("  \n" + repeated("a", 120) + " \t"), 10);
    EXPECT_EQ(infoPointDismissSeconds(repeated("a", 121)), 50);
    EXPECT_EQ(infoPointDismissSeconds(repeated("a", 320)), 50);
    EXPECT_EQ(infoPointDismissSeconds(repeated("a", 321)), 150);
    EXPECT_EQ(infoPointDismissSeconds(""), 10);
}

TEST(InfoPointDelay, CountsClustersNotCodePoints) {
    // "e" with a combining acute accent, and a flag of two regional indicators: one character each.
    EXPECT_EQ(userCharacterCount("e\xCC\x81"), 1);
    EXPECT_EQ(userCharacterCount("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"), 1);
    // By code points this would be 240 and give 50.
    EXPECT_EQ(infoPointDismissSeconds(repeated("e\xCC\x81", 120)), 10);
    // 121 flags are 968 bytes, so counting bytes would give 150.
    EXPECT_EQ(infoPointDismissSeconds(repeated("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 121)), 50);
}

}  // namespace
}  // namespace tolvane::text
