/*
 * Runs 6502 machine code one whole instruction at a time against a bus supplied by the machine.
 * `step` reads the opcode, takes its base count from the variant's table and hands both to
 * `execute`, whose switch pairs an addressing helper, which consumes the operand bytes and moves
 * PC on, with an operation that updates registers and flags. Branches are the one group that adds
 * to the base count. The registers are the processor's whole state between instructions, so a
 * caller can save or replace them there. PC must be set, by `power_on` or directly, before the
 * first `step`.
 */
#pragma once

#include <cstdint>

#include "emu/cpu/mos6502/CycleTable.h"

namespace zentaris::mos6502 {

// Status flag bits of P (N V - B D I Z C).
namespace flag {
// Doubles as "no borrow": `sbc` and `compare` leave it set when the subtraction did not have to
// borrow.
inline constexpr std::uint8_t kCarry = 0x01;
inline constexpr std::uint8_t kZero = 0x02;
inline constexpr std::uint8_t kInterrupt = 0x04;
inline constexpr std::uint8_t kDecimal = 0x08;
// Matters in pushed copies of P: BRK and PHP push it set, `nmi` pushes it clear, and PLP and RTI
// drop it when they load P.
inline constexpr std::uint8_t kBreak = 0x10;
// The pushes set this bit and PLP and RTI force it on, so P keeps it whatever byte the stack held.
inline constexpr std::uint8_t kUnused = 0x20;
inline constexpr std::uint8_t kOverflow = 0x40;
// Sits where a result has its sign bit, so `set_zero_negative` can copy that bit straight over.
// `bit` likewise relies on V and N matching operand bits 6 and 7.
inline constexpr std::uint8_t kNegative = 0x80;
}  // namespace flag

// The member defaults are the power-on values: `power_on` assigns a fresh object, so changing a
// default changes how a machine starts.
struct Registers {
    std::uint8_t a = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    // Low byte of the stack address in page 1, naming the next free slot: the first push after
    // power-on writes 0x01FD.
    std::uint8_t sp = 0xFD;
    std::uint8_t p = 0x24;
    std::uint16_t pc = 0;
};

// What differs between the machines built on this processor: whether ADC and SBC honour the D flag, and the
// cycle count of every instruction.
struct Variant {
    // With this off, D can still be set, pushed and pulled, but `adc` and `sbc` take the binary
    // path regardless.
    bool decimal_mode = false;
    // Dereferenced on every instruction, so it must not be null, and the table must outlive the
    // processor. The two built-in tables are function-local statics, which last until the program
    // ends.
    const CycleTable* cycles = &published_cycle_table();
};

// The official 6502 instruction set, one whole instruction at a time. `Bus` supplies
// `std::uint8_t read(std::uint16_t)` and `void write(std::uint16_t, std::uint8_t)`; every access the
// instruction makes goes through it once (no dummy reads), so a store never reads its target.
// Opcodes outside the official set are one-byte no-ops.
template <typename Bus>
class Cpu {
public:
    explicit Cpu(Variant variant) : variant_(variant) {}

    // Replace these between instructions, not from within a bus access: the instruction in
    // progress works on them directly.
    Registers regs;

    // The power-on register values with PC taken from the reset vector at 0xFFFC.
    void power_on(Bus& bus) {
        regs = Registers{};
        regs.pc = read16(bus, 0xFFFC);
    }

    // Executes the instruction at PC and returns its cycle count.
    int step(Bus& bus) {
        // PC moves past the opcode here, so the handlers find their operand bytes at PC. Being 16
        // bits wide, it wraps from 0xFFFF to 0x0000.
        const std::uint8_t opcode = bus.read(regs.pc++);
        // A copy, passed by reference to `execute` so that a taken branch can add to it without
        // altering the shared table.
        int cycles = variant_.cycles->base[opcode];
        execute(bus, opcode, cycles);
        return cycles;
    }

