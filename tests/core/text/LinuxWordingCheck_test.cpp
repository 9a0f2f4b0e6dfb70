/*
 * Checks the finder of macOS-only words that other tests can run over texts meant for Linux. A
 * table of short texts pins which words it reports and which look-alikes, switches, variables and
 * notices it passes over. A last test covers the helper that takes a whole list of texts and
 * returns the offending ones with their words.
 */
#include "tests/support/LinuxWordingCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tolvane::testing {
namespace {

struct CheckCase {
    const char* name;
    const char* text;
    // The whole vector is compared, so the order counts, and it is not the order in the text:
    // "Unarchiver/Keka" is expected as Keka, then Unarchiver. A new row must follow the finder's
    // own order.
    std::vector<std::string> words;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class MacOnlyWords : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MacOnlyWords, AreFoundAsWholeWordsOutsideTheTextsThatMayNameThem) {
    EXPECT_EQ(macOnlyWordsIn(GetParam().text), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MacOnlyWords,
    ::testing::Values(
        CheckCase{"BottleBadge", "Whisky \xC2\xB7 Steam", {"Whisky"}},
        CheckCase{"RouteReason", "with DXVK (MoltenVK) \xE2\x80\x94 no Rosetta needed", {"Rosetta", "MoltenVK"}},
        CheckCase{"Countdown", "Focusing Hades and minimizing Tolvane cleanly to the Dock.", {"Dock"}},
        CheckCase{"GraphicsLine", "Native Metal", {"Metal"}},
        CheckCase{"Backend", "run it through CrossOver D3DMetal", {"D3DMetal"}},
        CheckCase{"Tile", "Apple Hypervisor", {"Apple"}}, CheckCase{"Possessive", "Apple's toolkit image", {"Apple"}},
        CheckCase{"FileManager", "Show in Finder", {"Finder"}},
        CheckCase{"SettingsWindow", "Pair one in System Settings \xE2\x80\xBA Bluetooth", {"System Settings"}},
        CheckCase{"Extractors", "Extract it with Unarchiver/Keka.", {"Keka", "Unarchiver"}},
        CheckCase{"EveryWordOnce", "Whisky, Whisky and the Dock", {"Whisky", "Dock"}},
        // Longer words and names of other things hold the letters without being the words.
        CheckCase{"LongerWords", "MetalFX, Docked, Applesauce, Whiskyless, D3DMetalX", {}},
        CheckCase{"LowerCase", "the dock of a laptop, a metal case", {}},
        // A switch that applies to CrossOver for macOS only says so.
        CheckCase{"MacOnlySwitch", "D3DMetal's Metal 4 Pipeline (CrossOver for macOS only)", {}},
        // A setting or a variable is named as the file or environment holds it.
        CheckCase{"Variable", "enable ROSETTA_ADVERTISE_AVX for Metal builds", {}},
        CheckCase{"Setting", "tolvane.enableMetalFX turns Metal upscaling on", {}},
        CheckCase{"NoVariableWithoutUnderscore", "MANGOHUD draws over Metal", {"Metal"}},
        CheckCase{"Trademarks", "Apple, Metal and Rosetta are trademarks of their respective owners.", {}},
        CheckCase{"LinuxText", "Wine \xC2\xB7 Steam", {}}, CheckCase{"Empty", "", {}}));

// Texts without such a word drop out, and the others keep their input order.
TEST(MacOnlyWordsInTexts, NameEachTextThatHoldsOneWithItsWords) {
    const std::vector<std::string> texts{"Wine \xC2\xB7 Steam", "Rosetta 2 Missing", "Play on Linux",
                                         "Whisky is not installed, nor is the Dock"};
    // Each result is the text, a space and its words in brackets, joined by a comma and a space.
    EXPECT_EQ(textsWithMacOnlyWords(texts),
              (std::vector<std::string>{"Rosetta 2 Missing [Rosetta]",
                                        "Whisky is not installed, nor is the Dock [Whisky, Dock]"}));
    EXPECT_TRUE(textsWithMacOnlyWords({}).empty());
}

}  // namespace
}  // namespace tolvane::testing
