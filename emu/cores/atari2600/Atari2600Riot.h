#pragma once

#include <array>
#include <cstdint>

namespace zentaris::atari2600 {

// The RIOT: 128 bytes of RAM, the joystick and console-switch ports, and the interval timer.
class Atari2600Riot {
public:
    // The power-on state: RAM zero, ports released, INTIM 0 with an interval of 1 and nothing left to count,
    // so INTIM first wraps to 0xFF and then counts down every cycle.
    void power_on();
    // A reset clears RAM and releases the ports; the timer runs on.
    void reset();

    // The I/O and timer registers (address bits 7 and 9 set).
    std::uint8_t read_register(std::uint16_t address);
    void write_register(std::uint16_t address, std::uint8_t value);

    // Advances the timer by `cycles` processor cycles.
    void advance(int cycles);

    std::array<std::uint8_t, 128> ram{};
    std::uint8_t swcha = 0xFF;
    std::uint8_t swchb = 0x3F;
    std::uint8_t intim = 0;
    std::uint32_t interval = 1;
    std::uint32_t countdown = 0;
    bool timer_flag = false;
};

}  // namespace zentaris::atari2600
