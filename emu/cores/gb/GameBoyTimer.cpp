#include "emu/cores/gb/GameBoyTimer.h"

namespace zentaris::gb {

namespace {

// Clock cycles per TIMA step, by TAC bits 0 to 1.
constexpr std::uint32_t kTimerPeriods[] = {1024, 16, 64, 256};

}  // namespace

bool GameBoyTimer::advance(std::uint64_t cycles, std::uint8_t& tima, std::uint8_t tma, std::uint8_t tac) {
    divider = static_cast<std::uint16_t>(divider + cycles);
    if ((tac & 0x04) == 0) return false;
    const std::uint32_t period = kTimerPeriods[tac & 3];
    const std::uint64_t total = accumulator + cycles;
    std::uint64_t steps = total / period;
    accumulator = static_cast<std::uint32_t>(total % period);
    // TIMA counts up to 0xFF; the step after it reloads TMA, and every 0x100 - TMA steps after that again.
    const std::uint64_t to_overflow = 0x100U - tima;
    if (steps < to_overflow) {
        tima = static_cast<std::uint8_t>(tima + steps);
        return false;
    }
    steps -= to_overflow;
    tima = static_cast<std::uint8_t>(tma + steps % (0x100U - tma));
    return true;
}

std::uint64_t GameBoyTimer::cycles_to_overflow(std::uint8_t tima, std::uint8_t tac) const {
    if ((tac & 0x04) == 0) return kNever;
    const std::uint64_t needed = std::uint64_t{0x100U - tima} * kTimerPeriods[tac & 3];
    return needed > accumulator ? needed - accumulator : 1;
}

}  // namespace zentaris::gb
