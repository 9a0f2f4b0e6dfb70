/*
 * Checks the pure functions that turn a controller's raw values into display texts, symbols and
 * slot numbers, mainly at rounding limits and with missing values.
 */
#include "app/input/ControllerTexts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::app::input {
namespace {

TEST(ControllerTexts, BatteryText) {
    // Percentages round to the nearest whole, halves up: 0.125 is 12.5 and shows as 13 %. A
    // negative, missing or NaN level gives no text at all, which differs from the "0 %" of an
    // empty battery.
    const std::pair<std::optional<double>, std::optional<std::string>> cases[] = {
        {0.995, "100 %"},
        {0.0, "0 %"},
        {0.8, "80 %"},
        {0.125, "13 %"},
        {-1.0, std::nullopt},
        {std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& [level, text] : cases) EXPECT_EQ(batteryText(level), text) << level.value_or(-99);
}

// Three of the levels sit on a quarter mark and already get the higher symbol: 0.75 shows the full
// battery.
TEST(ControllerTexts, BatterySymbol) {
    EXPECT_EQ(batterySymbol(0.75), "battery.100");
    EXPECT_EQ(batterySymbol(0.5), "battery.75");
    EXPECT_EQ(batterySymbol(0.25), "battery.50");
    EXPECT_EQ(batterySymbol(0.1), "battery.25");
}

TEST(ControllerTexts, SlotNumbers) {
    // Five controllers without a player: 1, 2, 3, 4 and 4.
    for (std::size_t position = 0; position < 5; ++position) {
        EXPECT_EQ(slotNumber(position, std::nullopt), std::min<int>(static_cast<int>(position) + 1, 4));
    }
    // A player index counts from 0 and wins over the position, so player 2 gives slot 3. An index
    // beyond 3 is ignored: position 2 with player 4 gives 3, and position 6 with player 7 is
    // capped at 4.
    EXPECT_EQ(slotNumber(0, 2), 3);
    EXPECT_EQ(slotNumber(1, std::nullopt), 2);
    EXPECT_EQ(slotNumber(1, 0), 1);
    EXPECT_EQ(slotNumber(2, 4), 3);
    EXPECT_EQ(slotNumber(6, 7), 4);
}

// The product name comes first, then the category, then a fixed word, so a row is not left without
// a name.
TEST(ControllerTexts, Name) {
    EXPECT_EQ(controllerName("DualSense Wireless Controller", "DualSense"), "DualSense Wireless Controller");
    EXPECT_EQ(controllerName("", "Xbox One"), "Xbox One");
    EXPECT_EQ(controllerName("", ""), "Controller");
}

}  // namespace
}  // namespace tolvane::app::input
