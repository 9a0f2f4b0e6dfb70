/*
 * Holds the tour's step rules as functions of the step number and a few flags. A constant table of
 * names and symbols feeds the header line and the rail, while the footer spells out its own label
 * for each step. The opening step and the header line are clamped to the table's range; the rail
 * and the footer take the step as it comes.
 */
#include "app/tutorial/TourSteps.h"

#include <algorithm>
#include <charconv>

#include "core/text/PlatformWording.h"

namespace tolvane::app::tutorial {
namespace {

constexpr std::array<StepInfo, kStepCount> kSteps{{
    {"Install", "shippingbox"},
    {"Measure", "speedometer"},
    {"Profile", "chart.bar.xaxis"},
    {"Game", "gamecontroller"},
    {"Input", "dpad"},
    {"HUD & iPhone", "iphone.radiowaves.left.and.right"},
    {"Launch", "play.circle"},
    {"Copyright", "checkmark.seal"},
}};

}  // namespace

const StepInfo& stepInfo(int step) {
    return step >= 0 && step < kStepCount ? kSteps[static_cast<std::size_t>(step)] : kSteps[kLastStep];
}

int clampStep(long long step) { return static_cast<int>(std::clamp<long long>(step, 0, kLastStep)); }

long long parseStepNumber(std::string_view text) {
    // from_chars takes a leading minus but no plus; a plus is taken here when digits follow it.
    std::string_view digits = text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        // Without this check from_chars would accept the minus left after the plus and read "+-5"
        // as -5.
        if (digits.starts_with('-')) return 0;
    }
    if (digits.empty()) return 0;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // The end must be reached as well: "3a" parses as 3 but stops at the letter, so it gives 0. A
    // number too large for 64 bits sets error instead.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

int openingStep(std::optional<long long> override, std::string_view environmentValue) {
    const long long parsed = parseStepNumber(environmentValue);
    // Clamping comes last so that it covers both sources: 12 opens at step 7 and -3 at step 0.
    return clampStep(override.value_or(parsed));
}

std::string headerLine(int step) {
    const int shown = clampStep(step);
    return "Step " + std::to_string(shown + 1) + " of " + std::to_string(kStepCount) + " · " +
           std::string(stepInfo(shown).shortName);
}

std::vector<RailItem> railItems(int step) {
    std::vector<RailItem> items;
    items.reserve(kStepCount);
    for (int i = 0; i < kStepCount; ++i) {
        RailItem item;
        if (i < step) {
            item.state = RailItem::State::done;
            item.symbol = "checkmark";
        } else if (i == step) {
            item.state = RailItem::State::current;
            item.symbol = stepInfo(i).railSymbol;
            item.text = stepInfo(i).shortName;
        } else {
            // The state keeps its default, ahead, and the text stays empty.
            item.symbol = stepInfo(i).railSymbol;
        }
        items.push_back(item);
    }
    return items;
}

FooterAction footerAction(int step, bool hasProfile, bool hasChosenGame) {
    FooterAction action;
    action.symbol = "chevron.right";
    action.target = step + 1;
    switch (step) {
    case 0:
        action.label = text::platformWording("Measure This Mac");
        action.symbol = "speedometer";
        break;
    case 1:
        action.measuring = !hasProfile;
        action.label = "See My Profile";
        break;
    case 2: action.label = "Choose a Game"; break;
    case 3: action.label = hasChosenGame ? "Configure Input" : "Continue Without Selecting"; break;
    case 4: action.label = "HUD & iPhone Setup"; break;
    case 5: action.label = "Ready to Launch"; break;
    case 6:
        action.label = "Copyright & Finish";
        action.symbol = "checkmark.seal";
        action.prominent = false;
        break;
    // Step 7 lands here, as does any number outside 0 to 6. The target stays on the same step
    // because finishing leaves the tour.
    default:
        action.label = "Enter Tolvane Studio";
        action.symbol = "sparkles";
        action.finishes = true;
        action.target = step;
        break;
    }
    return action;
}

}  // namespace tolvane::app::tutorial