    // A non-maskable interrupt: pushes PC and P (B clear, bit 5 set), sets I and jumps through 0xFFFA.
    void nmi(Bus& bus) {
        // PC goes first and P last, the order RTI undoes. No cycle count is returned, so the time
        // this takes is left to the caller.
        push16(bus, regs.pc);
        // Masking with 0xCF clears bits 4 and 5, then bit 5 goes back in: a P of 0x35 is pushed as
        // 0x25.
        push(bus, static_cast<std::uint8_t>((regs.p & 0xCF) | flag::kUnused));
        regs.p |= flag::kInterrupt;
        regs.pc = read16(bus, 0xFFFA);
    }

private:
    std::uint16_t read16(Bus& bus, std::uint16_t address) {
        // Little-endian, with the second address cut to 16 bits: a read at 0xFFFF takes its high
        // byte from 0x0000.
        return static_cast<std::uint16_t>(bus.read(address) | (bus.read(static_cast<std::uint16_t>(address + 1)) << 8));
    }
    std::uint8_t fetch(Bus& bus) { return bus.read(regs.pc++); }
    std::uint16_t fetch16(Bus& bus) {
        std::uint16_t value = read16(bus, regs.pc);
        // `read16` leaves PC alone, so both operand bytes are skipped here.
        regs.pc = static_cast<std::uint16_t>(regs.pc + 2);
        return value;
    }
    // Writes at the current SP, then lowers it. SP is eight bits wide, so the stack wraps inside
    // page 1: a push at SP 0x00 writes 0x0100 and leaves SP at 0xFF.
    void push(Bus& bus, std::uint8_t value) { bus.write(static_cast<std::uint16_t>(0x100 | regs.sp--), value); }
    // SP goes up first, because it names the free slot below the last pushed byte.
    std::uint8_t pull(Bus& bus) { return bus.read(static_cast<std::uint16_t>(0x100 | ++regs.sp)); }
    void push16(Bus& bus, std::uint16_t value) {
        // The high byte goes first and so lands at the higher address, leaving the low byte for
        // `pull16` to find first.
        push(bus, static_cast<std::uint8_t>(value >> 8));
        push(bus, static_cast<std::uint8_t>(value));
    }
    std::uint16_t pull16(Bus& bus) {
        // The low byte has a statement of its own because C++ fixes no evaluation order for the
        // operands of |, and the two pulls must run in sequence as each moves SP.
        std::uint16_t low = pull(bus);
        return static_cast<std::uint16_t>(low | (pull(bus) << 8));
    }

    // Effective addresses. Zero-page forms and the pointer bytes wrap within page 0; absolute indexed
    // addresses wrap at 0xFFFF.
    std::uint16_t zero_page(Bus& bus) { return fetch(bus); }
    std::uint16_t zero_page_indexed(Bus& bus, std::uint8_t index) {
        // The cast to eight bits makes the wrap: operand 0xF0 with index 0x20 gives 0x0010, not
        // 0x0110.
        return static_cast<std::uint8_t>(fetch(bus) + index);
    }
    std::uint16_t absolute(Bus& bus) { return fetch16(bus); }
    std::uint16_t absolute_indexed(Bus& bus, std::uint8_t index) {
        return static_cast<std::uint16_t>(fetch16(bus) + index);
    }
    std::uint16_t zero_page_pointer(Bus& bus, std::uint8_t pointer) {
        // A pointer at 0xFF takes its low byte from 0x00FF and its high byte from 0x0000.
        return static_cast<std::uint16_t>(bus.read(pointer) | (bus.read(static_cast<std::uint8_t>(pointer + 1)) << 8));
    }
    // The (zp,X) form: X moves the pointer's location before the lookup. Operand 0x20 with X 0x04
    // reads the address from 0x24 and 0x25.
    std::uint16_t indexed_indirect(Bus& bus) {
        return zero_page_pointer(bus, static_cast<std::uint8_t>(fetch(bus) + regs.x));
    }
    // The (zp),Y form: Y is added after the lookup, to the full 16-bit address. If 0x20 and 0x21
    // hold 0xF0 and 0x10 and Y is 0x20, the result is 0x10F0 + 0x20 = 0x1110.
    std::uint16_t indirect_indexed(Bus& bus) {
        return static_cast<std::uint16_t>(zero_page_pointer(bus, fetch(bus)) + regs.y);
    }

    // Replaces Z and N and keeps the other bits, which is why loads, INC and DEC leave C and V as
    // they were.
    void set_zero_negative(std::uint8_t value) {
        regs.p = static_cast<std::uint8_t>((regs.p & ~(flag::kZero | flag::kNegative)) |
                                           (value == 0 ? flag::kZero : 0) | (value & flag::kNegative));
    }
    void set_flag(std::uint8_t bit, bool on) {
        regs.p = static_cast<std::uint8_t>(on ? (regs.p | bit) : (regs.p & ~bit));
    }
    bool carry() const { return (regs.p & flag::kCarry) != 0; }

