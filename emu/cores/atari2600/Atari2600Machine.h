#pragma once

#include <cstdint>

#include "emu/cores/atari2600/Atari2600Cartridge.h"
#include "emu/cores/atari2600/Atari2600Riot.h"
#include "emu/cores/atari2600/Atari2600Tia.h"
#include "emu/cpu/mos6502/Mos6502.h"

namespace zentaris::atari2600 {

// The console: the 6507 (the shared 6502 with decimal mode and the published cycle counts), the cartridge,
// the RIOT and the TIA on one 13-bit address bus. The processor runs instruction by instruction; each
// cycle advances the beam by three colour clocks, which the TIA draws as they pass.
class Atari2600Machine {
public:
    explicit Atari2600Machine(Atari2600Cartridge cartridge);

    // The bus as the processor sees it (addresses repeat every 8 KiB).
    std::uint8_t read(std::uint16_t address);
    void write(std::uint16_t address, std::uint8_t value);

    // Power-on state of everything; PC from the reset vector in bank 0.
    void power_on();
    // A reset of the processor, bank, RAM, ports, beam and picture registers; objects and timer run on.
    void reset();

    // Runs until 262 lines have completed, drawing into the 160 by 192 RGBA `pixels`.
    void run_frame(std::uint8_t* pixels);

    Atari2600Cartridge cartridge;
    Atari2600Riot riot;
    Atari2600Tia tia;
    mos6502::Cpu<Atari2600Machine> cpu;

private:
    void restart_processor();
    // Moves the beam to the start of the next line; true when that completed the frame's last line.
    bool next_line();

    int lines_completed_ = 0;
};

}  // namespace zentaris::atari2600
