/*
 * Runs single SM83 instructions on a test bus and compares registers, flags, memory and cycle
 * counts with expected values. A table of named cases covers individual instructions, and loops
 * then build the opcodes of the regular blocks from operation, bit and operand numbers. In each
 * test the program bytes go to 0x0100, the registers are set after the CPU is made, and each call
 * of step runs one instruction. The loops share set_operand and operand, which translate the
 * three-bit operand code into a register or the memory cell at 0xC000.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "emu/cpu/sm83/Sm83.h"
#include "tests/emu/sm83/Sm83TestBus.h"

namespace zentaris::sm83 {
namespace {

using testing::Sm83TestBus;

// Short names for the flag masks keep the tables readable; `Z | H` means both are set and the
// other two are clear.
constexpr std::uint8_t Z = kFlagZ;
constexpr std::uint8_t N = kFlagN;
constexpr std::uint8_t H = kFlagH;
constexpr std::uint8_t C = kFlagC;

// Relative jumps and pushed return addresses in the tables are worked out from this address, so
// changing it would change their expected values.
constexpr std::uint16_t kStart = 0x0100;

using Memory = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

// One instruction run from 0x0100: registers before and after, the cycles it takes, and the memory it
// reads and writes.
struct InstructionCase {
    // Also becomes part of the GoogleTest name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    // The opcode and its operand bytes, with 16-bit operands low byte first: 0x34, 0x12 means
    // 0x1234.
    std::vector<std::uint8_t> program;
    // Registers that are not named keep their default value. Any pc given here is replaced by the
    // start address.
    Sm83Registers before;
    // Every register is compared, so those the instruction leaves alone must be repeated here. The
    // pc must be given too: 0x101 after a one-byte instruction.
    Sm83Registers after;
    // Counted in clock cycles, where NOP takes 4. Conditional jumps differ: JR takes 12 when taken
    // and 8 when not.
    int cycles;
    Memory memory_before = {};
    Memory memory_after = {};
};

// GoogleTest finds this function through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const InstructionCase& c, std::ostream* out) { *out << c.name; }

class Sm83Instruction : public ::testing::TestWithParam<InstructionCase> {};

TEST_P(Sm83Instruction, GivesItsResultFlagsAndCycles) {
    const InstructionCase& c = GetParam();
    Sm83TestBus bus;
    for (std::size_t i = 0; i < c.program.size(); ++i) bus.memory[kStart + i] = c.program[i];
    // Written after the program, so a case that listed an address inside its own program would
    // replace that byte.
    for (auto [address, value] : c.memory_before) bus.memory[address] = value;
    Sm83 cpu(bus);
    cpu.regs = c.before;
    // Must follow the assignment of the registers, which would otherwise reset pc.
    cpu.regs.pc = kStart;

    // Exactly one instruction runs, and everything below looks at the state it leaves.
    EXPECT_EQ(cpu.step(), c.cycles);

    const Sm83Registers& r = cpu.regs;
    const Sm83Registers& e = c.after;
    EXPECT_EQ(r.a, e.a) << "A";
    EXPECT_EQ(r.f, e.f) << "F";
    EXPECT_EQ(r.b, e.b) << "B";
    EXPECT_EQ(r.c, e.c) << "C";
    EXPECT_EQ(r.d, e.d) << "D";
    EXPECT_EQ(r.e, e.e) << "E";
    EXPECT_EQ(r.h, e.h) << "H";
    EXPECT_EQ(r.l, e.l) << "L";
    EXPECT_EQ(r.sp, e.sp) << "SP";
    EXPECT_EQ(r.pc, e.pc) << "PC";
    // Only the listed addresses are compared. A case with an empty list checks registers and
    // cycles alone.
    for (auto [address, value] : c.memory_after) EXPECT_EQ(bus.memory[address], value) << "memory " << address;
}

// Relative jumps count from the next instruction: 0x18 0xFE adds -2 to 0x102 and lands on 0x100,
// and 0x38 0x80 adds -128 and lands on 0x82. CALL pushes the address after itself, 0x0103, with
// 0x01 at 0xCFFF and 0x03 at 0xCFFE. Adding a signed byte to SP takes H and C from the low byte as
// an unsigned sum: 0x02 + 0xFE carries out of bits 3 and 7, so both are set although SP falls from
// 0x1002 to 0x1000.
const std::vector<InstructionCase> kInstructionCases = {
    // Loads.
    {"LD_BC_nn", {0x01, 0x34, 0x12}, {}, {.b = 0x12, .c = 0x34, .pc = 0x103}, 12},
    {"LD_SP_nn", {0x31, 0xFE, 0xFF}, {}, {.sp = 0xFFFE, .pc = 0x103}, 12},
    {"LD_indBC_A",
     {0x02},
     {.a = 0x5A, .b = 0xC0, .c = 0x10},
     {.a = 0x5A, .b = 0xC0, .c = 0x10, .pc = 0x101},
     8,
     {},
     {{0xC010, 0x5A}}},
    {"LD_A_indDE", {0x1A}, {.d = 0xC0, .e = 0x20}, {.a = 0x77, .d = 0xC0, .e = 0x20, .pc = 0x101}, 8, {{0xC020, 0x77}}},
    {"LD_indHLplus_A",
     {0x22},
     {.a = 1, .h = 0xC0, .l = 0xFF},
     {.a = 1, .h = 0xC1, .l = 0x00, .pc = 0x101},
     8,
     {},
     {{0xC0FF, 1}}},
    {"LD_A_indHLminus",
     {0x3A},
     {.h = 0xC1, .l = 0x00},
     {.a = 0x99, .h = 0xC0, .l = 0xFF, .pc = 0x101},
     8,
     {{0xC100, 0x99}}},
    {"LD_indHL_n", {0x36, 0x42}, {.h = 0xC0}, {.h = 0xC0, .pc = 0x102}, 12, {}, {{0xC000, 0x42}}},
    {"LD_H_n", {0x26, 0x99}, {}, {.h = 0x99, .pc = 0x102}, 8},
    {"LD_indnn_SP",
     {0x08, 0x00, 0xC0},
     {.sp = 0xBEEF},
     {.sp = 0xBEEF, .pc = 0x103},
     20,
     {},
     {{0xC000, 0xEF}, {0xC001, 0xBE}}},
    {"LDH_indn_A", {0xE0, 0x80}, {.a = 0x3C}, {.a = 0x3C, .pc = 0x102}, 12, {}, {{0xFF80, 0x3C}}},
    {"LDH_A_indn", {0xF0, 0x81}, {}, {.a = 0x11, .pc = 0x102}, 12, {{0xFF81, 0x11}}},
    {"LD_indC_A", {0xE2}, {.a = 5, .c = 0x82}, {.a = 5, .c = 0x82, .pc = 0x101}, 8, {}, {{0xFF82, 5}}},
    {"LD_A_indC", {0xF2}, {.c = 0x83}, {.a = 0x66, .c = 0x83, .pc = 0x101}, 8, {{0xFF83, 0x66}}},
    {"LD_indnn_A", {0xEA, 0x34, 0xC2}, {.a = 9}, {.a = 9, .pc = 0x103}, 16, {}, {{0xC234, 9}}},
    {"LD_A_indnn", {0xFA, 0x35, 0xC2}, {}, {.a = 0xAB, .pc = 0x103}, 16, {{0xC235, 0xAB}}},
    {"LD_SP_HL", {0xF9}, {.h = 0xD0}, {.h = 0xD0, .sp = 0xD000, .pc = 0x101}, 8},
    {"LD_HL_SPplus_carries",
     {0xF8, 0x01},
     {.sp = 0x00FF},
     {.f = H | C, .h = 0x01, .l = 0x00, .sp = 0x00FF, .pc = 0x102},
     12},
    {"LD_HL_SPminus_clears_Z_N", {0xF8, 0xFF}, {.f = Z | N}, {.h = 0xFF, .l = 0xFF, .pc = 0x102}, 12},
    {"ADD_SP_negative_carries", {0xE8, 0xFE}, {.sp = 0x1002}, {.f = H | C, .sp = 0x1000, .pc = 0x102}, 16},
    // 8-bit increments and decrements keep C.
    {"INC_B_half_carry", {0x04}, {.f = C, .b = 0x0F}, {.f = H | C, .b = 0x10, .pc = 0x101}, 4},
    {"INC_A_to_zero", {0x3C}, {.a = 0xFF}, {.a = 0, .f = Z | H, .pc = 0x101}, 4},
    {"DEC_C_to_zero", {0x0D}, {.c = 1}, {.f = Z | N, .c = 0, .pc = 0x101}, 4},
    {"DEC_E_half_borrow", {0x1D}, {.f = C, .e = 0x10}, {.f = N | H | C, .e = 0x0F, .pc = 0x101}, 4},
    {"INC_indHL", {0x34}, {.h = 0xC0}, {.f = H, .h = 0xC0, .pc = 0x101}, 12, {{0xC000, 0x7F}}, {{0xC000, 0x80}}},
    {"DEC_indHL", {0x35}, {.h = 0xC0}, {.f = N | H, .h = 0xC0, .pc = 0x101}, 12, {{0xC000, 0x00}}, {{0xC000, 0xFF}}},
    // 16-bit increments and decrements touch no flag.
    {"INC_DE_wraps", {0x13}, {.f = Z, .d = 0xFF, .e = 0xFF}, {.f = Z, .pc = 0x101}, 8},
    {"DEC_SP_wraps", {0x3B}, {}, {.sp = 0xFFFF, .pc = 0x101}, 8},
    {"ADD_HL_BC_carries_keep_Z",
     {0x09},
     {.f = Z | N, .b = 0x70, .c = 0x01, .h = 0x8F, .l = 0xFF},
     {.f = Z | H | C, .b = 0x70, .c = 0x01, .h = 0x00, .l = 0x00, .pc = 0x101},
     8},
    {"ADD_HL_SP", {0x39}, {.h = 0x10, .sp = 0x0100}, {.h = 0x11, .sp = 0x0100, .pc = 0x101}, 8},
    // Rotations of A always clear Z.
    {"RLCA", {0x07}, {.a = 0x85, .f = Z}, {.a = 0x0B, .f = C, .pc = 0x101}, 4},
    {"RRCA", {0x0F}, {.a = 0x01}, {.a = 0x80, .f = C, .pc = 0x101}, 4},
    {"RLA_to_zero_keeps_Z_clear", {0x17}, {.a = 0x80}, {.a = 0x00, .f = C, .pc = 0x101}, 4},
    {"RRA_carry_in", {0x1F}, {.a = 0x01, .f = C}, {.a = 0x80, .f = C, .pc = 0x101}, 4},
    {"CPL", {0x2F}, {.a = 0x35, .f = Z | C}, {.a = 0xCA, .f = Z | N | H | C, .pc = 0x101}, 4},
    {"SCF", {0x37}, {.f = Z | N | H}, {.f = Z | C, .pc = 0x101}, 4},
    {"CCF", {0x3F}, {.f = N | H | C}, {.f = 0, .pc = 0x101}, 4},
    {"NOP", {0x00}, {.a = 1}, {.a = 1, .pc = 0x101}, 4},
    // Arithmetic with an immediate operand.
    {"ADD_n_half_carry", {0xC6, 0x01}, {.a = 0x0F}, {.a = 0x10, .f = H, .pc = 0x102}, 8},
    {"ADD_n_to_zero", {0xC6, 0x01}, {.a = 0xFF}, {.a = 0x00, .f = Z | H | C, .pc = 0x102}, 8},
    {"ADC_n_carry_in", {0xCE, 0x0F}, {.a = 0x00, .f = C}, {.a = 0x10, .f = H, .pc = 0x102}, 8},
    {"SUB_n_borrow", {0xD6, 0x01}, {.a = 0x00}, {.a = 0xFF, .f = N | H | C, .pc = 0x102}, 8},
    {"SBC_n_carry_in", {0xDE, 0x01}, {.a = 0x02, .f = C}, {.a = 0x00, .f = Z | N, .pc = 0x102}, 8},
    {"AND_n", {0xE6, 0x0F}, {.a = 0xF0}, {.a = 0x00, .f = Z | H, .pc = 0x102}, 8},
    {"XOR_n", {0xEE, 0xFF}, {.a = 0x0F, .f = C}, {.a = 0xF0, .f = 0, .pc = 0x102}, 8},
    {"OR_n_zero", {0xF6, 0x00}, {}, {.f = Z, .pc = 0x102}, 8},
    {"CP_n_equal", {0xFE, 0x42}, {.a = 0x42}, {.a = 0x42, .f = Z | N, .pc = 0x102}, 8},
    {"CP_n_greater", {0xFE, 0x43}, {.a = 0x42}, {.a = 0x42, .f = N | H | C, .pc = 0x102}, 8},
    {"ADD_A_A", {0x87}, {.a = 0x88}, {.a = 0x10, .f = H | C, .pc = 0x101}, 4},
    {"SUB_A", {0x97}, {.a = 0x42}, {.a = 0, .f = Z | N, .pc = 0x101}, 4},
    {"XOR_A", {0xAF}, {.a = 0x42, .f = C}, {.a = 0, .f = Z, .pc = 0x101}, 4},
    {"SBC_A_A_with_carry", {0x9F}, {.a = 0x10, .f = C}, {.a = 0xFF, .f = N | H | C, .pc = 0x101}, 4},
    // Jumps, calls and returns, taken and not taken.
    {"JR_back_to_itself", {0x18, 0xFE}, {}, {.pc = 0x100}, 12},
    {"JR_NZ_taken", {0x20, 0x05}, {}, {.pc = 0x107}, 12},
    {"JR_Z_not_taken", {0x28, 0x05}, {}, {.pc = 0x102}, 8},
    {"JR_C_taken_backwards", {0x38, 0x80}, {.f = C}, {.f = C, .pc = 0x0082}, 12},
    {"JP_nn", {0xC3, 0x00, 0x20}, {}, {.pc = 0x2000}, 16},
    {"JP_C_taken", {0xDA, 0x00, 0x30}, {.f = C}, {.f = C, .pc = 0x3000}, 16},
    {"JP_NC_not_taken", {0xD2, 0x00, 0x30}, {.f = C}, {.f = C, .pc = 0x103}, 12},
    {"JP_HL", {0xE9}, {.h = 0x40}, {.h = 0x40, .pc = 0x4000}, 4},
    {"CALL_nn",
     {0xCD, 0x00, 0x20},
     {.sp = 0xD000},
     {.sp = 0xCFFE, .pc = 0x2000},
     24,
     {},
     {{0xCFFF, 0x01}, {0xCFFE, 0x03}}},
    {"CALL_Z_not_taken", {0xCC, 0x00, 0x20}, {.sp = 0xD000}, {.sp = 0xD000, .pc = 0x103}, 12},
    {"CALL_NZ_taken", {0xC4, 0x00, 0x20}, {.sp = 0xD000}, {.sp = 0xCFFE, .pc = 0x2000}, 24},
    {"RET", {0xC9}, {.sp = 0xCFFE}, {.sp = 0xD000, .pc = 0x1234}, 16, {{0xCFFE, 0x34}, {0xCFFF, 0x12}}},
    {"RET_NC_taken", {0xD0}, {.sp = 0xCFFE}, {.sp = 0xD000, .pc = 0x1234}, 20, {{0xCFFE, 0x34}, {0xCFFF, 0x12}}},
    {"RET_C_not_taken", {0xD8}, {.sp = 0xCFFE}, {.sp = 0xCFFE, .pc = 0x101}, 8},
    {"RST_38", {0xFF}, {.sp = 0xD000}, {.sp = 0xCFFE, .pc = 0x0038}, 16, {}, {{0xCFFF, 0x01}, {0xCFFE, 0x01}}},
    {"PUSH_BC",
     {0xC5},
     {.b = 0x12, .c = 0x34, .sp = 0xD000},
     {.b = 0x12, .c = 0x34, .sp = 0xCFFE, .pc = 0x101},
     16,
     {},
     {{0xCFFF, 0x12}, {0xCFFE, 0x34}}},
    {"PUSH_AF",
     {0xF5},
     {.a = 0x12, .f = 0xB0, .sp = 0xD000},
     {.a = 0x12, .f = 0xB0, .sp = 0xCFFE, .pc = 0x101},
     16,
     {},
     {{0xCFFF, 0x12}, {0xCFFE, 0xB0}}},
    {"POP_AF_keeps_high_nibble_of_F",
     {0xF1},
     {.sp = 0xCFFE},
     {.a = 0x12, .f = 0xF0, .sp = 0xD000, .pc = 0x101},
     12,
     {{0xCFFE, 0xFF}, {0xCFFF, 0x12}}},
    {"POP_HL",
     {0xE1},
     {.sp = 0xCFFE},
     {.h = 0x56, .l = 0x78, .sp = 0xD000, .pc = 0x101},
     12,
     {{0xCFFE, 0x78}, {0xCFFF, 0x56}}},
    // Prefixed operations on (HL).
    {"RLC_indHL", {0xCB, 0x06}, {.h = 0xC0}, {.f = C, .h = 0xC0, .pc = 0x102}, 16, {{0xC000, 0x80}}, {{0xC000, 0x01}}},
    {"BIT_7_indHL", {0xCB, 0x7E}, {.f = C, .h = 0xC0}, {.f = Z | H | C, .h = 0xC0, .pc = 0x102}, 12, {{0xC000, 0x7F}}},
    {"SET_0_indHL", {0xCB, 0xC6}, {.h = 0xC0}, {.h = 0xC0, .pc = 0x102}, 16, {{0xC000, 0x80}}, {{0xC000, 0x81}}},
};

// Makes one test for each table row and names it after the case, so a single instruction can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, Sm83Instruction, ::testing::ValuesIn(kInstructionCases),
                         [](const auto& info) { return info.param.name; });

// Sets operand `index` of the register encoding (B, C, D, E, H, L, (HL), A) to `value`; (HL) is 0xC000.
void set_operand(Sm83& cpu, Sm83TestBus& bus, int index, std::uint8_t value) {
    Sm83Registers& r = cpu.regs;
    // Code 6 stands for memory, so H and L are pointed at 0xC000 and lose what they held.
    // Registers whose values matter must be set with that in mind.
    if (index == 6) {
        r.h = 0xC0;
        r.l = 0x00;
        bus.memory[0xC000] = value;
        return;
    }
    // The null entry keeps A at position 7; code 6 has already returned above and never reaches
    // it.
    std::uint8_t* registers[] = {&r.b, &r.c, &r.d, &r.e, &r.h, &r.l, nullptr, &r.a};
    *registers[index] = value;
}

// The counterpart of set_operand. Code 6 reads 0xC000 whatever HL holds, so a test that points HL
// elsewhere has to read that memory itself.
std::uint8_t operand(const Sm83& cpu, const Sm83TestBus& bus, int index) {
    const Sm83Registers& r = cpu.regs;
    const std::uint8_t values[] = {r.b, r.c, r.d, r.e, r.h, r.l, bus.memory[0xC000], r.a};
    return values[index];
}

struct AluCase {
    // The position in this list is the number in bits 3 to 5 of the opcode, so the order is fixed.
    int operation;  // ADD, ADC, SUB, SBC, AND, XOR, OR, CP
    std::uint8_t a;
    std::uint8_t value;
    // Shows whether the carry flag is taken in: ADD of 0x12 and 0x34 with C set still gives 0x46,
    // while ADC adds one more.
    std::uint8_t flags_before;
    // The value of A afterwards. For CP it equals the starting value, as the comparison only sets
    // flags.
    std::uint8_t result;
    std::uint8_t flags;
};

// Every register and (HL) form of the eight arithmetic operations (0x80 to 0xBF, source A aside).
TEST(Sm83ArithmeticBlock, EveryOperandGivesTheTableResult) {
    // H tells of a carry or borrow between the two digits and C of one out of the byte. For ADC,
    // 0xE1 + 0x0F + 1 = 0xF1: the low digits make 0x11, so H is set, but the byte does not
    // overflow. For SBC, 0x3B - 0x4F - 1 wraps to 0xEB, and both the digit and the byte borrow,
    // which gives N, H and C.
    const AluCase cases[] = {
        {0, 0x3A, 0xC6, 0, 0x00, Z | H | C}, {0, 0x12, 0x34, C, 0x46, 0},     {1, 0xE1, 0x0F, C, 0xF1, H},
        {1, 0xE1, 0x1E, C, 0x00, Z | H | C}, {2, 0x3E, 0x3E, 0, 0x00, Z | N}, {2, 0x3E, 0x40, 0, 0xFE, N | C},
        {2, 0x3E, 0x0F, 0, 0x2F, N | H},     {3, 0x3B, 0x2A, C, 0x10, N},     {3, 0x3B, 0x4F, C, 0xEB, N | H | C},
        {4, 0x5A, 0x3F, C, 0x1A, H},         {4, 0x5A, 0x00, 0, 0x00, Z | H}, {5, 0xFF, 0x0F, C, 0xF0, 0},
        {5, 0xFF, 0xFF, 0, 0x00, Z},         {6, 0x5A, 0x0F, C, 0x5F, 0},     {6, 0x00, 0x00, 0, 0x00, Z},
        {7, 0x3C, 0x2F, 0, 0x3C, N | H},     {7, 0x3C, 0x3C, 0, 0x3C, Z | N}, {7, 0x3C, 0x40, 0, 0x3C, N | C},
    };
    // Stops before code 7, because A would then be both operands and the table's separate values
    // could not hold. Forms such as ADD A,A have their own cases in the table above.
    for (int source = 0; source < 7; ++source) {
        for (const AluCase& c : cases) {
            Sm83TestBus bus;
            // Operation 3 with source 6 gives 0x80 | 0x18 | 6 = 0x9E, which is SBC A,(HL).
            const auto opcode = static_cast<std::uint8_t>(0x80 | c.operation << 3 | source);
            bus.memory[kStart] = opcode;
            Sm83 cpu(bus);
            cpu.regs.pc = kStart;
            cpu.regs.a = c.a;
            cpu.regs.f = c.flags_before;
            set_operand(cpu, bus, source, c.value);
            // Reading (HL) costs four cycles more than reading a register.
            EXPECT_EQ(cpu.step(), source == 6 ? 8 : 4) << "opcode " << int{opcode};
            EXPECT_EQ(cpu.regs.a, c.result)
                << "opcode " << int{opcode} << " a " << int{c.a} << " value " << int{c.value};
            EXPECT_EQ(cpu.regs.f, c.flags)
                << "opcode " << int{opcode} << " a " << int{c.a} << " value " << int{c.value};
        }
    }
}

// Every 8-bit load of the 0x40 to 0x7F block copies its source to its target.
TEST(Sm83LoadBlock, EveryLoadCopiesSourceToTarget) {
    for (int opcode = 0x40; opcode < 0x80; ++opcode) {
        // 0x76 is HALT; it takes the place where a load from (HL) to (HL) would be.
        if (opcode == 0x76) continue;
        Sm83TestBus bus;
        bus.memory[kStart] = static_cast<std::uint8_t>(opcode);
        // HL is set to 0xC123 below. This byte and the seven 8-bit registers other than F all
        // differ, so a load from the wrong source shows.
        bus.memory[0xC123] = 0x66;
        Sm83 cpu(bus);
        cpu.regs = {.a = 0x70,
                    .f = 0xB0,
                    .b = 0x10,
                    .c = 0x20,
                    .d = 0x30,
                    .e = 0x40,
                    .h = 0xC1,
                    .l = 0x23,
                    .sp = 0xFFFE,
                    .pc = kStart};
        // Bits 3 to 5 name the target and bits 0 to 2 the source: 0x46 has target 0 and source 6,
        // so B must become 0x66.
        const int target = opcode >> 3 & 7;
        const int source = opcode & 7;
        // Read before the step, so the expected value does not depend on what the instruction
        // does. Code 6 is handled here because operand would look at 0xC000.
        const std::uint8_t expected = source == 6 ? 0x66 : operand(cpu, bus, source);
        const int cycles = cpu.step();
        // A load that touches memory takes 8 cycles, whether it reads or writes.
        EXPECT_EQ(cycles, target == 6 || source == 6 ? 8 : 4) << "opcode " << opcode;
        // For target 6 the source is a register, so HL is unchanged and the byte is found at
        // 0xC123.
        const std::uint8_t got = target == 6 ? bus.memory[0xC123] : operand(cpu, bus, target);
        EXPECT_EQ(got, expected) << "opcode " << opcode;
        // Loads in this block leave all flags as they were.
        EXPECT_EQ(cpu.regs.f, 0xB0) << "opcode " << opcode;
    }
}

struct RotateCase {
    // The position in this list is the number in bits 3 to 5 of the second opcode byte.
    int operation;  // RLC, RRC, RL, RR, SLA, SRA, SWAP, SRL
    std::uint8_t value;
    // Only RL and RR take the old carry into the result: RL of 0x40 gives 0x81 with C set. The
    // other operations must give the same result with or without it.
    std::uint8_t flags_before;
    std::uint8_t result;
    std::uint8_t flags;
};

// Every operand of the prefixed rotations and shifts (0xCB 0x00 to 0x3F).
TEST(Sm83PrefixedRotations, EveryOperandGivesTheTableResult) {
    // RLC of 0x85 moves the top bit to both bit 0 and C, giving 0x0B. SRA of 0x81 keeps the sign
    // bit and gives 0xC0, where SRL shifts in a zero and gives 0x40. SWAP exchanges the digits,
    // 0xF1 to 0x1F, and clears C.
    const RotateCase cases[] = {
        {0, 0x85, 0, 0x0B, C},     {0, 0x00, C, 0x00, Z}, {1, 0x01, 0, 0x80, C},     {1, 0x02, C, 0x01, 0},
        {2, 0x80, 0, 0x00, Z | C}, {2, 0x40, C, 0x81, 0}, {3, 0x01, 0, 0x00, Z | C}, {3, 0x00, C, 0x80, 0},
        {4, 0xC0, 0, 0x80, C},     {4, 0x01, C, 0x02, 0}, {5, 0x81, 0, 0xC0, C},     {5, 0x02, C, 0x01, 0},
        {6, 0xF1, C, 0x1F, 0},     {6, 0x00, C, 0x00, Z}, {7, 0x81, 0, 0x40, C},     {7, 0x01, 0, 0x00, Z | C},
    };
    for (int target = 0; target < 8; ++target) {
        for (const RotateCase& c : cases) {
            Sm83TestBus bus;
            // Operation 6 with target 6 gives 0x36, which is SWAP (HL).
            const auto opcode = static_cast<std::uint8_t>(c.operation << 3 | target);
            bus.load(kStart, {0xCB, opcode});
            Sm83 cpu(bus);
            cpu.regs.pc = kStart;
            // N and H start set and no row expects them, so each operation is shown to clear both.
            cpu.regs.f = c.flags_before | N | H;
            set_operand(cpu, bus, target, c.value);
            // On (HL) the byte is read and written back, which makes 16 cycles instead of 8.
            EXPECT_EQ(cpu.step(), target == 6 ? 16 : 8) << "CB " << int{opcode};
            EXPECT_EQ(operand(cpu, bus, target), c.result) << "CB " << int{opcode} << " value " << int{c.value};
            EXPECT_EQ(cpu.regs.f, c.flags) << "CB " << int{opcode} << " value " << int{c.value};
        }
    }
}

// BIT, RES and SET for every bit and operand (0xCB 0x40 to 0xFF) on the pattern 0xA5.
TEST(Sm83PrefixedBits, EveryBitAndOperand) {
    // Binary 10100101 has four bits set and four clear, so BIT meets both answers, and RES and SET
    // each meet bits they change and bits they leave.
    constexpr std::uint8_t kPattern = 0xA5;
    // The group is the top two bits of the second opcode byte: 1 is BIT, 2 is RES and 3 is SET.
    for (int group = 1; group <= 3; ++group) {
        for (int bit = 0; bit < 8; ++bit) {
            for (int target = 0; target < 8; ++target) {
                Sm83TestBus bus;
                // Group 2, bit 7 and target 0 give 0x80 | 0x38 = 0xB8, which is RES 7,B and turns
                // 0xA5 into 0x25.
                const auto opcode = static_cast<std::uint8_t>(group << 6 | bit << 3 | target);
                bus.load(kStart, {0xCB, opcode});
                Sm83 cpu(bus);
                cpu.regs.pc = kStart;
                // BIT must clear N, set H and keep C, while RES and SET must leave both flags
                // alone, so N and C start set.
                cpu.regs.f = N | C;
                set_operand(cpu, bus, target, kPattern);
                const int cycles = cpu.step();
                const bool is_set = (kPattern >> bit & 1) != 0;
                if (group == 1) {
                    // BIT only reads (HL), so it takes 12 cycles, not the 16 of RES and SET, which
                    // also write.
                    EXPECT_EQ(cycles, target == 6 ? 12 : 8) << "CB " << int{opcode};
                    // Z is the opposite of the tested bit: bit 0 of 0xA5 is set, so Z is clear,
                    // and for bit 1 it is set.
                    EXPECT_EQ(cpu.regs.f, (is_set ? 0 : Z) | H | C) << "CB " << int{opcode};
                    EXPECT_EQ(operand(cpu, bus, target), kPattern);
                } else {
                    // The bit operators work on int, so the value is cut back to eight bits before
                    // the comparison. SET 1 gives 0xA7.
                    const auto expected =
                        static_cast<std::uint8_t>(group == 2 ? kPattern & ~(1 << bit) : kPattern | 1 << bit);
                    EXPECT_EQ(cycles, target == 6 ? 16 : 8) << "CB " << int{opcode};
                    EXPECT_EQ(operand(cpu, bus, target), expected) << "CB " << int{opcode};
                    EXPECT_EQ(cpu.regs.f, N | C) << "CB " << int{opcode};
                }
            }
        }
    }
}

struct DaaCase {
    std::string name;
    std::uint8_t a;
    std::uint8_t operation;  // 0xC6 ADD n or 0xD6 SUB n
    std::uint8_t operand;
    // The value after the correction, not the plain binary sum or difference.
    std::uint8_t result;
    std::uint8_t flags;
};

// DAA after a BCD addition or subtraction gives the decimal result.
TEST(Sm83Daa, CorrectsBcdArithmetic) {
    // 0x15 + 0x27 gives 0x3C, whose low digit is above 9, so 0x06 is added to reach 0x42. For 0x09
    // + 0x09 = 0x12 the digit looks valid and only H tells that 0x06 is needed. 0x99 + 0x01 = 0x9A
    // needs 0x66 and wraps to 0x00 with C set. After a subtraction the correction is subtracted:
    // 0x42 - 0x15 = 0x2D becomes 0x27.
    const DaaCase cases[] = {
        {"15+27", 0x15, 0xC6, 0x27, 0x42, 0},     {"09+09", 0x09, 0xC6, 0x09, 0x18, 0},
        {"99+01", 0x99, 0xC6, 0x01, 0x00, Z | C}, {"90+90", 0x90, 0xC6, 0x90, 0x80, C},
        {"42-15", 0x42, 0xD6, 0x15, 0x27, N},     {"10-20", 0x10, 0xD6, 0x20, 0x90, N | C},
        {"50-50", 0x50, 0xD6, 0x50, 0x00, Z | N},
    };
    for (const DaaCase& c : cases) {
        Sm83TestBus bus;
        // Loads A, does the arithmetic and then runs DAA (0x27). The flags DAA depends on thus
        // come from a real addition or subtraction and are not set by hand.
        bus.load(kStart, {0x3E, c.a, c.operation, c.operand, 0x27});
        Sm83 cpu(bus);
        cpu.regs.pc = kStart;
        // These two steps run the load and the arithmetic; only the third, DAA, has its cycles
        // checked.
        cpu.step();
        cpu.step();
        EXPECT_EQ(cpu.step(), 4) << c.name;
        EXPECT_EQ(cpu.regs.a, c.result) << c.name;
        EXPECT_EQ(cpu.regs.f, c.flags) << c.name;
    }
}

TEST(Sm83UndefinedOpcodes, AreOneByteNoOpsOfFourCycles) {
    // These eleven bytes have no instruction assigned in the SM83 opcode table.
    for (std::uint8_t opcode : {0xD3, 0xDB, 0xDD, 0xE3, 0xE4, 0xEB, 0xEC, 0xED, 0xF4, 0xFC, 0xFD}) {
        Sm83TestBus bus;
        bus.memory[kStart] = opcode;
        Sm83 cpu(bus);
        // A, F and SP start with values other than zero, so an opcode that cleared or changed one
        // of them would be noticed.
        cpu.regs = {.a = 1, .f = 0xB0, .sp = 0xD000, .pc = kStart};
        EXPECT_EQ(cpu.step(), 4) << int{opcode};
        // Compares all registers at once: only pc may differ, by the one byte of the opcode.
        EXPECT_EQ(cpu.regs, (Sm83Registers{.a = 1, .f = 0xB0, .sp = 0xD000, .pc = kStart + 1})) << int{opcode};
    }
}

}  // namespace
}  // namespace zentaris::sm83