    void adc(std::uint8_t operand) {
        if (variant_.decimal_mode && (regs.p & flag::kDecimal)) {
            adc_decimal(operand);
            return;
        }
        adc_binary(operand);
    }
    void adc_binary(std::uint8_t operand) {
        // Held wider than a byte so that a carry out of bit 7 shows as a value above 0xFF. The old
        // C has to be read here, before the lines below replace it.
        const unsigned sum = regs.a + operand + (carry() ? 1U : 0U);
        const auto result = static_cast<std::uint8_t>(sum);
        set_flag(flag::kCarry, sum > 0xFF);
        // Overflow means both inputs share a sign that the result lacks: 0x50 + 0x50 = 0xA0 sets
        // V, while 0x50 + 0xF0, giving 0x40, does not. It needs the old A, so it comes before the
        // assignment.
        set_flag(flag::kOverflow, ((regs.a ^ result) & (operand ^ result) & 0x80) != 0);
        regs.a = result;
        set_zero_negative(result);
    }
    // Digit-wise addition; V keeps its value, N and Z follow the decimal result.
    void adc_decimal(std::uint8_t operand) {
        int low = (regs.a & 0x0F) + (operand & 0x0F) + (carry() ? 1 : 0);
        // Adding 6 skips the codes above 9 and lifts the digit past 0x0F, which the next line
        // tests as the carry into the tens. For 0x58 + 0x67 with C clear, low is 15, then 21,
        // leaving digit 5.
        if (low >= 10) low += 6;
        int high = (regs.a >> 4) + (operand >> 4) + (low > 0x0F ? 1 : 0);
        // In the same example high is 5 + 6 + 1 = 12, so C is set, and 18 cut to four bits leaves
        // 2. A becomes 0x25 with C set, which reads as 125.
        const bool carry_out = high >= 10;
        if (carry_out) high += 6;
        regs.a = static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
        set_flag(flag::kCarry, carry_out);
        set_zero_negative(regs.a);
    }
    void sbc(std::uint8_t operand) {
        if (variant_.decimal_mode && (regs.p & flag::kDecimal)) {
            sbc_decimal(operand);
            return;
        }
        // In eight bits A - M - (1 - C) equals A + ~M + C, so the binary adder serves, flags
        // included. For 0x50 - 0x10 with C set it computes 0x50 + 0xEF + 1 = 0x140: result 0x40, C
        // set for no borrow.
        adc_binary(static_cast<std::uint8_t>(~operand));
    }
    // Digit-wise subtraction in which a clear C means an incoming borrow; V keeps its value. For
    // 0x42 - 0x17 with C set, low is -5, corrected to 5 with a borrow, high is 4 - 1 - 1 = 2, and
    // A becomes 0x25.
    void sbc_decimal(std::uint8_t operand) {
        const int borrow = carry() ? 0 : 1;
        int low = (regs.a & 0x0F) - (operand & 0x0F) - borrow;
        int high_borrow = 0;
        if (low < 0) {
            low += 10;
            high_borrow = 1;
        }
        int high = (regs.a >> 4) - (operand >> 4) - high_borrow;
        if (high < 0) high += 10;
        // Compares against the old A, so it must stay above the assignment. The sum is an int:
        // operand 0xFF plus a borrow is 256 and clears C instead of wrapping to 0.
        set_flag(flag::kCarry, operand + borrow <= regs.a);
        regs.a = static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
        set_zero_negative(regs.a);
    }
    // A subtraction without incoming borrow whose result is dropped; V is untouched. Comparing
    // 0x10 with 0x20 clears C and sets N, because the difference is 0xF0.
    void compare(std::uint8_t reg, std::uint8_t operand) {
        set_flag(flag::kCarry, reg >= operand);
        set_zero_negative(static_cast<std::uint8_t>(reg - operand));
    }
    void bit(std::uint8_t operand) {
        // Z tests the AND with A, but N and V come from the operand itself: A 0x01 with operand
        // 0xC0 sets Z, N and V.
        set_flag(flag::kZero, (regs.a & operand) == 0);
        regs.p = static_cast<std::uint8_t>((regs.p & 0x3F) | (operand & 0xC0));
    }
    std::uint8_t asl(std::uint8_t value) {
        // C receives the bit that the shift is about to lose, so it is taken from the unshifted
        // value.
        set_flag(flag::kCarry, (value & 0x80) != 0);
        value = static_cast<std::uint8_t>(value << 1);
        set_zero_negative(value);
        return value;
    }
    std::uint8_t lsr(std::uint8_t value) {
        set_flag(flag::kCarry, (value & 0x01) != 0);
        value = static_cast<std::uint8_t>(value >> 1);
        set_zero_negative(value);
        return value;
    }
    std::uint8_t rol(std::uint8_t value) {
        // The old C must be saved before bit 7 replaces it. A value of 0x80 with C set becomes
        // 0x01 with C still set.
        const bool carry_in = carry();
        set_flag(flag::kCarry, (value & 0x80) != 0);
        value = static_cast<std::uint8_t>((value << 1) | (carry_in ? 1 : 0));
        set_zero_negative(value);
        return value;
    }
    std::uint8_t ror(std::uint8_t value) {
        // Saved for the same reason as in `rol`: 0x01 with C set becomes 0x80, and C then holds
        // the old bit 0.
        const bool carry_in = carry();
        set_flag(flag::kCarry, (value & 0x01) != 0);
        value = static_cast<std::uint8_t>((value >> 1) | (carry_in ? 0x80 : 0));
        set_zero_negative(value);
        return value;
    }
    std::uint8_t inc(std::uint8_t value) {
        // Wraps from 0xFF to 0x00 and sets Z. C is not touched, so a program can step a counter in
        // the middle of a multi-byte addition.
        value = static_cast<std::uint8_t>(value + 1);
        set_zero_negative(value);
        return value;
    }
    std::uint8_t dec(std::uint8_t value) {
        value = static_cast<std::uint8_t>(value - 1);
        set_zero_negative(value);
        return value;
    }
    // `operation` is one of the value-to-value helpers from `asl` to `dec`, which set the flags
    // themselves. The caller computes the address once, so the operand bytes are consumed once
    // although the location is both read and written.
    template <typename Operation>
    void modify(Bus& bus, std::uint16_t address, Operation operation) {
        bus.write(address, (this->*operation)(bus.read(address)));
    }
    void branch(Bus& bus, bool taken, int& cycles) {
        // Fetched even when the branch is not taken, so that PC moves past the operand. The signed
        // offset counts from the following instruction.
        const auto offset = static_cast<std::int8_t>(fetch(bus));
        if (!taken) return;
        const auto target = static_cast<std::uint16_t>(regs.pc + offset);
        ++cycles;
        // PC still points at the following instruction here. A branch at 0x10F0 with offset 0x20
        // goes from 0x10F2 to 0x1112, another page: 4 cycles with the published table, 3 with the
        // NES one.
        if (variant_.cycles->branch_page_cross_cycle && (target & 0xFF00) != (regs.pc & 0xFF00)) ++cycles;
        regs.pc = target;
    }
    // Also serves the register transfers and AND, ORA and EOR, whose result is worked out before
    // the call, so that N and Z follow the value stored.
    void load(std::uint8_t& reg, std::uint8_t value) {
        reg = value;
        set_zero_negative(value);
    }

