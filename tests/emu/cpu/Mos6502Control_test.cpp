// Implied instructions, the stack, branches, jumps, interrupts, decimal mode, wrap rules and the opcodes
// outside the official set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/emu/cpu/Mos6502OperandFamilies.h"
#include "tests/emu/cpu/Mos6502TestMachine.h"

namespace zentaris::mos6502::testing {
namespace {

// The brace lists in the tables rely on this member order. The program counter is left out because
// the tests check it separately.
struct RegisterValues {
    std::uint8_t a, x, y, sp, p;
};

void set_registers(Machine& m, const RegisterValues& values) {
    m.cpu.regs.a = values.a;
    m.cpu.regs.x = values.x;
    m.cpu.regs.y = values.y;
    m.cpu.regs.sp = values.sp;
    m.cpu.regs.p = values.p;
}

void expectRegisters(const Machine& m, const RegisterValues& values) {
    EXPECT_EQ(m.cpu.regs.a, values.a);
    EXPECT_EQ(m.cpu.regs.x, values.x);
    EXPECT_EQ(m.cpu.regs.y, values.y);
    EXPECT_EQ(m.cpu.regs.sp, values.sp);
    EXPECT_EQ(m.cpu.regs.p, values.p);
}

// One instruction with the full register set before and after it, so a change to a register it
// should leave alone fails as well.
struct ImpliedCase {
    const char* name;
    std::uint8_t opcode;
    RegisterValues before;
    RegisterValues after;
};

// One-byte, two-cycle instructions.
const std::vector<ImpliedCase> kImplied = {
    //                         a     x     y     sp    p         a     x     y     sp    p
    {"TAX negative", 0xAA, {0x80, 0x00, 0x00, 0xFD, 0x26}, {0x80, 0x80, 0x00, 0xFD, 0xA4}},
    {"TAY zero", 0xA8, {0x00, 0x00, 0x05, 0xFD, 0x24}, {0x00, 0x00, 0x00, 0xFD, 0x26}},
    {"TXA", 0x8A, {0x00, 0x7F, 0x00, 0xFD, 0x26}, {0x7F, 0x7F, 0x00, 0xFD, 0x24}},
    {"TYA", 0x98, {0x00, 0x00, 0xF0, 0xFD, 0x24}, {0xF0, 0x00, 0xF0, 0xFD, 0xA4}},
    {"TSX sets flags", 0xBA, {0x00, 0x11, 0x00, 0x00, 0x24}, {0x00, 0x00, 0x00, 0x00, 0x26}},
    {"TXS keeps flags", 0x9A, {0x00, 0x00, 0x00, 0xFD, 0x24}, {0x00, 0x00, 0x00, 0x00, 0x24}},
    {"INX wraps", 0xE8, {0x00, 0xFF, 0x00, 0xFD, 0x24}, {0x00, 0x00, 0x00, 0xFD, 0x26}},
    {"INY negative", 0xC8, {0x00, 0x00, 0x7F, 0xFD, 0x24}, {0x00, 0x00, 0x80, 0xFD, 0xA4}},
    {"DEX wraps", 0xCA, {0x00, 0x00, 0x00, 0xFD, 0x24}, {0x00, 0xFF, 0x00, 0xFD, 0xA4}},
    {"DEY zero", 0x88, {0x00, 0x00, 0x01, 0xFD, 0x24}, {0x00, 0x00, 0x00, 0xFD, 0x26}},
    {"CLC", 0x18, {0, 0, 0, 0xFD, 0xE7}, {0, 0, 0, 0xFD, 0xE6}},
    {"SEC", 0x38, {0, 0, 0, 0xFD, 0x24}, {0, 0, 0, 0xFD, 0x25}},
    {"CLI", 0x58, {0, 0, 0, 0xFD, 0x24}, {0, 0, 0, 0xFD, 0x20}},
    {"SEI", 0x78, {0, 0, 0, 0xFD, 0x20}, {0, 0, 0, 0xFD, 0x24}},
    {"CLV", 0xB8, {0, 0, 0, 0xFD, 0x64}, {0, 0, 0, 0xFD, 0x24}},
    {"CLD", 0xD8, {0, 0, 0, 0xFD, 0x2C}, {0, 0, 0, 0xFD, 0x24}},
    {"SED", 0xF8, {0, 0, 0, 0xFD, 0x24}, {0, 0, 0, 0xFD, 0x2C}},
    {"NOP", 0xEA, {1, 2, 3, 0xFD, 0xE7}, {1, 2, 3, 0xFD, 0xE7}},
};

// In P, N is 0x80, V 0x40, D 0x08, I 0x04, Z 0x02 and C 0x01. In the TAX case X becomes 0x80, so P
// goes from 0x26 to 0xA4: Z is cleared and N set. TXS moves 0x00 yet leaves P at 0x24, because it
// touches no flags.
TEST(Mos6502Implied, RegisterAndFlagInstructions) {
    for (const auto& c : kImplied) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.load({c.opcode});
        set_registers(m, c.before);
        EXPECT_EQ(m.step(), 2);
        EXPECT_EQ(m.cpu.regs.pc, kProgramStart + 1);
        expectRegisters(m, c.after);
    }
}

// The two P values differ only in the flag the branch tests, so nothing else can explain a
// different outcome.
struct BranchCase {
    const char* name;
    std::uint8_t opcode;
    std::uint8_t takenP;
    std::uint8_t notTakenP;
};

// Opcodes come in pairs on one flag with the values swapped: BPL is taken with N clear (0x24) and
// BMI with N set (0xA4).
const std::vector<BranchCase> kBranches = {
    {"BPL", 0x10, 0x24, 0xA4}, {"BMI", 0x30, 0xA4, 0x24}, {"BVC", 0x50, 0x24, 0x64}, {"BVS", 0x70, 0x64, 0x24},
    {"BCC", 0x90, 0x24, 0x25}, {"BCS", 0xB0, 0x25, 0x24}, {"BNE", 0xD0, 0x24, 0x26}, {"BEQ", 0xF0, 0x26, 0x24},
};

TEST(Mos6502Branches, TakenAndNotTakenOnBothTables) {
    for (const auto& c : kBranches) {
        for (const CycleTable* table : {&nes_cycle_table(), &published_cycle_table()}) {
            SCOPED_TRACE(c.name);
            Machine taken(*table);
            // The offset counts from the next instruction: 0x0202 + 0x10 = 0x0212. A taken branch
            // costs one cycle more than the two of one not taken.
            taken.load({c.opcode, 0x10});
            taken.cpu.regs.p = c.takenP;
            EXPECT_EQ(taken.step(), 3);
            EXPECT_EQ(taken.cpu.regs.pc, 0x0212);

            Machine notTaken(*table);
            notTaken.load({c.opcode, 0x10});
            notTaken.cpu.regs.p = c.notTakenP;
            EXPECT_EQ(notTaken.step(), 2);
            EXPECT_EQ(notTaken.cpu.regs.pc, 0x0202);

            Machine backwards(*table);
            // 0xFE is -2 as a signed offset, so 0x0202 - 2 leads back to the branch itself.
            backwards.load({c.opcode, 0xFE});
            backwards.cpu.regs.p = c.takenP;
            backwards.step();
            EXPECT_EQ(backwards.cpu.regs.pc, kProgramStart);
        }
    }
}

TEST(Mos6502Branches, PageCrossCostsACycleOnlyOnThePublishedTable) {
    // Two cycles plus one for the taken branch give 3; the published table adds another because
    // the target lies in page 3 and the next instruction, 0x02F2, in page 2.
    for (auto [table, cycles] : {std::pair{&nes_cycle_table(), 3}, std::pair{&published_cycle_table(), 4}}) {
        Machine m(*table);
        m.cpu.regs.pc = 0x02F0;
        m.load({0xD0, 0x20}, 0x02F0);  // BNE to 0x0312
        EXPECT_EQ(m.step(), cycles);
        EXPECT_EQ(m.cpu.regs.pc, 0x0312);
    }
}

TEST(Mos6502Stack, PushAndPullWithTheStatusBitRules) {
    Machine m;
    m.load({0x48, 0x08, 0xA9, 0x00, 0x28, 0x68});  // PHA PHP LDA #0 PLP PLA
    m.cpu.regs.a = 0x9C;
    // Bits 4 and 5 start clear, so their appearance in the pushed byte, 0xC1 | 0x30 = 0xF1, must
    // come from PHP.
    m.cpu.regs.p = 0xC1;
    EXPECT_EQ(m.step(), 3);
    EXPECT_EQ(m.bus.memory[0x01FD], 0x9C);
    EXPECT_EQ(m.step(), 3);
    EXPECT_EQ(m.bus.memory[0x01FC], 0xF1) << "PHP pushes bits 4 and 5 set";
    EXPECT_EQ(m.cpu.regs.sp, 0xFB);
    // LDA #0 wipes A and changes N and Z, so the values checked below can only come from the
    // stack.
    m.step();
    EXPECT_EQ(m.step(), 4);
    EXPECT_EQ(m.cpu.regs.p, 0xE1) << "PLP clears bit 4 and sets bit 5";
    EXPECT_EQ(m.step(), 4);
    EXPECT_EQ(m.cpu.regs.a, 0x9C);
    // PLA sets N and Z from 0x9C, and P already had N set and Z clear, so it stays 0xE1.
    EXPECT_EQ(m.cpu.regs.p, 0xE1);
    EXPECT_EQ(m.cpu.regs.sp, 0xFD);
}

TEST(Mos6502Stack, PointerWrapsWithinPageOne) {
    Machine m;
    m.load({0x48, 0x68});
    // A push stores first and then decrements, so 0x42 lands at 0x0100 and the pointer wraps to
    // 0xFF. The pull increments back to 0x00 before it reads.
    m.cpu.regs.sp = 0x00;
    m.cpu.regs.a = 0x42;
    m.step();
    EXPECT_EQ(m.bus.memory[0x0100], 0x42);
    EXPECT_EQ(m.cpu.regs.sp, 0xFF);
    m.cpu.regs.a = 0;
    m.step();
    EXPECT_EQ(m.cpu.regs.a, 0x42);
    EXPECT_EQ(m.cpu.regs.sp, 0x00);
}

TEST(Mos6502Jumps, AbsoluteAndIndirectWithThePageBug) {
    Machine m;
    m.load({0x4C, 0x00, 0x04});
    EXPECT_EQ(m.step(), 3);
    EXPECT_EQ(m.cpu.regs.pc, 0x0400);

    m.load({0x6C, 0xFF, 0x02}, 0x0400);  // JMP (0x02FF)
    m.bus.memory[0x02FF] = 0x34;
    // Written only after the first jump has run, because this address held that jump's opcode.
    m.bus.memory[0x0200] = 0x12;  // the high byte comes from the start of the same page
    // A decoy: if the pointer carried into the next page, the jump would go to 0x9934.
    m.bus.memory[0x0300] = 0x99;
    EXPECT_EQ(m.step(), 5);
    EXPECT_EQ(m.cpu.regs.pc, 0x1234);
}

// JSR at 0x0200 pushes 0x0202, high byte first, and RTS adds one to reach 0x0203. Both pushed
// bytes are 0x02, so this test can't tell their order apart.
TEST(Mos6502Jumps, SubroutineCallAndReturn) {
    Machine m;
    m.load({0x20, 0x34, 0x12});
    m.load({0x60}, 0x1234);
    EXPECT_EQ(m.step(), 6);
    EXPECT_EQ(m.cpu.regs.pc, 0x1234);
    EXPECT_EQ(m.bus.memory[0x01FD], 0x02);
    EXPECT_EQ(m.bus.memory[0x01FC], 0x02) << "JSR pushes the address of its last byte";
    EXPECT_EQ(m.step(), 6);
    EXPECT_EQ(m.cpu.regs.pc, 0x0203);
    EXPECT_EQ(m.cpu.regs.sp, 0xFD);
}

TEST(Mos6502Interrupts, BreakAndReturnFromInterrupt) {
    Machine m;
    m.load({0x00, 0xFF});
    // The vector is stored low byte first: 0x00, 0x90 means 0x9000.
    m.bus.memory[0xFFFE] = 0x00;
    m.bus.memory[0xFFFF] = 0x90;
    m.load({0x40}, 0x9000);
    m.cpu.regs.p = 0xC3;
    EXPECT_EQ(m.step(), 7);
    EXPECT_EQ(m.cpu.regs.pc, 0x9000);
    EXPECT_EQ(m.bus.memory[0x01FD], 0x02);
    EXPECT_EQ(m.bus.memory[0x01FC], 0x02) << "BRK pushes its address + 2";
    EXPECT_EQ(m.bus.memory[0x01FB], 0xF3);
    EXPECT_EQ(m.cpu.regs.p, 0xC7);
    EXPECT_EQ(m.step(), 6);
    EXPECT_EQ(m.cpu.regs.pc, 0x0202);
    EXPECT_EQ(m.cpu.regs.p, 0xE3) << "RTI clears bit 4 and sets bit 5";
}

TEST(Mos6502Interrupts, NonMaskableInterruptPushesStatusWithoutBreak) {
    Machine m;
    m.bus.memory[0xFFFA] = 0x00;
    m.bus.memory[0xFFFB] = 0x81;
    m.cpu.regs.pc = 0x8123;
    m.cpu.regs.p = 0xFB;
    m.cpu.nmi(m.bus);
    EXPECT_EQ(m.cpu.regs.pc, 0x8100);
    EXPECT_EQ(m.bus.memory[0x01FD], 0x81);
    EXPECT_EQ(m.bus.memory[0x01FC], 0x23);
    EXPECT_EQ(m.bus.memory[0x01FB], 0xEB);
    EXPECT_EQ(m.cpu.regs.p, 0xFF);
}

TEST(Mos6502Reset, PowerOnReadsTheResetVector) {
    Machine m;
    m.bus.memory[0xFFFC] = 0x34;
    m.bus.memory[0xFFFD] = 0x82;
    // A nonzero value, so the zero expected below proves that power_on clears A.
    m.cpu.regs.a = 9;
    m.cpu.power_on(m.bus);
    EXPECT_EQ(m.cpu.regs.pc, 0x8234);
    expectRegisters(m, {0, 0, 0, 0xFD, 0x24});
}

// One set of inputs with two expected outcomes: with decimal arithmetic and with D ignored.
struct DecimalCase {
    const char* name;
    std::uint8_t opcode;  // immediate ADC or SBC
    std::uint8_t a, operand, p;
    std::uint8_t decimalA, decimalP;
    std::uint8_t binaryA, binaryP;
};

// Each p has D (0x08) set, and C is the carry in for ADC or "no borrow" for SBC. 58 + 46 + 1 is
// 105 in decimal, so A is 05 with C set; the binary sum is 0x9F with N and V set. In "ADC keeps V"
// the result is 0x46 both ways, but decimal mode leaves the old V (0x6C) and binary recomputes it
// to clear (0x2C). SBC 46 - 12 starts with C clear and so takes off one more, giving 33.
const std::vector<DecimalCase> kDecimal = {
    {"ADC 09 + 01", 0x69, 0x09, 0x01, 0x2C, 0x10, 0x2C, 0x0A, 0x2C},
    {"ADC 99 + 01 carries to zero", 0x69, 0x99, 0x01, 0x2C, 0x00, 0x2F, 0x9A, 0xAC},
    {"ADC 58 + 46 + carry", 0x69, 0x58, 0x46, 0x2D, 0x05, 0x2D, 0x9F, 0xEC},
    {"ADC keeps V", 0x69, 0x12, 0x34, 0x6C, 0x46, 0x6C, 0x46, 0x2C},
    {"SBC 10 - 01", 0xE9, 0x10, 0x01, 0x2D, 0x09, 0x2D, 0x0F, 0x2D},
    {"SBC 00 - 01 borrows", 0xE9, 0x00, 0x01, 0x2D, 0x99, 0xAC, 0xFF, 0xAC},
    {"SBC 46 - 12 - borrow", 0xE9, 0x46, 0x12, 0x2C, 0x33, 0x2D, 0x33, 0x2D},
};

TEST(Mos6502Decimal, OnlyTheDecimalVariantHonoursD) {
    for (const auto& c : kDecimal) {
        SCOPED_TRACE(c.name);
        // D is set in P for both runs; only the setting passed to the Machine decides whether it
        // has an effect.
        for (bool decimal_mode : {true, false}) {
            Machine m(published_cycle_table(), decimal_mode);
            m.load({c.opcode, c.operand});
            m.cpu.regs.a = c.a;
            m.cpu.regs.p = c.p;
            m.step();
            EXPECT_EQ(m.cpu.regs.a, decimal_mode ? c.decimalA : c.binaryA);
            EXPECT_EQ(m.cpu.regs.p, decimal_mode ? c.decimalP : c.binaryP);
        }
    }
}

TEST(Mos6502Wrap, AbsoluteIndexedAndIndirectIndexedWrapAtTheTopOfMemory) {
    Machine m;
    // Addresses are cut to 16 bits: 0xFFF0 + 0x20 = 0x10010 becomes 0x0010, and 0xFFF0 + 0x21
    // becomes 0x0011.
    m.load({0xBD, 0xF0, 0xFF, 0x9D, 0xF0, 0xFF, 0xB1, 0x40});  // LDA 0xFFF0,X  STA 0xFFF0,X  LDA (0x40),Y
    m.cpu.regs.x = 0x20;
    m.cpu.regs.y = 0x21;
    m.bus.memory[0x0010] = 0x77;
    m.bus.memory[0x0040] = 0xF0;
    m.bus.memory[0x0041] = 0xFF;
    // Must be overwritten by the STA; if the store went elsewhere, the last load would return
    // 0x66.
    m.bus.memory[0x0011] = 0x66;
    m.step();
    EXPECT_EQ(m.cpu.regs.a, 0x77);
    m.cpu.regs.a = 0x55;
    m.cpu.regs.x = 0x21;
    m.step();
    EXPECT_EQ(m.bus.memory[0x0011], 0x55);
    // Cleared so that the final 0x55 has to be read back through the pointer at 0x40.
    m.cpu.regs.a = 0;
    m.step();
    EXPECT_EQ(m.cpu.regs.a, 0x55);
}

// The official opcodes exercised by this file and the operand tests.
std::set<int> testedOfficialOpcodes() {
    std::set<int> opcodes;
    for (const Family* family : operandFamilies()) {
        for (const auto& encoding : family->encodings) opcodes.insert(encoding.opcode);
    }
    for (const auto& c : kImplied) opcodes.insert(c.opcode);
    for (const auto& c : kBranches) opcodes.insert(c.opcode);
    // The opcodes of the hand-written stack, jump and interrupt tests, which no table lists. They
    // must be kept in step with those tests by hand.
    for (int opcode : {0x48, 0x08, 0x68, 0x28, 0x4C, 0x6C, 0x20, 0x60, 0x00, 0x40}) opcodes.insert(opcode);
    return opcodes;
}

// A set drops duplicates, so 151 also shows that no two entries share an opcode: 115 operand
// encodings, 18 implied, 8 branches and the 10 listed by hand.
TEST(Mos6502Coverage, TheTestsExerciseAllOfficialOpcodes) { EXPECT_EQ(testedOfficialOpcodes().size(), 151u); }

TEST(Mos6502Unofficial, EveryOtherOpcodeIsAOneByteTwoCycleNoOp) {
    const auto official = testedOfficialOpcodes();
    int checked = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (official.count(opcode) != 0) continue;
        for (const CycleTable* table : {&nes_cycle_table(), &published_cycle_table()}) {
            SCOPED_TRACE(opcode);
            Machine m(*table);
            // The bytes behind the opcode form LDA #1. An opcode that took an operand would move
            // pc too far, and one that ran on into the LDA would change A.
            m.load({static_cast<std::uint8_t>(opcode), 0xA9, 0x01});
            set_registers(m, {1, 2, 3, 0xFD, 0x24});
            EXPECT_EQ(m.step(), 2);
            EXPECT_EQ(m.cpu.regs.pc, kProgramStart + 1);
            expectRegisters(m, {1, 2, 3, 0xFD, 0x24});
        }
        ++checked;
    }
    // 256 - 151 = 105; this catches a loop that skipped too much.
    EXPECT_EQ(checked, 105);
}

}  // namespace
}  // namespace zentaris::mos6502::testing
