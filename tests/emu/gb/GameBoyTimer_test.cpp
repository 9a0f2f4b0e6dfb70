/*
 * Checks the timer by handing it clock counts along with TIMA, TMA and TAC values owned by the
 * caller, while the divider stays inside the timer between calls and a true result reports a TIMA
 * overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "emu/cores/gb/GameBoyTimer.h"

namespace zentaris::gb {
namespace {

TEST(GameBoyTimer, EachTacRateStepsTimaAtItsPeriod) {
    const std::pair<std::uint8_t, int> rates[] = {{0x04, 1024}, {0x05, 16}, {0x06, 64}, {0x07, 256}};
    for (auto [tac, period] : rates) {
        GameBoyTimer timer;
        std::uint8_t tima = 0x10;
        EXPECT_FALSE(timer.advance(period - 4, tima, 0, tac));
        EXPECT_EQ(tima, 0x10) << "TAC " << int{tac};
        timer.advance(4, tima, 0, tac);
        EXPECT_EQ(tima, 0x11) << "TAC " << int{tac};
        // Three periods in a single call must give three steps, not one.
        timer.advance(period * 3, tima, 0, tac);
        EXPECT_EQ(tima, 0x14) << "TAC " << int{tac};
    }
}

TEST(GameBoyTimer, OverflowReloadsTmaAndRequestsTheInterrupt) {
    GameBoyTimer timer;
    std::uint8_t tima = 0xFE;
    EXPECT_FALSE(timer.advance(16, tima, 0xAB, 0x05));
    EXPECT_EQ(tima, 0xFF);
    EXPECT_TRUE(timer.advance(16, tima, 0xAB, 0x05));
    EXPECT_EQ(tima, 0xAB);
}

TEST(GameBoyTimer, StoppedTimerLeavesTimaButTheDividerRuns) {
    GameBoyTimer timer;
    std::uint8_t tima = 0x10;
    // TAC 0x03 has the enable bit, bit 2, clear. The divider still counts: 4096 / 256 = 16.
    EXPECT_FALSE(timer.advance(4096, tima, 0, 0x03));
    EXPECT_EQ(tima, 0x10);
    EXPECT_EQ(timer.div(), 16);
    timer.divider = 0xFFFC;
    timer.advance(8, tima, 0, 0);
    EXPECT_EQ(timer.divider, 4) << "the divider wraps at 16 bits";
}

}  // namespace
}  // namespace zentaris::gb
