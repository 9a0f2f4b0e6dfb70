#include "emu/cores/atari2600/Atari2600Riot.h"

namespace zentaris::atari2600 {

namespace {

// Cycles per INTIM step for TIM1T, TIM8T, TIM64T and T1024T.
constexpr std::uint32_t kIntervals[] = {1, 8, 64, 1024};

}  // namespace

void Atari2600Riot::power_on() {
    reset();
    intim = 0;
    interval = 1;
    countdown = 0;
    timer_flag = false;
}

void Atari2600Riot::reset() {
    ram.fill(0);
    swcha = 0xFF;
    swchb = 0x3F;
}

std::uint8_t Atari2600Riot::read_register(std::uint16_t address) {
    switch (address & 7) {
    case 0: return swcha;
    case 2: return swchb;
    case 4:
    case 6: return intim;
    case 5:
    case 7: {
        const std::uint8_t value = timer_flag ? 0x80 : 0x00;
        timer_flag = false;
        return value;
    }
    default: return 0;
    }
}

void Atari2600Riot::write_register(std::uint16_t address, std::uint8_t value) {
    // Only the timer registers (address bits 2 and 4 set) take writes; the ports are inputs here.
    if ((address & 0x14) != 0x14) return;
    intim = value;
    timer_flag = false;
    interval = kIntervals[address & 3];
    countdown = interval;
}

void Atari2600Riot::advance(int cycles) {
    auto remaining = static_cast<std::uint32_t>(cycles);
    while (remaining >= countdown) {
        remaining -= countdown;
        if (intim-- == 0) {
            timer_flag = true;
            interval = 1;
        }
        countdown = interval;
    }
    countdown -= remaining;
}

}  // namespace zentaris::atari2600
