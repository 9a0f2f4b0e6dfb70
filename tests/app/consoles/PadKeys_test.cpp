/*
 * Checks the two lookups from a key to a pad button, one by scan code and one by Qt key, and the
 * tracker that turns key presses into button changes. Several keys can drive one button, so the
 * tracker reports a change only when the button itself goes down or up.
 */
#include "app/consoles/PadKeys.h"

#include <gtest/gtest.h>

#include <Qt>

#include "app/emulation/ZentPadState.h"

namespace tolvane::app::consoles {
namespace {

namespace Pad = emulation::PadButton;

// Each row sends its scan code and its Qt key through their own lookup and expects the same
// button, so a key added to one table has to be added to the other.
TEST(PadKeys, ScanCodesAndUSKeysMapTheSamePlaces) {
    const struct {
        std::uint32_t scanCode;
        int qtKey;
        std::uint16_t mask;
    } table[] = {
        {25, Qt::Key_W, Pad::Up},       {111, Qt::Key_Up, Pad::Up},       {39, Qt::Key_S, Pad::Down},
        {116, Qt::Key_Down, Pad::Down}, {38, Qt::Key_A, Pad::Left},       {113, Qt::Key_Left, Pad::Left},
        {40, Qt::Key_D, Pad::Right},    {114, Qt::Key_Right, Pad::Right}, {52, Qt::Key_Z, Pad::A},
        {45, Qt::Key_K, Pad::A},        {65, Qt::Key_Space, Pad::A},      {53, Qt::Key_X, Pad::B},
        {44, Qt::Key_J, Pad::B},        {54, Qt::Key_C, Pad::X},          {55, Qt::Key_V, Pad::Y},
        {24, Qt::Key_Q, Pad::L},        {26, Qt::Key_E, Pad::R},          {36, Qt::Key_Return, Pad::Start},
        {23, Qt::Key_Tab, Pad::Select},
    };
    for (const auto& row : table) {
        EXPECT_EQ(padButtonForScanCode(row.scanCode), row.mask) << row.scanCode;
        EXPECT_EQ(padButtonForQtKey(row.qtKey), row.mask) << row.qtKey;
    }
    for (const std::uint32_t unmapped : {0U, kEscapeScanCode, 27U, 46U, 112U, 66U}) {
        EXPECT_FALSE(padButtonForScanCode(unmapped)) << unmapped;
    }
    EXPECT_FALSE(padButtonForQtKey(Qt::Key_Escape));
    // Qt gives the keypad's Enter a code of its own, apart from Key_Return, and only Return is
    // mapped to Start.
    EXPECT_FALSE(padButtonForQtKey(Qt::Key_Enter));
}

TEST(HeldPadKeys, AButtonGoesDownWithItsFirstKeyAndUpWithItsLast) {
    using Change = HeldPadKeys::Change;
    // A release names just the key, so the tracker has to remember which button each held key was
    // pressed for.
    HeldPadKeys held;
    EXPECT_EQ(held.press(38, Pad::Left), (Change{Pad::Left, true}));
    EXPECT_EQ(held.press(113, Pad::Left), std::nullopt) << "already down";
    EXPECT_EQ(held.press(38, Pad::Left), std::nullopt) << "a held key pressed again";
    EXPECT_EQ(held.release(38), std::nullopt) << "Left is still held";
    EXPECT_EQ(held.release(113), (Change{Pad::Left, false}));
    EXPECT_EQ(held.release(113), std::nullopt) << "a key that is not held";

    EXPECT_EQ(held.press(52, Pad::A), (Change{Pad::A, true}));
    EXPECT_EQ(held.press(45, Pad::A), std::nullopt);
    EXPECT_EQ(held.press(65, Pad::A), std::nullopt);
    EXPECT_EQ(held.press(25, Pad::Up), (Change{Pad::Up, true})) << "another button is its own";
    EXPECT_EQ(held.release(65), std::nullopt);
    EXPECT_EQ(held.release(52), std::nullopt);
    EXPECT_EQ(held.release(45), (Change{Pad::A, false}));
    // Key 25 is still down at this point. Clearing forgets it, so its later release reports
    // nothing and its next press counts as a first one.
    held.clear();
    EXPECT_EQ(held.release(25), std::nullopt) << "cleared keys are no longer held";
    EXPECT_EQ(held.press(25, Pad::Up), (Change{Pad::Up, true}));
}

}  // namespace
}  // namespace tolvane::app::consoles
