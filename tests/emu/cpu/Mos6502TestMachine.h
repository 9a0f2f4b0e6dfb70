#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "emu/cpu/mos6502/Mos6502.h"

namespace zentaris::mos6502::testing {

// 64 KiB of plain memory behind the processor.
struct FlatBus {
    std::array<std::uint8_t, 0x10000> memory{};
    std::uint8_t read(std::uint16_t address) { return memory[address]; }
    void write(std::uint16_t address, std::uint8_t value) { memory[address] = value; }
};

inline constexpr std::uint16_t kProgramStart = 0x0200;

// A processor on flat memory with its program placed at 0x0200 and PC pointing there.
struct Machine {
    explicit Machine(const CycleTable& cycles = nes_cycle_table(), bool decimal_mode = false)
        : cpu(Variant{decimal_mode, &cycles}) {
        cpu.regs.pc = kProgramStart;
    }

    void load(std::initializer_list<std::uint8_t> program, std::uint16_t at = kProgramStart) {
        for (auto byte : program) bus.memory[at++] = byte;
    }
    int step() { return cpu.step(bus); }

    FlatBus bus;
    Cpu<FlatBus> cpu;
};

}  // namespace zentaris::mos6502::testing
