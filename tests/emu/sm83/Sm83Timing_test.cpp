/*
 * Runs single instructions on a CPU wired to 64 KiB of plain memory and checks the clock cycles
 * that step() returns along with the registers and memory it leaves. The cycle tests build a new
 * bus and CPU for each opcode through cycles_of, so no opcode sees the effects of another. The
 * interrupt tests share a fixture in which requests are raised by writing IF and each step() is
 * either one instruction, one idle turn or one dispatch. Counts in the table are machine cycles,
 * while step() answers clock cycles, four to each machine cycle.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "emu/cpu/sm83/Sm83.h"
#include "tests/emu/sm83/Sm83TestBus.h"

namespace zentaris::sm83 {
namespace {

using testing::Sm83TestBus;

// Lies above the interrupt vectors 0x40 to 0x60, so a program counter there can only come from a
// dispatch.
constexpr std::uint16_t kTimingStart = 0x0100;

// The published machine-cycle counts of the unprefixed opcodes, conditional branches not taken; the 0xCB
// prefix is counted by its own table and the undefined opcodes take one machine cycle.
constexpr int kMachineCycles[256] = {
    1, 3, 2, 2, 1, 1, 2, 1, 5, 2, 2, 2, 1, 1, 2, 1,  // 0x00
    1, 3, 2, 2, 1, 1, 2, 1, 3, 2, 2, 2, 1, 1, 2, 1,  // 0x10
    2, 3, 2, 2, 1, 1, 2, 1, 2, 2, 2, 2, 1, 1, 2, 1,  // 0x20
    2, 3, 2, 2, 3, 3, 3, 1, 2, 2, 2, 2, 1, 1, 2, 1,  // 0x30
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x40
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x50
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x60
    2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x70
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x80
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0x90
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0xA0
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,  // 0xB0
    2, 3, 3, 4, 3, 4, 2, 4, 2, 4, 3, 0, 3, 6, 2, 4,  // 0xC0
    2, 3, 3, 1, 3, 4, 2, 4, 2, 4, 3, 1, 3, 1, 2, 4,  // 0xD0
    3, 3, 2, 1, 1, 4, 2, 4, 4, 1, 4, 1, 1, 1, 2, 4,  // 0xE0
    3, 3, 2, 1, 1, 4, 2, 4, 3, 2, 4, 1, 1, 1, 2, 4,  // 0xF0
};

// Sixteen opcodes in four groups of four: JR, RET, JP and CALL, each with NZ, Z, NC and C.
bool is_conditional(int opcode) {
    switch (opcode) {
    case 0x20:
    case 0x28:
    case 0x30:
    case 0x38:
    case 0xC0:
    case 0xC8:
    case 0xD0:
    case 0xD8:
    case 0xC2:
    case 0xCA:
    case 0xD2:
    case 0xDA:
    case 0xC4:
    case 0xCC:
    case 0xD4:
    case 0xDC: return true;
    default: return false;
    }
}

// Machine cycles of a conditional branch when it is taken.
int taken_cycles(int opcode) {
    // The mask clears bits 3 to 5, which hold the condition, so the four variants of a branch fall
    // together: 0xDA & 0xC7 is 0xC2, a JP. Only meaningful for opcodes that is_conditional
    // accepts, since 0x00 would also match JR.
    switch (opcode & 0xC7) {
    case 0x00: return 3;  // JR
    case 0xC0: return 5;  // RET
    case 0xC2: return 4;  // JP
    default: return 6;    // CALL
    }
}

// F for which the opcode's condition (NZ, Z, NC, C) holds or fails.
std::uint8_t flags_for(int opcode, bool holds) {
    // Bits 3 and 4 number the condition as 0 NZ, 1 Z, 2 NC, 3 C. For 0xD2 this gives 2, so the
    // carry flag decides and the condition holds while it is clear.
    const int condition = opcode >> 3 & 3;
    const std::uint8_t flag = condition < 2 ? kFlagZ : kFlagC;
    const bool flag_set_holds = (condition & 1) != 0;
    // The flag is set exactly when the wanted outcome matches what a set flag means. For 0xD2
    // (NC), holds = true gives 0 and holds = false gives kFlagC.
    return flag_set_holds == holds ? flag : 0;
}

int cycles_of(std::uint8_t first, std::uint8_t second, std::uint8_t flags) {
    Sm83TestBus bus;
    bus.load(kTimingStart, {first, second, 0x00});
    Sm83 cpu(bus);
    // H puts HL in page 0xC0, so opcodes that write through HL touch neither the code at 0x0100
    // nor the stack below 0xD000.
    cpu.regs = {.f = flags, .h = 0xC0, .sp = 0xD000, .pc = kTimingStart};
    return cpu.step();
}

TEST(Sm83Cycles, EveryUnprefixedOpcodeTakesItsPublishedCount) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        // The table has 0 for the prefix, which has no count of its own; the next test covers what
        // follows it.
        if (opcode == 0xCB) continue;
        const auto op = static_cast<std::uint8_t>(opcode);
        EXPECT_EQ(cycles_of(op, 0, is_conditional(opcode) ? flags_for(opcode, false) : 0), kMachineCycles[opcode] * 4)
            << "opcode " << opcode;
        // Conditional opcodes are run twice: 0xC2 must give 3 * 4 = 12 with its condition failing
        // and 4 * 4 = 16 with it holding.
        if (is_conditional(opcode)) {
            EXPECT_EQ(cycles_of(op, 0, flags_for(opcode, true)), taken_cycles(opcode) * 4) << "taken opcode " << opcode;
        }
    }
}

TEST(Sm83Cycles, EveryPrefixedOpcodeTakesItsPublishedCount) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        const bool memory = (opcode & 7) == 6;
        const bool bit_test = (opcode >> 6) == 1;
        // Operand 6 is the byte at HL. A BIT test only reads it (0x46 gives 12), other operations
        // also write it back (0x86 gives 16), and register operands need no memory access (0x47
        // gives 8).
        const int expected = !memory ? 8 : bit_test ? 12 : 16;
        EXPECT_EQ(cycles_of(0xCB, static_cast<std::uint8_t>(opcode), 0), expected) << "CB " << opcode;
    }
}

// Memory starts as zeros, which are NOPs, and IE enables all five interrupts, so nothing is served
// until a test raises a request with interrupts on.
class Sm83Interrupts : public ::testing::Test {
protected:
    Sm83Interrupts() : cpu(bus) {
        cpu.regs = {.sp = 0xD000, .pc = kTimingStart};
        bus.memory[0xFFFF] = 0x1F;
    }

    void request(std::uint8_t bits) { bus.memory[0xFF0F] |= bits; }

    // Declared before cpu because members are built in this order and the CPU is constructed on
    // the bus.
    Sm83TestBus bus;
    Sm83 cpu;
};

// 0x14 has bits 2 and 4 set. Bit 2 wins, giving vector 0x40 + 2 * 8 = 0x50, and only its request
// is cleared, leaving 0x10. The return address 0x0100 is pushed high byte first.
TEST_F(Sm83Interrupts, DispatchServesTheLowestRequestInTwentyCycles) {
    cpu.ime = true;
    request(0x14);  // timer and joypad
    EXPECT_EQ(cpu.step(), 20);
    EXPECT_EQ(cpu.regs.pc, 0x50);
    EXPECT_EQ(cpu.regs.sp, 0xCFFE);
    EXPECT_EQ(bus.memory[0xCFFF], 0x01);
    EXPECT_EQ(bus.memory[0xCFFE], 0x00);
    EXPECT_FALSE(cpu.ime);
    EXPECT_EQ(bus.memory[0xFF0F], 0x10);
}

TEST_F(Sm83Interrupts, EachBitHasItsVector) {
    const std::uint16_t vectors[] = {0x40, 0x48, 0x50, 0x58, 0x60};
    for (int bit = 0; bit < 5; ++bit) {
        // Dispatch moves the program counter and turns ime off, so both are set again each round.
        // The served request is cleared by the CPU; otherwise a lower bit would win every later
        // round.
        cpu.regs.pc = kTimingStart;
        cpu.ime = true;
        request(static_cast<std::uint8_t>(1 << bit));
        cpu.step();
        EXPECT_EQ(cpu.regs.pc, vectors[bit]) << bit;
    }
}

TEST_F(Sm83Interrupts, DisabledInterruptIsNotServed) {
    cpu.ime = true;
    bus.memory[0xFFFF] = 0x01;
    request(0x04);
    EXPECT_EQ(cpu.step(), 4);
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 1);
}

// The request is pending from the start, so only the delay of EI keeps the second step from
// dispatching.
TEST_F(Sm83Interrupts, EiTakesEffectAfterTheNextInstruction) {
    bus.load(kTimingStart, {0xFB, 0x00, 0x00});
    request(0x01);
    cpu.step();  // EI
    EXPECT_FALSE(cpu.ime);
    cpu.step();  // the instruction after EI runs first
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 2);
    EXPECT_EQ(cpu.step(), 20);
    EXPECT_EQ(cpu.regs.pc, 0x40);
}

// The third step is where a surviving EI would dispatch; it runs the NOP instead.
TEST_F(Sm83Interrupts, DiCancelsAPendingEi) {
    bus.load(kTimingStart, {0xFB, 0xF3, 0x00, 0x00});
    request(0x01);
    cpu.step();
    cpu.step();
    cpu.step();
    EXPECT_FALSE(cpu.ime);
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 3);
}

TEST_F(Sm83Interrupts, RetiEnablesAtOnce) {
    bus.load(kTimingStart, {0xD9});
    // The return address is stored low byte first, so these bytes pop as 0x0200.
    bus.load(0xCFFE, {0x00, 0x02});
    cpu.regs.sp = 0xCFFE;
    request(0x01);
    EXPECT_EQ(cpu.step(), 16);
    EXPECT_TRUE(cpu.ime);
    EXPECT_EQ(cpu.regs.pc, 0x0200);
    EXPECT_EQ(cpu.step(), 20);
    EXPECT_EQ(cpu.regs.pc, 0x40);
}

TEST_F(Sm83Interrupts, HaltIdlesUntilARequestThenServesIt) {
    bus.load(kTimingStart, {0x76, 0x00});
    cpu.ime = true;
    EXPECT_EQ(cpu.step(), 4);
    EXPECT_TRUE(cpu.halted);
    // Each idle step costs 4 cycles and leaves the program counter just past HALT.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cpu.step(), 4);
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 1);
    request(0x04);
    EXPECT_EQ(cpu.step(), 20);
    EXPECT_FALSE(cpu.halted);
    EXPECT_EQ(cpu.regs.pc, 0x50);
    EXPECT_EQ(bus.memory[0xCFFE], 0x01);  // returns to the instruction after HALT
}

TEST_F(Sm83Interrupts, HaltWithInterruptsOffResumesWithoutServing) {
    bus.load(kTimingStart, {0x76, 0x3C});
    cpu.step();
    // Raised after HALT has run, so the CPU is already halted when the request arrives. With ime
    // off it wakes and executes INC A in the same step, leaving the request in IF.
    request(0x01);
    EXPECT_EQ(cpu.step(), 4);  // INC A
    EXPECT_FALSE(cpu.halted);
    EXPECT_EQ(cpu.regs.a, 1);
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 2);
    EXPECT_EQ(bus.memory[0xFF0F], 0x01);
}

TEST_F(Sm83Interrupts, StopSkipsItsOperandAndHalts) {
    bus.load(kTimingStart, {0x10, 0x00, 0x3C});
    EXPECT_EQ(cpu.step(), 4);
    EXPECT_TRUE(cpu.halted);
    EXPECT_EQ(cpu.regs.pc, kTimingStart + 2);
    request(0x10);
    cpu.step();
    EXPECT_EQ(cpu.regs.a, 1);
}

}  // namespace
}  // namespace zentaris::sm83
