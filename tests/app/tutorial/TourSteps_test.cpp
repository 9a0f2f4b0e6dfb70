/*
 * Checks the values behind the setup tour: the step it opens at, how a step number is parsed and
 * clamped, and what the header, rail and footer show for a step. Steps are numbered 0 to 7 in the
 * calls, while the header text counts from 1. Opening steps and footer actions are table driven,
 * one test run per row; the parser, header and rail are checked by direct calls. The tests share
 * no state, so their order does not matter.
 */
#include "app/tutorial/TourSteps.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tolvane::app::tutorial {
namespace {

struct OpeningCase {
    const char* environment;
    // Empty means no override, which leaves the decision to the environment text.
    std::optional<long long> override;
    int step;

    // GoogleTest finds this by its name and signature and uses it to describe a failing row. Only
    // the environment text is printed, so rows that differ just in the override look alike.
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << '"' << c.environment << '"'; }
};

class OpeningStep : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningStep, FromTheOverrideOrTheEnvironment) {
    EXPECT_EQ(openingStep(GetParam().override, GetParam().environment), GetParam().step);
}

// Text counts only if all of it is a number: "3a", " 3" and "3 " give 0. Readable numbers are
// clamped, so "12" gives 7 and "-2" gives 0, but twenty nines overflow and give 0, not the last
// step. An override wins over the environment and is clamped too: with "5" and -1 the result is 0,
// with no return to the 5.
INSTANTIATE_TEST_SUITE_P(Table, OpeningStep,
                         ::testing::Values(OpeningCase{"3", std::nullopt, 3}, OpeningCase{"+5", std::nullopt, 5},
                                           OpeningCase{"-2", std::nullopt, 0}, OpeningCase{"12", std::nullopt, 7},
                                           OpeningCase{" 3", std::nullopt, 0}, OpeningCase{"3a", std::nullopt, 0},
                                           OpeningCase{"", std::nullopt, 0},
                                           OpeningCase{"99999999999999999999", std::nullopt, 0},
                                           OpeningCase{"+", std::nullopt, 0}, OpeningCase{"-", std::nullopt, 0},
                                           OpeningCase{"+-3", std::nullopt, 0}, OpeningCase{"3 ", std::nullopt, 0},
                                           OpeningCase{"0x3", std::nullopt, 0}, OpeningCase{"2", 6, 6},
                                           OpeningCase{"", 9, 7}, OpeningCase{"5", -1, 0}));

TEST(StepNumber, ParsesTheWholeSignedRangeAndNothingBeyond) {
    EXPECT_EQ(parseStepNumber("9223372036854775807"), 9223372036854775807LL);
    // The minimum is written as a subtraction because 9223372036854775808 does not fit in a long
    // long, so its negation cannot be a plain literal.
    EXPECT_EQ(parseStepNumber("-9223372036854775808"), -9223372036854775807LL - 1);
    EXPECT_EQ(parseStepNumber("9223372036854775808"), 0);
    EXPECT_EQ(parseStepNumber("007"), 7);
    EXPECT_EQ(clampStep(-1), 0);
    EXPECT_EQ(clampStep(8), 7);
}

TEST(HeaderLine, NamesTheStepOfEight) {
    EXPECT_EQ(headerLine(0), "Step 1 of 8 · Install");
    EXPECT_EQ(headerLine(2), "Step 3 of 8 · Profile");
    EXPECT_EQ(headerLine(5), "Step 6 of 8 · HUD & iPhone");
    EXPECT_EQ(headerLine(7), "Step 8 of 8 · Copyright");
}

TEST(RailItems, DoneStepsShowATickTheCurrentItsNameAndTheRestTheirSymbols) {
    const std::vector<RailItem> items = railItems(3);
    // Stops the test on a wrong size, since the indexing below would otherwise read past the end.
    ASSERT_EQ(items.size(), 8u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].state, RailItem::State::done) << i;
        EXPECT_EQ(items[i].symbol, "checkmark") << i;
        EXPECT_TRUE(items[i].text.empty()) << i;
    }
    EXPECT_EQ(items[3].state, RailItem::State::current);
    EXPECT_EQ(items[3].symbol, "gamecontroller");
    EXPECT_EQ(items[3].text, "Game");
    EXPECT_EQ(items[5].state, RailItem::State::ahead);
    EXPECT_EQ(items[5].symbol, "iphone.radiowaves.left.and.right");
    EXPECT_TRUE(items[5].text.empty());
    EXPECT_EQ(railItems(0)[0].text, "Install");
    EXPECT_EQ(railItems(0)[7].symbol, "checkmark.seal");
}

struct FooterCase {
    int step;
    bool hasProfile;
    bool hasChosen;
    const char* label;
    const char* symbol;
    bool prominent;
    bool finishes;
    bool measuring;
    // Compared only in rows that neither finish nor measure; in the others the number is a filler.
    int target;

    friend void PrintTo(const FooterCase& c, std::ostream* os) { *os << "step " << c.step; }
};

class FooterActions : public ::testing::TestWithParam<FooterCase> {};

TEST_P(FooterActions, OnePrimaryControlAStep) {
    const FooterCase& c = GetParam();
    const FooterAction action = footerAction(c.step, c.hasProfile, c.hasChosen);
    EXPECT_EQ(action.label, c.label);
    EXPECT_EQ(action.symbol, c.symbol);
    EXPECT_EQ(action.prominent, c.prominent);
    EXPECT_EQ(action.finishes, c.finishes);
    EXPECT_EQ(action.measuring, c.measuring);
    // A finishing or measuring action has no target worth pinning, so the 2 in the measuring row
    // and the 7 in the last row are never compared.
    if (!c.finishes && !c.measuring) {
        EXPECT_EQ(action.target, c.target);
    }
}

// Steps 1 and 3 appear twice because their action depends on more than the step: without a profile
// step 1 is still measuring, and a chosen game changes the label of step 3 but not its target, 4.
// The first row depends on the platform the test is built for.
INSTANTIATE_TEST_SUITE_P(Table, FooterActions,
                         ::testing::Values(
#if defined(__APPLE__)
                             FooterCase{0, false, false, "Measure This Mac", "speedometer", true, false, false, 1},
#else
                             FooterCase{0, false, false, "Measure This Linux Machine", "speedometer", true, false,
                                        false, 1},
#endif
                             FooterCase{1, false, false, "See My Profile", "chevron.right", true, false, true, 2},
                             FooterCase{1, true, false, "See My Profile", "chevron.right", true, false, false, 2},
                             FooterCase{2, true, false, "Choose a Game", "chevron.right", true, false, false, 3},
                             FooterCase{3, true, false, "Continue Without Selecting", "chevron.right", true, false,
                                        false, 4},
                             FooterCase{3, true, true, "Configure Input", "chevron.right", true, false, false, 4},
                             FooterCase{4, true, true, "HUD & iPhone Setup", "chevron.right", true, false, false, 5},
                             FooterCase{5, true, true, "Ready to Launch", "chevron.right", true, false, false, 6},
                             FooterCase{6, true, true, "Copyright & Finish", "checkmark.seal", false, false, false, 7},
                             FooterCase{7, true, true, "Enter Tolvane Studio", "sparkles", true, true, false, 7}));

}  // namespace
}  // namespace tolvane::app::tutorial
