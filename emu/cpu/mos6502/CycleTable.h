#pragma once

#include <array>
#include <cstdint>

namespace zentaris::mos6502 {

// Base cycle count of every opcode, plus whether a taken branch into another page costs one more cycle.
// Opcodes outside the official set count 2 cycles (they run as one-byte no-ops). Indexed reads never pay
// for crossing a page; a taken branch adds 1 to its base of 2.
struct CycleTable {
    std::array<std::uint8_t, 256> base{};
    bool branch_page_cross_cycle = false;
};

// The published base counts of the 6502 (read-modify-write at 5, 6, 6 and 7 cycles in zero page, zero page
// indexed, absolute and absolute indexed modes), with the page-crossing branch cycle.
const CycleTable& published_cycle_table();

// The NES core's counts: the published ones, but every read-modify-write memory instruction takes 6 cycles
// and branches never pay for a page crossing.
const CycleTable& nes_cycle_table();

}  // namespace zentaris::mos6502
