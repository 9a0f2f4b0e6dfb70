// Every official instruction that takes an operand, in every addressing mode, on both cycle tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/emu/cpu/Mos6502OperandFamilies.h"
#include "tests/emu/cpu/Mos6502TestMachine.h"

namespace zentaris::mos6502::testing {
namespace {

// The bytes that follow the opcode, and the address at which the instruction should then find its
// operand.
struct Placement {
    std::vector<std::uint8_t> operandBytes;
    std::uint16_t address = 0;
};

// Sets up index registers and pointers so that the mode reaches its effective address through the wrap
// rules: zero-page indexing and pointer bytes wrap within page 0, absolute indexing crosses a page.
Placement place(Mode mode, Machine& m) {
    auto& memory = m.bus.memory;
    auto& regs = m.cpu.regs;
    switch (mode) {
    // The operand is the instruction's own second byte, so runCase writes memIn over this 0x00.
    case Mode::Immediate: return {{0x00}, kProgramStart + 1};
    case Mode::ZeroPage: return {{0x42}, 0x0042};
    // 0xF0 + 0x20 = 0x110, which wraps to 0x10 within page 0.
    case Mode::ZeroPageX: regs.x = 0x20; return {{0xF0}, 0x0010};
    case Mode::ZeroPageY: regs.y = 0x20; return {{0xF0}, 0x0010};
    case Mode::Absolute: return {{0x34, 0x12}, 0x1234};
    case Mode::AbsoluteX: regs.x = 0x20; return {{0xF0, 0x12}, 0x1310};
    case Mode::AbsoluteY: regs.y = 0x20; return {{0xF0, 0x12}, 0x1310};
    case Mode::IndirectX:
        // 0xFA + 0x05 = 0xFF, so the pointer's low byte is at 0x00FF and its high byte wraps to
        // 0x0000, giving 0x0578.
        regs.x = 0x05;
        memory[0x00FF] = 0x78;
        memory[0x0000] = 0x05;
        return {{0xFA}, 0x0578};
    case Mode::IndirectY:
        // Y is added after the pointer is read: 0x05F8 + 0x10 = 0x0608, across a page.
        regs.y = 0x10;
        memory[0x00FF] = 0xF8;
        memory[0x0000] = 0x05;
        return {{0xFF}, 0x0608};
    case Mode::Accumulator: return {{}, 0};
    }
    return {};
}

// Returns a reference, so runCase uses it both to set and to check. None would fall through to A,
// which is why callers test for it first.
std::uint8_t& registerOf(Machine& m, Reg reg) {
    switch (reg) {
    case Reg::X: return m.cpu.regs.x;
    case Reg::Y: return m.cpu.regs.y;
    default: return m.cpu.regs.a;
    }
}

void runCase(const OperandCase& c, const Encoding& encoding, bool nes) {
    SCOPED_TRACE(std::string(c.name) + " " + modeName(encoding.mode) + (nes ? " (NES cycles)" : " (published cycles)"));
    Machine m(nes ? nes_cycle_table() : published_cycle_table());
    Placement placement = place(encoding.mode, m);
    m.bus.memory[kProgramStart] = encoding.opcode;
    // Has to come before memIn is stored, because in immediate mode both go to the same address.
    for (std::size_t i = 0; i < placement.operandBytes.size(); ++i) {
        m.bus.memory[kProgramStart + 1 + i] = placement.operandBytes[i];
    }
    if (encoding.mode == Mode::Accumulator) {
        m.cpu.regs.a = c.memIn;
    } else {
        m.bus.memory[placement.address] = c.memIn;
    }
    // Runs after place has set the index register. That works because no family is indexed by the
    // register its cases load: LDX and STX use Y, LDY and STY use X.
    if (c.reg != Reg::None) registerOf(m, c.reg) = c.regIn;
    m.cpu.regs.p = c.pIn;

    const int cycles = m.step();

    EXPECT_EQ(cycles, nes ? encoding.nesCycles : encoding.publishedCycles);
    // Opcode plus operand bytes: 1 for accumulator mode, up to 3 for absolute.
    EXPECT_EQ(m.cpu.regs.pc, kProgramStart + 1 + placement.operandBytes.size());
    EXPECT_EQ(m.cpu.regs.p, c.pOut);
    if (encoding.mode == Mode::Accumulator) {
        EXPECT_EQ(m.cpu.regs.a, c.memOut);
    } else {
        EXPECT_EQ(m.bus.memory[placement.address], c.memOut);
    }
    if (c.reg != Reg::None) {
        EXPECT_EQ(registerOf(m, c.reg), c.regOut);
    }
}

TEST(Mos6502Operands, EveryCaseInEveryModeOnBothCycleTables) {
    for (const auto& c : operandCases()) {
        for (const auto& encoding : c.family->encodings) {
            runCase(c, encoding, true);
            runCase(c, encoding, false);
        }
    }
}

// A family without a case would otherwise go untested unnoticed, since the test above loops over
// cases, not families.
TEST(Mos6502Operands, TablesCoverEveryFamilyTheyDeclare) {
    std::set<const Family*> tested;
    for (const auto& c : operandCases()) tested.insert(c.family);
    EXPECT_EQ(tested.size(), operandFamilies().size());
}

}  // namespace
}  // namespace zentaris::mos6502::testing
