/*
 * Runs a table of texts through accentColour and compares the channels of each resulting colour.
 * Text with no leading hex digits must still give a colour, opaque black.
 */
#include "app/webgames/AccentColour.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane::app::webgames {
namespace {

struct HexCase {
    const char* text;
    int red, green, blue;
};

// Short numbers are not expanded: "FFF" is 0x000FFF, hence 00, 0F, FF. Extra high digits drop out,
// so "80FF8800" leaves FF8800, and reading stops at the first non-hex character.
TEST(AccentColour, ReadsTheLowTwentyFourBitsOfTheLeadingHexNumber) {
    const std::vector<HexCase> cases = {
        {"0F766E", 0x0F, 0x76, 0x6E},
        {"#0F766E", 0x0F, 0x76, 0x6E},
        {"0x0F766E", 0x0F, 0x76, 0x6E},
        {"0X0f766e", 0x0F, 0x76, 0x6E},
        {"  #2B1D5A \n", 0x2B, 0x1D, 0x5A},
        {"#2B1D5A;", 0x2B, 0x1D, 0x5A},
        {"", 0, 0, 0},
        {"zz", 0, 0, 0},
        {"#", 0, 0, 0},
        {"FFF", 0x00, 0x0F, 0xFF},
        {"80FF8800", 0xFF, 0x88, 0x00},
        {"12 34", 0x00, 0x00, 0x12},
        {"AB-CD", 0x00, 0x00, 0xAB},
        {"7F1D1Dzz", 0x7F, 0x1D, 0x1D},
        // More than 64 bits of digits read as the largest 64-bit value.
        {"123456789ABCDEF0123", 0xFF, 0xFF, 0xFF},
        {"0x", 0, 0, 0},
    };
    for (const HexCase& c : cases) {
        const QColor color = accentColour(QString::fromUtf8(c.text));
        EXPECT_EQ(color.red(), c.red) << c.text;
        EXPECT_EQ(color.green(), c.green) << c.text;
        EXPECT_EQ(color.blue(), c.blue) << c.text;
        // The leading 80 of "80FF8800" must not turn into transparency.
        EXPECT_EQ(color.alpha(), 255) << c.text;
        EXPECT_EQ(color.spec(), QColor::Rgb) << c.text;
    }
}

}  // namespace
}  // namespace tolvane::app::webgames
