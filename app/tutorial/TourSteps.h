#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The setup tour's eight steps: their names and symbols, the step the tour opens at, the header's line and rail,
// and the footer's one primary button of each step. Plain rules, shared by the tour's model and its tests.
namespace tolvane::app::tutorial {

inline constexpr int kStepCount = 8;
inline constexpr int kLastStep = kStepCount - 1;

struct StepInfo {
    std::string_view shortName;
    std::string_view railSymbol;
};

// Indexed by step; any value outside 0...7 reads as the last step's entry.
const StepInfo& stepInfo(int step);

// A step number within 0...7.
int clampStep(long long step);

// The decimal number of `text`: an optional sign and one or more ASCII digits, nothing else. Anything else (an
// empty text, a space, a stray character, a lone sign, a value outside the signed 64-bit range) gives 0.
long long parseStepNumber(std::string_view text);

// The override when given, else the environment's number; clamped to 0...7.
int openingStep(std::optional<long long> override, std::string_view environmentValue);

// "Step 3 of 8 · Profile".
std::string headerLine(int step);

// One item of the header's rail, compared with the current step.
struct RailItem {
    enum class State { done, current, ahead };
    State state = State::ahead;
    std::string_view symbol;
    // The short name on the current item only.
    std::string_view text;
};
std::vector<RailItem> railItems(int step);

// The footer's primary control of a step. On step 1 without a profile the footer shows the measuring row
// instead of a button.
struct FooterAction {
    bool measuring = false;
    std::string label;
    std::string_view symbol;
    // Prominent style; "Copyright & Finish" alone is secondary.
    bool prominent = true;
    // Leaves the tour instead of moving to `target`.
    bool finishes = false;
    int target = 0;
};
FooterAction footerAction(int step, bool hasProfile, bool hasChosenGame);

}  // namespace tolvane::app::tutorial
