/*
 * Pins the shown texts of the genre, collection and control filters, their order, and the way back
 * from text to value. The same texts serve as keys when read back, so rewording one also changes
 * what the parsing functions accept.
 */
#include "app/webgames/WebGameFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::webgames {
namespace {

// Copies the texts into owned strings, so that one comparison covers wording, order and count
// together.
template <typename Value, std::size_t Count>
std::vector<std::string> texts(const std::array<Value, Count>& values) {
    std::vector<std::string> result;
    for (const Value value : values) result.emplace_back(rawValue(value));
    return result;
}

TEST(WebGameFilters, ListEveryValueInStripOrderWithItsShownText) {
    EXPECT_EQ(texts(kAllWebGameGenres), (std::vector<std::string>{"All", "Portals", "Shooters", "Action", "Racing",
                                                                  "Sandbox", "Strategy", "RPG", "Puzzles"}));
    EXPECT_EQ(texts(kAllWebGameSetupModes), (std::vector<std::string>{"All Collections", "Ready to Start",
                                                                      "Play Together", "Bring Game Files", "Saved"}));
    EXPECT_EQ(texts(kAllWebGameControlTypes),
              (std::vector<std::string>{"Any Controls", "Keyboard & Mouse", "Gamepad"}));
}

TEST(WebGameFilters, ReadBackOnlyFromTheirExactText) {
    // Round trip over the complete arrays: a value added to one of them is covered here without a
    // new line.
    for (const WebGameGenre genre : kAllWebGameGenres) EXPECT_EQ(webGameGenre(rawValue(genre)), genre);
    for (const WebGameSetupMode mode : kAllWebGameSetupModes) EXPECT_EQ(webGameSetupMode(rawValue(mode)), mode);
    for (const WebGameControlType type : kAllWebGameControlTypes) EXPECT_EQ(webGameControlType(rawValue(type)), type);
    // Neither case nor surrounding space is forgiven, and "Portal" fails because the genre's text
    // is the plural "Portals".
    for (const char* text : {"shooters", "SHOOTERS", " Shooters", "Rpg", "", "Portal"}) {
        EXPECT_EQ(webGameGenre(text), std::nullopt) << text;
    }
    EXPECT_EQ(webGameSetupMode("saved"), std::nullopt);
    EXPECT_EQ(webGameSetupMode("Ready To Start"), std::nullopt);
    EXPECT_EQ(webGameControlType("Keyboard and Mouse"), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::webgames
