/*
 * Runs the console one instruction at a time. The processor reaches the cartridge, TIA and RIOT
 * through read and write, and the cycles it reports then drive the timer and the beam. run_frame
 * counts completed lines itself, apart from the TIA's scanline, so a program that restarts the
 * picture early does not change the number of lines in a frame.
 */
#include "emu/cores/atari2600/Atari2600Machine.h"

#include <algorithm>
#include <utility>

namespace zentaris::atari2600 {

namespace {

// Three colour clocks to a processor cycle.
constexpr int kMaxProcessorCyclesPerFrame = 2 * kLinesPerFrame * kClocksPerLine / 3;

}  // namespace

Atari2600Machine::Atari2600Machine(Atari2600Cartridge cartridge_)
    : cartridge(std::move(cartridge_)),
      cpu(mos6502::Variant{.decimal_mode = true, .cycles = &mos6502::published_cycle_table()}) {
    power_on();
}

std::uint8_t Atari2600Machine::read(std::uint16_t address) {
    // Address bits choose the chip: bit 12 set is the cartridge, else bit 7 clear the TIA, else
    // bit 9 clear the RAM. The stack page reaches RAM this way: 0x01FF has bit 7 set and bit 9
    // clear, giving ram[0x7F].
    if ((address & 0x1000) != 0) return cartridge.read(address & 0x0FFF);
    if ((address & 0x0080) == 0) return tia.read(address);
    if ((address & 0x0200) == 0) return riot.ram[address & 0x7F];
    return riot.read_register(address);
}

void Atari2600Machine::write(std::uint16_t address, std::uint8_t value) {
    if ((address & 0x1000) != 0) {
        cartridge.write(address & 0x0FFF);
    } else if ((address & 0x0080) == 0) {
        tia.write(address, value);
    } else if ((address & 0x0200) == 0) {
        riot.ram[address & 0x7F] = value;
    } else {
        riot.write_register(address, value);
    }
}

void Atari2600Machine::power_on() {
    riot.power_on();
    tia.power_on();
    restart_processor();
}

void Atari2600Machine::reset() {
    riot.reset();
    tia.reset();
    restart_processor();
}

void Atari2600Machine::restart_processor() {
    // Bank 0 must be in place first, because the processor takes its reset vector through the bus.
    cartridge.set_bank(0);
    cpu.power_on(*this);
}

bool Atari2600Machine::next_line() {
    tia.colour_clock = 0;
    tia.wsync = false;
    tia.scanline = (tia.scanline + 1) % kLinesPerFrame;
    return ++lines_completed_ == kLinesPerFrame;
}

void Atari2600Machine::run_frame(std::uint8_t* pixels) {
    lines_completed_ = 0;
    int processor_cycles = 0;
    for (;;) {
        if (tia.wsync) {
            tia.draw(tia.colour_clock, kClocksPerLine, pixels);
            if (next_line()) return;
            continue;
        }
        // A program that keeps the beam from finishing its lines (RSYNC in a loop) would hold the frame open
        // for ever; past twice a whole frame's worth of processor time the frame ends where the beam stands.
        if (processor_cycles >= kMaxProcessorCyclesPerFrame) return;
        const int cycles = cpu.step(*this);
        processor_cycles += cycles;
        riot.advance(cycles);
        int dots = cycles * 3;
        while (dots > 0) {
            // An instruction can cross a line end: from clock 220, 4 cycles make 12 dots, 8 on
            // this line and 4 on the next.
            const int span = std::min(dots, kClocksPerLine - tia.colour_clock);
            tia.draw(tia.colour_clock, tia.colour_clock + span, pixels);
            tia.colour_clock += span;
            dots -= span;
            if (tia.colour_clock == kClocksPerLine && next_line()) return;
        }
    }
}

}  // namespace zentaris::atari2600
