#include "emu/cores/gb/GameBoyTimer.h"

namespace zentaris::gb {

namespace {

// Clock cycles per TIMA step, by TAC bits 0 to 1.
constexpr std::uint32_t kTimerPeriods[] = {1024, 16, 64, 256};

}  // namespace

bool GameBoyTimer::advance(int cycles, std::uint8_t& tima, std::uint8_t tma, std::uint8_t tac) {
    divider = static_cast<std::uint16_t>(divider + cycles);
    if ((tac & 0x04) == 0) return false;
    bool overflowed = false;
    const std::uint32_t period = kTimerPeriods[tac & 3];
    accumulator += static_cast<std::uint32_t>(cycles);
    while (accumulator >= period) {
        accumulator -= period;
        if (tima == 0xFF) {
            tima = tma;
            overflowed = true;
        } else {
            ++tima;
        }
    }
    return overflowed;
}

}  // namespace zentaris::gb
