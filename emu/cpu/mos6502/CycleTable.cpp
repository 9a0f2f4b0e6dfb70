#include "emu/cpu/mos6502/CycleTable.h"

#include <initializer_list>
#include <utility>

namespace zentaris::mos6502 {
namespace {

using Entry = std::pair<std::uint8_t, std::uint8_t>;  // opcode, cycles

// The official opcodes with their published base counts.
constexpr Entry kPublished[] = {
    // ADC, AND, CMP, EOR, LDA, ORA, SBC: imm, zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y
    {0x69, 2},
    {0x65, 3},
    {0x75, 4},
    {0x6D, 4},
    {0x7D, 4},
    {0x79, 4},
    {0x61, 6},
    {0x71, 5},
    {0x29, 2},
    {0x25, 3},
    {0x35, 4},
    {0x2D, 4},
    {0x3D, 4},
    {0x39, 4},
    {0x21, 6},
    {0x31, 5},
    {0xC9, 2},
    {0xC5, 3},
    {0xD5, 4},
    {0xCD, 4},
    {0xDD, 4},
    {0xD9, 4},
    {0xC1, 6},
    {0xD1, 5},
    {0x49, 2},
    {0x45, 3},
    {0x55, 4},
    {0x4D, 4},
    {0x5D, 4},
    {0x59, 4},
    {0x41, 6},
    {0x51, 5},
    {0xA9, 2},
    {0xA5, 3},
    {0xB5, 4},
    {0xAD, 4},
    {0xBD, 4},
    {0xB9, 4},
    {0xA1, 6},
    {0xB1, 5},
    {0x09, 2},
    {0x05, 3},
    {0x15, 4},
    {0x0D, 4},
    {0x1D, 4},
    {0x19, 4},
    {0x01, 6},
    {0x11, 5},
    {0xE9, 2},
    {0xE5, 3},
    {0xF5, 4},
    {0xED, 4},
    {0xFD, 4},
    {0xF9, 4},
    {0xE1, 6},
    {0xF1, 5},
    // STA: zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y
    {0x85, 3},
    {0x95, 4},
    {0x8D, 4},
    {0x9D, 5},
    {0x99, 5},
    {0x81, 6},
    {0x91, 6},
    // ASL, LSR, ROL, ROR: accumulator, zp, zp,X, abs, abs,X
    {0x0A, 2},
    {0x06, 5},
    {0x16, 6},
    {0x0E, 6},
    {0x1E, 7},
    {0x4A, 2},
    {0x46, 5},
    {0x56, 6},
    {0x4E, 6},
    {0x5E, 7},
    {0x2A, 2},
    {0x26, 5},
    {0x36, 6},
    {0x2E, 6},
    {0x3E, 7},
    {0x6A, 2},
    {0x66, 5},
    {0x76, 6},
    {0x6E, 6},
    {0x7E, 7},
    // INC, DEC: zp, zp,X, abs, abs,X
    {0xE6, 5},
    {0xF6, 6},
    {0xEE, 6},
    {0xFE, 7},
    {0xC6, 5},
    {0xD6, 6},
    {0xCE, 6},
    {0xDE, 7},
    // LDX: imm, zp, zp,Y, abs, abs,Y; LDY: imm, zp, zp,X, abs, abs,X
    {0xA2, 2},
    {0xA6, 3},
    {0xB6, 4},
    {0xAE, 4},
    {0xBE, 4},
    {0xA0, 2},
    {0xA4, 3},
    {0xB4, 4},
    {0xAC, 4},
    {0xBC, 4},
    // STX: zp, zp,Y, abs; STY: zp, zp,X, abs
    {0x86, 3},
    {0x96, 4},
    {0x8E, 4},
    {0x84, 3},
    {0x94, 4},
    {0x8C, 4},
    // CPX, CPY: imm, zp, abs; BIT: zp, abs
    {0xE0, 2},
    {0xE4, 3},
    {0xEC, 4},
    {0xC0, 2},
    {0xC4, 3},
    {0xCC, 4},
    {0x24, 3},
    {0x2C, 4},
    // Branches: BPL, BMI, BVC, BVS, BCC, BCS, BNE, BEQ
    {0x10, 2},
    {0x30, 2},
    {0x50, 2},
    {0x70, 2},
    {0x90, 2},
    {0xB0, 2},
    {0xD0, 2},
    {0xF0, 2},
    // Jumps, calls, returns, interrupts
    {0x4C, 3},
    {0x6C, 5},
    {0x20, 6},
    {0x60, 6},
    {0x40, 6},
    {0x00, 7},
    // Stack
    {0x48, 3},
    {0x08, 3},
    {0x68, 4},
    {0x28, 4},
    // Implied: flags, transfers, increments, NOP
    {0x18, 2},
    {0x38, 2},
    {0x58, 2},
    {0x78, 2},
    {0xB8, 2},
    {0xD8, 2},
    {0xF8, 2},
    {0xAA, 2},
    {0xA8, 2},
    {0x8A, 2},
    {0x98, 2},
    {0xBA, 2},
    {0x9A, 2},
    {0xE8, 2},
    {0xC8, 2},
    {0xCA, 2},
    {0x88, 2},
    {0xEA, 2},
};

// Read-modify-write instructions on memory, which the NES core counts at 6 cycles in every mode.
constexpr std::uint8_t kMemoryReadModifyWrite[] = {
    0x06, 0x16, 0x0E, 0x1E, 0x46, 0x56, 0x4E, 0x5E, 0x26, 0x36, 0x2E, 0x3E,
    0x66, 0x76, 0x6E, 0x7E, 0xE6, 0xF6, 0xEE, 0xFE, 0xC6, 0xD6, 0xCE, 0xDE,
};

CycleTable make_published() {
    CycleTable table;
    table.base.fill(2);
    for (auto [opcode, cycles] : kPublished) table.base[opcode] = cycles;
    table.branch_page_cross_cycle = true;
    return table;
}

CycleTable make_nes() {
    CycleTable table = make_published();
    for (auto opcode : kMemoryReadModifyWrite) table.base[opcode] = 6;
    table.branch_page_cross_cycle = false;
    return table;
}

}  // namespace

const CycleTable& published_cycle_table() {
    static const CycleTable table = make_published();
    return table;
}

const CycleTable& nes_cycle_table() {
    static const CycleTable table = make_nes();
    return table;
}

}  // namespace zentaris::mos6502
