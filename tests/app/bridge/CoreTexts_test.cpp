#include "app/bridge/CoreTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::app::coretext {
namespace {

using namespace std::string_literals;

TEST(CoreTexts, ArgumentsAreReadAsTheCoreReadsThem) {
    struct Case {
        std::string text;
        std::optional<std::string> readable;
        std::optional<std::string> whole;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"Gro\xC3\x9F", "Gro\xC3\x9F", "Gro\xC3\x9F"},
        // The core reads up to the first NUL; an edit of that part would drop the rest of the file.
        {"key=1\0key=2"s, "key=1", std::nullopt},
        {"\0tail"s, "", std::nullopt},
        // Bytes that are not UTF-8 make the text unreadable; behind a NUL only the whole document sees them.
        {"caf\xE9", std::nullopt, std::nullopt},
        {"ok\0\xFF"s, "ok", std::nullopt},
        {"\xED\xA0\x80", std::nullopt, std::nullopt},  // an encoded surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readable(c.text), c.readable) << ::testing::PrintToString(c.text);
        const auto whole = wholeDocument(c.text);
        EXPECT_EQ(whole ? std::optional<std::string>(*whole) : std::nullopt, c.whole)
            << ::testing::PrintToString(c.text);
    }
    // Read in place: a long log is never copied.
    const std::string log = "metal-HUD: 0,0,0,16.0,x\n\0rest"s;
    EXPECT_EQ(readable(log)->data(), log.data());
    EXPECT_EQ(readableOr("caf\xE9", "fallback"), "fallback");
    EXPECT_EQ(readableOr("", "fallback"), "");
}

TEST(CoreTexts, ResultsLoseNulsAndBrokenSequences) {
    struct Case {
        std::string produced;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"a\0b\0"s, "ab"},
        {"caf\xE9!", "caf\xEF\xBF\xBD!"},
        {"\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE"},
    };
    for (const Case& c : cases) EXPECT_EQ(fromCore(c.produced), c.kept) << ::testing::PrintToString(c.produced);
}

}  // namespace
}  // namespace tolvane::app::coretext