    void execute(Bus& bus, std::uint8_t opcode, int& cycles);

    Variant variant_;
};

// An addressing helper moves PC as it reads, so a case calls it exactly once; a second call would
// take bytes of the next instruction as an operand.
template <typename Bus>
void Cpu<Bus>::execute(Bus& bus, std::uint8_t opcode, int& cycles) {
    using F = std::uint8_t (Cpu::*)(std::uint8_t);
    // A reference, so the handlers change the member itself.
    auto& r = regs;
    switch (opcode) {
    // Loads
    case 0xA9: load(r.a, fetch(bus)); break;
    case 0xA5: load(r.a, bus.read(zero_page(bus))); break;
    case 0xB5: load(r.a, bus.read(zero_page_indexed(bus, r.x))); break;
    case 0xAD: load(r.a, bus.read(absolute(bus))); break;
    case 0xBD: load(r.a, bus.read(absolute_indexed(bus, r.x))); break;
    case 0xB9: load(r.a, bus.read(absolute_indexed(bus, r.y))); break;
    case 0xA1: load(r.a, bus.read(indexed_indirect(bus))); break;
    case 0xB1: load(r.a, bus.read(indirect_indexed(bus))); break;
    case 0xA2: load(r.x, fetch(bus)); break;
    case 0xA6: load(r.x, bus.read(zero_page(bus))); break;
    // LDX indexes by Y, since X is the destination.
    case 0xB6: load(r.x, bus.read(zero_page_indexed(bus, r.y))); break;
    case 0xAE: load(r.x, bus.read(absolute(bus))); break;
    case 0xBE: load(r.x, bus.read(absolute_indexed(bus, r.y))); break;
    case 0xA0: load(r.y, fetch(bus)); break;
    case 0xA4: load(r.y, bus.read(zero_page(bus))); break;
    case 0xB4: load(r.y, bus.read(zero_page_indexed(bus, r.x))); break;
    case 0xAC: load(r.y, bus.read(absolute(bus))); break;
    case 0xBC: load(r.y, bus.read(absolute_indexed(bus, r.x))); break;

    // Stores
    case 0x85: bus.write(zero_page(bus), r.a); break;
    case 0x95: bus.write(zero_page_indexed(bus, r.x), r.a); break;
    case 0x8D: bus.write(absolute(bus), r.a); break;
    case 0x9D: bus.write(absolute_indexed(bus, r.x), r.a); break;
    case 0x99: bus.write(absolute_indexed(bus, r.y), r.a); break;
    case 0x81: bus.write(indexed_indirect(bus), r.a); break;
    case 0x91: bus.write(indirect_indexed(bus), r.a); break;
    case 0x86: bus.write(zero_page(bus), r.x); break;
    case 0x96: bus.write(zero_page_indexed(bus, r.y), r.x); break;
    case 0x8E: bus.write(absolute(bus), r.x); break;
    case 0x84: bus.write(zero_page(bus), r.y); break;
    case 0x94: bus.write(zero_page_indexed(bus, r.x), r.y); break;
    case 0x8C: bus.write(absolute(bus), r.y); break;

    // Arithmetic and logic
    case 0x69: adc(fetch(bus)); break;
    case 0x65: adc(bus.read(zero_page(bus))); break;
    case 0x75: adc(bus.read(zero_page_indexed(bus, r.x))); break;
    case 0x6D: adc(bus.read(absolute(bus))); break;
    case 0x7D: adc(bus.read(absolute_indexed(bus, r.x))); break;
    case 0x79: adc(bus.read(absolute_indexed(bus, r.y))); break;
    case 0x61: adc(bus.read(indexed_indirect(bus))); break;
    case 0x71: adc(bus.read(indirect_indexed(bus))); break;
    case 0xE9: sbc(fetch(bus)); break;
    case 0xE5: sbc(bus.read(zero_page(bus))); break;
    case 0xF5: sbc(bus.read(zero_page_indexed(bus, r.x))); break;
    case 0xED: sbc(bus.read(absolute(bus))); break;
    case 0xFD: sbc(bus.read(absolute_indexed(bus, r.x))); break;
    case 0xF9: sbc(bus.read(absolute_indexed(bus, r.y))); break;
    case 0xE1: sbc(bus.read(indexed_indirect(bus))); break;
    case 0xF1: sbc(bus.read(indirect_indexed(bus))); break;
    case 0x29: load(r.a, r.a & fetch(bus)); break;
    case 0x25: load(r.a, r.a & bus.read(zero_page(bus))); break;
    case 0x35: load(r.a, r.a & bus.read(zero_page_indexed(bus, r.x))); break;
    case 0x2D: load(r.a, r.a & bus.read(absolute(bus))); break;
    case 0x3D: load(r.a, r.a & bus.read(absolute_indexed(bus, r.x))); break;
    case 0x39: load(r.a, r.a & bus.read(absolute_indexed(bus, r.y))); break;
    case 0x21: load(r.a, r.a & bus.read(indexed_indirect(bus))); break;
    case 0x31: load(r.a, r.a & bus.read(indirect_indexed(bus))); break;
    case 0x09: load(r.a, r.a | fetch(bus)); break;
    case 0x05: load(r.a, r.a | bus.read(zero_page(bus))); break;
    case 0x15: load(r.a, r.a | bus.read(zero_page_indexed(bus, r.x))); break;
    case 0x0D: load(r.a, r.a | bus.read(absolute(bus))); break;
    case 0x1D: load(r.a, r.a | bus.read(absolute_indexed(bus, r.x))); break;
    case 0x19: load(r.a, r.a | bus.read(absolute_indexed(bus, r.y))); break;
    case 0x01: load(r.a, r.a | bus.read(indexed_indirect(bus))); break;
    case 0x11: load(r.a, r.a | bus.read(indirect_indexed(bus))); break;
    case 0x49: load(r.a, r.a ^ fetch(bus)); break;
    case 0x45: load(r.a, r.a ^ bus.read(zero_page(bus))); break;
    case 0x55: load(r.a, r.a ^ bus.read(zero_page_indexed(bus, r.x))); break;
    case 0x4D: load(r.a, r.a ^ bus.read(absolute(bus))); break;
    case 0x5D: load(r.a, r.a ^ bus.read(absolute_indexed(bus, r.x))); break;
    case 0x59: load(r.a, r.a ^ bus.read(absolute_indexed(bus, r.y))); break;
    case 0x41: load(r.a, r.a ^ bus.read(indexed_indirect(bus))); break;
    case 0x51: load(r.a, r.a ^ bus.read(indirect_indexed(bus))); break;

    // Comparisons and BIT
    case 0xC9: compare(r.a, fetch(bus)); break;
    case 0xC5: compare(r.a, bus.read(zero_page(bus))); break;
    case 0xD5: compare(r.a, bus.read(zero_page_indexed(bus, r.x))); break;
    case 0xCD: compare(r.a, bus.read(absolute(bus))); break;
    case 0xDD: compare(r.a, bus.read(absolute_indexed(bus, r.x))); break;
    case 0xD9: compare(r.a, bus.read(absolute_indexed(bus, r.y))); break;
    case 0xC1: compare(r.a, bus.read(indexed_indirect(bus))); break;
    case 0xD1: compare(r.a, bus.read(indirect_indexed(bus))); break;
    case 0xE0: compare(r.x, fetch(bus)); break;
    case 0xE4: compare(r.x, bus.read(zero_page(bus))); break;
    case 0xEC: compare(r.x, bus.read(absolute(bus))); break;
    case 0xC0: compare(r.y, fetch(bus)); break;
    case 0xC4: compare(r.y, bus.read(zero_page(bus))); break;
    case 0xCC: compare(r.y, bus.read(absolute(bus))); break;
    case 0x24: bit(bus.read(zero_page(bus))); break;
    case 0x2C: bit(bus.read(absolute(bus))); break;

    // Shifts, rotations, increments and decrements
    case 0x0A: r.a = asl(r.a); break;
    case 0x06: modify(bus, zero_page(bus), static_cast<F>(&Cpu::asl)); break;
    case 0x16: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::asl)); break;
    case 0x0E: modify(bus, absolute(bus), static_cast<F>(&Cpu::asl)); break;
    case 0x1E: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::asl)); break;
    case 0x4A: r.a = lsr(r.a); break;
    case 0x46: modify(bus, zero_page(bus), static_cast<F>(&Cpu::lsr)); break;
    case 0x56: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::lsr)); break;
    case 0x4E: modify(bus, absolute(bus), static_cast<F>(&Cpu::lsr)); break;
    case 0x5E: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::lsr)); break;
    // The accumulator forms call the helper directly and make no bus access beyond the opcode
    // fetch.
    case 0x2A: r.a = rol(r.a); break;
    case 0x26: modify(bus, zero_page(bus), static_cast<F>(&Cpu::rol)); break;
    case 0x36: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::rol)); break;
    case 0x2E: modify(bus, absolute(bus), static_cast<F>(&Cpu::rol)); break;
    case 0x3E: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::rol)); break;
    case 0x6A: r.a = ror(r.a); break;
    case 0x66: modify(bus, zero_page(bus), static_cast<F>(&Cpu::ror)); break;
    case 0x76: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::ror)); break;
    case 0x6E: modify(bus, absolute(bus), static_cast<F>(&Cpu::ror)); break;
    case 0x7E: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::ror)); break;
    case 0xE6: modify(bus, zero_page(bus), static_cast<F>(&Cpu::inc)); break;
    case 0xF6: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::inc)); break;
    case 0xEE: modify(bus, absolute(bus), static_cast<F>(&Cpu::inc)); break;
    case 0xFE: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::inc)); break;
    case 0xC6: modify(bus, zero_page(bus), static_cast<F>(&Cpu::dec)); break;
    case 0xD6: modify(bus, zero_page_indexed(bus, r.x), static_cast<F>(&Cpu::dec)); break;
    case 0xCE: modify(bus, absolute(bus), static_cast<F>(&Cpu::dec)); break;
    case 0xDE: modify(bus, absolute_indexed(bus, r.x), static_cast<F>(&Cpu::dec)); break;
    case 0xE8: r.x = inc(r.x); break;
    case 0xC8: r.y = inc(r.y); break;
    case 0xCA: r.x = dec(r.x); break;
    case 0x88: r.y = dec(r.y); break;

    // Transfers
    case 0xAA: load(r.x, r.a); break;
    case 0xA8: load(r.y, r.a); break;
    case 0x8A: load(r.a, r.x); break;
    case 0x98: load(r.a, r.y); break;
    case 0xBA: load(r.x, r.sp); break;
    // TXS changes no flags, so it bypasses `load`, unlike TSX above.
    case 0x9A: r.sp = r.x; break;

    // Stack
    case 0x48: push(bus, r.a); break;
    case 0x08: push(bus, static_cast<std::uint8_t>(r.p | flag::kBreak | flag::kUnused)); break;
    case 0x68: load(r.a, pull(bus)); break;
    case 0x28: r.p = static_cast<std::uint8_t>((pull(bus) & ~flag::kBreak) | flag::kUnused); break;

    // Flags
    case 0x18: set_flag(flag::kCarry, false); break;
    case 0x38: set_flag(flag::kCarry, true); break;
    case 0x58: set_flag(flag::kInterrupt, false); break;
    case 0x78: set_flag(flag::kInterrupt, true); break;
    case 0xB8: set_flag(flag::kOverflow, false); break;
    case 0xD8: set_flag(flag::kDecimal, false); break;
    case 0xF8: set_flag(flag::kDecimal, true); break;

    // Branches
    case 0x10: branch(bus, (r.p & flag::kNegative) == 0, cycles); break;
    case 0x30: branch(bus, (r.p & flag::kNegative) != 0, cycles); break;
    case 0x50: branch(bus, (r.p & flag::kOverflow) == 0, cycles); break;
    case 0x70: branch(bus, (r.p & flag::kOverflow) != 0, cycles); break;
    case 0x90: branch(bus, (r.p & flag::kCarry) == 0, cycles); break;
    case 0xB0: branch(bus, (r.p & flag::kCarry) != 0, cycles); break;
    case 0xD0: branch(bus, (r.p & flag::kZero) == 0, cycles); break;
    case 0xF0: branch(bus, (r.p & flag::kZero) != 0, cycles); break;

    // Jumps, calls and returns
    case 0x4C: r.pc = absolute(bus); break;
    case 0x6C: {
        // The target's high byte comes from the same page as its low byte.
        const std::uint16_t pointer = absolute(bus);
        // For a pointer of 0x30FF the high byte comes from 0x3000, not 0x3100.
        const auto high_address = static_cast<std::uint16_t>((pointer & 0xFF00) | ((pointer + 1) & 0x00FF));
        r.pc = static_cast<std::uint16_t>(bus.read(pointer) | (bus.read(high_address) << 8));
        break;
    }
    case 0x20: {
        // The target is read first because that moves PC past the operand, and the return address
        // is derived from the moved PC.
        const std::uint16_t target = absolute(bus);
        // Pushes the address of the call's last byte, which RTS makes good by adding 1. A JSR at
        // 0x8000 leaves PC at 0x8003, pushes 0x8002 and returns to 0x8003.
        push16(bus, static_cast<std::uint16_t>(r.pc - 1));
        r.pc = target;
        break;
    }
    case 0x60: r.pc = static_cast<std::uint16_t>(pull16(bus) + 1); break;
    // RTI pulls P before PC, the reverse of the pushes in `nmi` and BRK. PC is used as pulled,
    // without the 1 that RTS adds, since those push the exact address to resume at.
    case 0x40:
        r.p = static_cast<std::uint8_t>((pull(bus) & ~flag::kBreak) | flag::kUnused);
        r.pc = pull16(bus);
        break;
    case 0x00:
        // PC is already one past the opcode, and the further 1 skips the byte after it: a BRK at
        // 0x9000 returns to 0x9002.
        push16(bus, static_cast<std::uint16_t>(r.pc + 1));
        push(bus, static_cast<std::uint8_t>(r.p | flag::kBreak | flag::kUnused));
        r.p |= flag::kInterrupt;
        r.pc = read16(bus, 0xFFFE);
        break;

    // PC already stands past the opcode, so execution goes on with the very next byte, and the
    // count stays at the table's base.
    default:  // NOP (0xEA) and every unofficial opcode
        break;
    }
}

}  // namespace zentaris::mos6502
