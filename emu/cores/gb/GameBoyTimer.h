#pragma once

#include <cstdint>

namespace zentaris::gb {

// The divider and the programmable timer. DIV is the high byte of a free-running 16-bit counter; TIMA
// steps at the rate TAC selects and reloads from TMA when it overflows.
class GameBoyTimer {
public:
    // Advances both counters by `cycles` clock cycles. TIMA, TMA and TAC are the stored I/O bytes.
    // Returns true when TIMA overflowed (the timer interrupt is requested).
    bool advance(std::uint64_t cycles, std::uint8_t& tima, std::uint8_t tma, std::uint8_t tac);

    // Clock cycles until TIMA overflows (at least 1), or kNever while TAC bit 2 is clear.
    std::uint64_t cycles_to_overflow(std::uint8_t tima, std::uint8_t tac) const;
    static constexpr std::uint64_t kNever = ~std::uint64_t{0} >> 1;

    std::uint8_t div() const { return static_cast<std::uint8_t>(divider >> 8); }

    std::uint16_t divider = 0;
    // Clock cycles not yet turned into TIMA steps.
    std::uint32_t accumulator = 0;
};

}  // namespace zentaris::gb
