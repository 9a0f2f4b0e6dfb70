/*
 * Interprets Game Boy machine code against a bus given as a template parameter, counting clock
 * cycles. Callers use `step` for one step or `run` for many; both copy the registers to a local,
 * pass it by reference through the helpers and write it back at the end, while `ime`, `ei_pending`
 * and `halted` change in place. Bus code called in between therefore sees the old values in
 * `regs`. `execute` selects a handler compiled for each opcode, which decodes operand numbers from
 * the opcode's bits and returns its cycles; 0xCB leads to a second set of handlers.
 */
#pragma once

#include <cstdint>

#include "emu/cpu/sm83/Sm83Bus.h"

namespace zentaris::sm83 {

// Flag bits of F.
inline constexpr std::uint8_t kFlagZ = 0x80;
// Set by subtractions and cleared by additions; `daa` reads it to tell which way to correct.
inline constexpr std::uint8_t kFlagN = 0x40;
// Carry or borrow across bit 3, or across bit 11 in `add_hl`. `daa` needs it; the conditional
// jumps do not test it.
inline constexpr std::uint8_t kFlagH = 0x20;
inline constexpr std::uint8_t kFlagC = 0x10;

// Kept as single bytes and joined when a pair is needed, the first-named register being the high
// byte: B 0x12 and C 0x34 make BC 0x1234.
struct Sm83Registers {
    std::uint8_t a = 0;
    // The low four bits stay zero from a zero start: the handlers build F from the four flag bits,
    // and POP AF masks with 0xF0.
    std::uint8_t f = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    std::uint8_t e = 0;
    std::uint8_t h = 0;
    std::uint8_t l = 0;
    std::uint16_t sp = 0;
    std::uint16_t pc = 0;

    // Compares the registers alone; the interrupt and halt fields of Sm83State take no part.
    friend bool operator==(const Sm83Registers&, const Sm83Registers&) = default;
};

// What the processor holds between instructions.
struct Sm83State {
    Sm83Registers regs;
    // Whether `step` may serve an interrupt. With this off, a pending one still wakes a halted
    // processor.
    bool ime = false;
    // EI sets this instead of `ime`. The next step turns it into `ime` after its interrupt check,
    // so with interrupts off until then, the instruction following EI runs before one can be
    // served.
    bool ei_pending = false;
    // Set by HALT, and by STOP when no speed switch took place.
    bool halted = false;
};

// The Game Boy's LR35902 processor, interpreted one instruction at a time with clock-cycle counts
// (four clock cycles a machine cycle). HALT has no halt bug and halts until an interrupt is requested;
// STOP switches the clock speed when the bus has a switch armed, and otherwise halts as HALT does. The bus
// is a template parameter so that a machine's own bus class (final) has its reads and writes inlined;
// `Sm83` works through the virtual Sm83Bus.
template <typename Bus>
class BasicSm83 : public Sm83State {
public:
    // Keeps a reference, so the bus must outlive the processor. The changing state sits in the
    // base class, where it can be copied without the bus.
    explicit BasicSm83(Bus& bus) : bus_(bus) {}

    // One step of the processor: serve a pending interrupt, idle while halted, or execute one instruction.
    // Returns the clock cycles the step took.
    [[gnu::always_inline]] inline int step() {
        Sm83Registers local = regs;
        const int cycles = step(local);
        regs = local;
        return cycles;
    }

    // Steps the processor while `cycles` is below `until` and it is not halted with nothing pending,
    // adding each step's cycles to `cycles`. The registers are held in locals meanwhile, where the
    // compiler can keep them in machine registers.
    void run(std::uint64_t& cycles, const std::uint64_t& until);

private:
    [[gnu::always_inline]] inline int step(Sm83Registers& regs);
    [[gnu::always_inline]] inline std::uint8_t fetch(Sm83Registers& regs);
    [[gnu::always_inline]] inline std::uint16_t fetch16(Sm83Registers& regs);
    [[gnu::always_inline]] inline void push(Sm83Registers& regs, std::uint16_t value);
    [[gnu::always_inline]] inline std::uint16_t pop(Sm83Registers& regs);
    [[gnu::always_inline]] inline bool condition(Sm83Registers& regs, std::uint8_t opcode) const;

    // The helpers take the registers as a parameter named like the member: within `run` they are a local
    // copy. All are forced inline, so that copy never leaves machine registers, and each opcode's handler
    // calls them with constant operand numbers, so their selections fold away.
    [[gnu::always_inline]] inline std::uint8_t reg(Sm83Registers& regs, int index);
    [[gnu::always_inline]] inline void set_reg(Sm83Registers& regs, int index, std::uint8_t value);
    [[gnu::always_inline]] inline std::uint16_t pair(Sm83Registers& regs, int index) const;
    [[gnu::always_inline]] inline void set_pair(Sm83Registers& regs, int index, std::uint16_t value);
    static std::uint16_t hl(const Sm83Registers& regs) { return static_cast<std::uint16_t>(regs.h << 8 | regs.l); }
    [[gnu::always_inline]] inline void set_hl(Sm83Registers& regs, std::uint16_t value);

    [[gnu::always_inline]] inline void alu(Sm83Registers& regs, int operation, std::uint8_t value);
    [[gnu::always_inline]] inline std::uint8_t inc(Sm83Registers& regs, std::uint8_t value);
    [[gnu::always_inline]] inline std::uint8_t dec(Sm83Registers& regs, std::uint8_t value);
    [[gnu::always_inline]] inline void add_hl(Sm83Registers& regs, std::uint16_t value);
    [[gnu::always_inline]] inline std::uint16_t sp_plus_offset(Sm83Registers& regs);
    [[gnu::always_inline]] inline void daa(Sm83Registers& regs);
    [[gnu::always_inline]] inline std::uint8_t rotate_shift(Sm83Registers& regs, int operation, std::uint8_t value);

    // A switch over the opcode whose cases are the handlers compiled for each constant opcode, inlined.
    [[gnu::always_inline]] inline int execute(Sm83Registers& regs, std::uint8_t opcode);
    [[gnu::always_inline]] inline int execute_prefixed(Sm83Registers& regs);
    template <std::uint8_t opcode>
    [[gnu::always_inline]] inline int execute_opcode(Sm83Registers& regs);
    template <std::uint8_t opcode>
    [[gnu::always_inline]] inline int execute_prefixed_opcode(Sm83Registers& regs);

    Bus& bus_;
};

namespace detail {

// Register operand numbers of the opcode encoding.
constexpr int kOperandHlIndirect = 6;

// The arithmetic-logic group of opcodes 0x80 to 0xBF and 0xC6 to 0xFE, by bits 3 to 5.
enum AluOperation { kAdd, kAdc, kSub, kSbc, kAnd, kXor, kOr, kCp };

// Indexed by interrupt bit number; the five entries match the five bits that `step` lets through.
constexpr std::uint16_t kInterruptVectors[] = {0x40, 0x48, 0x50, 0x58, 0x60};

}  // namespace detail

template <typename Bus>
int BasicSm83<Bus>::step(Sm83Registers& regs) {
    // Dropping the upper three bits keeps the vector index below within its table.
    const std::uint8_t pending = bus_.pending_interrupts() & 0x1F;
    if (pending != 0) {
        // Waking does not depend on `ime`. With `ime` off, execution goes on with the instruction
        // after the HALT instead of entering a handler.
        halted = false;
        if (ime) {
            int bit = 0;
            // The lowest set bit wins, and the loop ends because `pending` is not zero. A value of
            // 0x14 has bits 2 and 4 set, so bit 2 is served through 0x50.
            while ((pending >> bit & 1) == 0) {
                ++bit;
            }
            ime = false;
            // Names just the served bit to the bus, so that other requests can wait their turn.
            bus_.acknowledge_interrupt(bit);
            // PC is the address of the instruction that would have run next. That holds after HALT
            // too, whose opcode fetch already moved PC on.
            push(regs, regs.pc);
            regs.pc = detail::kInterruptVectors[bit];
            return 20;
        }
    } else if (halted) {
        // Idles for one machine cycle, so a caller that steps in a loop sees time pass while it
        // waits.
        return 4;
    }
    // Has to come after the interrupt check; above it, an interrupt could be served directly after
    // EI.
    if (ei_pending) {
        ime = true;
        ei_pending = false;
    }
    return execute(regs, fetch(regs));
}

template <typename Bus>
void BasicSm83<Bus>::run(std::uint64_t& cycles, const std::uint64_t& until) {
    Sm83Registers local = regs;
    std::uint64_t now = cycles;
    // `until` is a reference compared afresh on each round, so a bus access that lowers it ends
    // the run after the current instruction. Instructions are not split, so the final count can
    // lie past `until`.
    while (now < until) {
        // The bus reads the count at the start of each instruction (a timer register read mid-way).
        cycles = now;
        // These are the cases in which `step` does more than fetch and execute. Otherwise the
        // direct call further down gives the same result with fewer tests.
        if (bus_.pending_interrupts() != 0 || halted || ei_pending) [[unlikely]] {
            // Gives up instead of idling 4 cycles at a time and leaves `cycles` below `until`, so
            // the caller can move time on to whatever raises the next interrupt.
            if (halted && bus_.pending_interrupts() == 0) break;
            now += static_cast<unsigned>(step(local));
            continue;
        }
        now += static_cast<unsigned>(execute(local, fetch(local)));
    }
    // Brings in the last instruction's cycles. Anything the bus wrote to `cycles` during the run
    // is overwritten, so for the bus the count is there to read.
    cycles = now;
    regs = local;
}

template <typename Bus>
std::uint8_t BasicSm83<Bus>::fetch(Sm83Registers& regs) {
    return bus_.read(regs.pc++);
}

template <typename Bus>
std::uint16_t BasicSm83<Bus>::fetch16(Sm83Registers& regs) {
    // Little-endian operand. The low byte is read in its own statement because the operands of |
    // have no fixed evaluation order and each fetch moves PC.
    const std::uint8_t low = fetch(regs);
    return static_cast<std::uint16_t>(fetch(regs) << 8 | low);
}

template <typename Bus>
void BasicSm83<Bus>::push(Sm83Registers& regs, std::uint16_t value) {
    // SP names the last pushed byte, so it drops before each write. Pushing 0x1234 at SP 0xFFFE
    // stores 0x12 at 0xFFFD and 0x34 at 0xFFFC, where SP ends.
    bus_.write(--regs.sp, static_cast<std::uint8_t>(value >> 8));
    bus_.write(--regs.sp, static_cast<std::uint8_t>(value));
}

template <typename Bus>
std::uint16_t BasicSm83<Bus>::pop(Sm83Registers& regs) {
    // Read in its own statement, as in `fetch16`, since each read moves SP.
    const std::uint8_t low = bus_.read(regs.sp++);
    return static_cast<std::uint16_t>(bus_.read(regs.sp++) << 8 | low);
}

template <typename Bus>
bool BasicSm83<Bus>::condition(Sm83Registers& regs, std::uint8_t opcode) const {
    // Bits 3 and 4 choose NZ, Z, NC or C: opcode 0x28 gives 1, so it jumps when Z is set.
    switch (opcode >> 3 & 3) {
    case 0: return (regs.f & kFlagZ) == 0;
    case 1: return (regs.f & kFlagZ) != 0;
    case 2: return (regs.f & kFlagC) == 0;
    default: return (regs.f & kFlagC) != 0;
    }
}

// The order B, C, D, E, H, L, (HL), A is that of the opcode encoding. Number 6 makes a bus read,
// so handlers ask once per operand and add the extra cycles themselves.
template <typename Bus>
std::uint8_t BasicSm83<Bus>::reg(Sm83Registers& regs, int index) {
    switch (index) {
    case 0: return regs.b;
    case 1: return regs.c;
    case 2: return regs.d;
    case 3: return regs.e;
    case 4: return regs.h;
    case 5: return regs.l;
    case detail::kOperandHlIndirect: return bus_.read(hl(regs));
    default: return regs.a;
    }
}

template <typename Bus>
void BasicSm83<Bus>::set_reg(Sm83Registers& regs, int index, std::uint8_t value) {
    // No flags change here. Number 6 writes to the address in HL, so a read-modify-write handler
    // must leave HL alone between its read and this call.
    switch (index) {
    case 0: regs.b = value; break;
    case 1: regs.c = value; break;
    case 2: regs.d = value; break;
    case 3: regs.e = value; break;
    case 4: regs.h = value; break;
    case 5: regs.l = value; break;
    case detail::kOperandHlIndirect: bus_.write(hl(regs), value); break;
    default: regs.a = value; break;
    }
}

// Register pairs of the 16-bit loads and arithmetic: BC, DE, HL, SP.
template <typename Bus>
std::uint16_t BasicSm83<Bus>::pair(Sm83Registers& regs, int index) const {
    // Number 3 means SP here. PUSH and POP use that number for AF, which has separate cases in
    // `execute_opcode`.
    switch (index) {
    case 0: return static_cast<std::uint16_t>(regs.b << 8 | regs.c);
    case 1: return static_cast<std::uint16_t>(regs.d << 8 | regs.e);
    case 2: return hl(regs);
    default: return regs.sp;
    }
}

template <typename Bus>
void BasicSm83<Bus>::set_pair(Sm83Registers& regs, int index, std::uint16_t value) {
    const auto high = static_cast<std::uint8_t>(value >> 8);
    const auto low = static_cast<std::uint8_t>(value);
    switch (index) {
    case 0:
        regs.b = high;
        regs.c = low;
        break;
    case 1:
        regs.d = high;
        regs.e = low;
        break;
    case 2:
        regs.h = high;
        regs.l = low;
        break;
    default: regs.sp = value; break;
    }
}

template <typename Bus>
void BasicSm83<Bus>::set_hl(Sm83Registers& regs, std::uint16_t value) {
    set_pair(regs, 2, value);
}

template <typename Bus>
void BasicSm83<Bus>::alu(Sm83Registers& regs, int operation, std::uint8_t value) {
    // Widened so that a carry out of bit 7 stays visible. F is built from nothing, so the old
    // flags matter solely through `carry`, which ADC and SBC use.
    const unsigned a = regs.a;
    const unsigned carry = (regs.f & kFlagC) != 0 ? 1 : 0;
    unsigned result = 0;
    std::uint8_t flags = 0;
    switch (operation) {
    case detail::kAdd:
    case detail::kAdc: {
        const unsigned in = operation == detail::kAdc ? carry : 0;
        result = a + value + in;
        // H is the carry out of the low digit. For 0x3A + 0xC6, 10 + 6 = 16 sets H, the total
        // 0x100 sets C, and its low byte of 0 sets Z.
        if ((a & 0xF) + (value & 0xF) + in > 0xF) flags |= kFlagH;
        if (result > 0xFF) flags |= kFlagC;
        break;
    }
    case detail::kSub:
    case detail::kSbc:
    case detail::kCp: {
        const unsigned in = operation == detail::kSbc ? carry : 0;
        // Can wrap below zero, which does no harm: the low byte is still right, and H and C come
        // from comparisons. For 0x10 - 0x01 the result is 0x0F, H is set as 0 < 1, and C stays
        // clear.
        result = a - value - in;
        flags |= kFlagN;
        if ((a & 0xF) < (value & 0xF) + in) flags |= kFlagH;
        if (a < value + in) flags |= kFlagC;
        break;
    }
    case detail::kAnd:
        result = a & value;
        flags |= kFlagH;
        break;
    case detail::kXor: result = a ^ value; break;
    default: result = a | value; break;
    }
    // Masked because a sum of 0x100 is zero as a byte but not as a number.
    if ((result & 0xFF) == 0) flags |= kFlagZ;
    regs.f = flags;
    // CP is a subtraction kept for its flags.
    if (operation != detail::kCp) regs.a = static_cast<std::uint8_t>(result);
}

template <typename Bus>
std::uint8_t BasicSm83<Bus>::inc(Sm83Registers& regs, std::uint8_t value) {
    const auto result = static_cast<std::uint8_t>(value + 1);
    // C is carried over, unlike in `alu`. H is set when the low digit was 0xF, as in 0x1F to 0x20.
    regs.f =
        static_cast<std::uint8_t>((regs.f & kFlagC) | (result == 0 ? kFlagZ : 0) | ((value & 0xF) == 0xF ? kFlagH : 0));
    return result;
}

template <typename Bus>
std::uint8_t BasicSm83<Bus>::dec(Sm83Registers& regs, std::uint8_t value) {
    const auto result = static_cast<std::uint8_t>(value - 1);
    // Here H marks a borrow, needed when the low digit was 0, as in 0x20 to 0x1F. C is carried
    // over.
    regs.f = static_cast<std::uint8_t>((regs.f & kFlagC) | kFlagN | (result == 0 ? kFlagZ : 0) |
                                       ((value & 0xF) == 0 ? kFlagH : 0));
    return result;
}

template <typename Bus>
void BasicSm83<Bus>::add_hl(Sm83Registers& regs, std::uint16_t value) {
    const unsigned left = hl(regs);
    const unsigned result = left + value;
    // Z is kept and N cleared. 0x0FFF + 0x0001 sets H alone; 0xFFFF + 0x0001 sets H and C and
    // leaves Z as it was, although HL becomes 0.
    regs.f = static_cast<std::uint8_t>((regs.f & kFlagZ) | ((left & 0xFFF) + (value & 0xFFF) > 0xFFF ? kFlagH : 0) |
                                       (result > 0xFFFF ? kFlagC : 0));
    set_hl(regs, static_cast<std::uint16_t>(result));
}

// SP plus a signed immediate byte, with H and C from the unsigned addition of the low byte (ADD SP,e and
// LD HL,SP+e).
template <typename Bus>
std::uint16_t BasicSm83<Bus>::sp_plus_offset(Sm83Registers& regs) {
    // Held unsigned for the flags and made signed for the sum. With SP 0xFFF8 and offset 0xFE, 8 +
    // 14 sets H, 0xF8 + 0xFE sets C, and the result is 0xFFF8 - 2 = 0xFFF6. Z and N end clear.
    const std::uint8_t offset = fetch(regs);
    const unsigned sp = regs.sp;
    regs.f = static_cast<std::uint8_t>(((sp & 0xF) + (offset & 0xF) > 0xF ? kFlagH : 0) |
                                       ((sp & 0xFF) + offset > 0xFF ? kFlagC : 0));
    return static_cast<std::uint16_t>(sp + static_cast<std::int8_t>(offset));
}

template <typename Bus>
void BasicSm83<Bus>::daa(Sm83Registers& regs) {
    unsigned a = regs.a;
    // H is left out and so ends clear; Z is worked out again from the corrected A.
    std::uint8_t flags = regs.f & (kFlagN | kFlagC);
    if ((regs.f & kFlagN) == 0) {
        // After 0x99 + 0x01 = 0x9A this adds 0x60 for 0xFA and sets C. The low digit, still 10,
        // then adds 6 for 0x100, so A becomes 0x00 with Z and C set: decimal 100.
        if ((regs.f & kFlagC) != 0 || a > 0x99) {
            a += 0x60;
            flags |= kFlagC;
        }
        if ((regs.f & kFlagH) != 0 || (a & 0xF) > 9) a += 0x06;
    } else {
        // After a subtraction the flags alone decide, and C stays as it was. 0x83 - 0x38 leaves
        // 0x4B with H set, which becomes 0x45.
        if ((regs.f & kFlagC) != 0) a -= 0x60;
        if ((regs.f & kFlagH) != 0) a -= 0x06;
    }
    regs.a = static_cast<std::uint8_t>(a);
    if (regs.a == 0) flags |= kFlagZ;
    regs.f = flags;
}

// The rotate and shift group of the 0xCB table, by bits 3 to 5: RLC, RRC, RL, RR, SLA, SRA, SWAP, SRL.
template <typename Bus>
std::uint8_t BasicSm83<Bus>::rotate_shift(Sm83Registers& regs, int operation, std::uint8_t value) {
    const unsigned carry_in = (regs.f & kFlagC) != 0 ? 1 : 0;
    unsigned result = 0;
    bool carry_out = false;
    switch (operation) {
    case 0:
        // The bit that leaves at one end returns at the other: 0x85 becomes 0x0B and sets C. Bits
        // above 7 are cut off after the switch.
        result = (value << 1) | (value >> 7);
        carry_out = (value & 0x80) != 0;
        break;
    case 1:
        result = (value >> 1) | (value << 7);
        carry_out = (value & 1) != 0;
        break;
    case 2:
        // Rotates through C as a ninth bit, so the old C enters at bit 0: 0x80 with C clear
        // becomes 0x00 and sets C and Z.
        result = (value << 1) | carry_in;
        carry_out = (value & 0x80) != 0;
        break;
    case 3:
        result = (value >> 1) | (carry_in << 7);
        carry_out = (value & 1) != 0;
        break;
    case 4:
        result = value << 1;
        carry_out = (value & 0x80) != 0;
        break;
    case 5:
        // Keeps bit 7, which halves a signed value: 0x82 (-126) becomes 0xC1 (-63).
        result = (value >> 1) | (value & 0x80);
        carry_out = (value & 1) != 0;
        break;
    // Exchanges the two digits, 0xF1 to 0x1F. `carry_out` stays false, so C ends clear.
    case 6: result = (value >> 4) | (value << 4); break;
    default:
        result = value >> 1;
        carry_out = (value & 1) != 0;
        break;
    }
    const auto out = static_cast<std::uint8_t>(result);
    regs.f = static_cast<std::uint8_t>((out == 0 ? kFlagZ : 0) | (carry_out ? kFlagC : 0));
    return out;
}

// One case per opcode, each running the handler compiled for that opcode.
#define ZENTARIS_SM83_CASE(handler, n) \
    case (n):                          \
        return handler<(n)>(regs);
// Each larger macro repeats the smaller one at four offsets, up to cases 0 to 255. The offsets
// stay constant expressions, as they must to serve as template arguments: the switch turns an
// opcode known at run time into one known when compiling.
#define ZENTARIS_SM83_CASES_4(handler, n) \
    ZENTARIS_SM83_CASE(handler, n)        \
    ZENTARIS_SM83_CASE(handler, n + 1) ZENTARIS_SM83_CASE(handler, n + 2) ZENTARIS_SM83_CASE(handler, n + 3)
#define ZENTARIS_SM83_CASES_16(handler, n) \
    ZENTARIS_SM83_CASES_4(handler, n)      \
    ZENTARIS_SM83_CASES_4(handler, n + 4) ZENTARIS_SM83_CASES_4(handler, n + 8) ZENTARIS_SM83_CASES_4(handler, n + 12)
#define ZENTARIS_SM83_CASES_64(handler, n)  \
    ZENTARIS_SM83_CASES_16(handler, n)      \
    ZENTARIS_SM83_CASES_16(handler, n + 16) \
    ZENTARIS_SM83_CASES_16(handler, n + 32) ZENTARIS_SM83_CASES_16(handler, n + 48)
#define ZENTARIS_SM83_CASES_256(handler) \
    ZENTARIS_SM83_CASES_64(handler, 0)   \
    ZENTARIS_SM83_CASES_64(handler, 64) ZENTARIS_SM83_CASES_64(handler, 128) ZENTARIS_SM83_CASES_64(handler, 192)

template <typename Bus>
int BasicSm83<Bus>::execute(Sm83Registers& regs, std::uint8_t opcode) {
    switch (opcode) { ZENTARIS_SM83_CASES_256(execute_opcode) }
    return 4;
}

template <typename Bus>
int BasicSm83<Bus>::execute_prefixed(Sm83Registers& regs) {
    // The byte after 0xCB selects the handler. The counts these return cover the whole
    // instruction, prefix included.
    switch (fetch(regs)) { ZENTARIS_SM83_CASES_256(execute_prefixed_opcode) }
    return 8;
}

#undef ZENTARIS_SM83_CASES_256
#undef ZENTARIS_SM83_CASES_64
#undef ZENTARIS_SM83_CASES_16
#undef ZENTARIS_SM83_CASES_4
#undef ZENTARIS_SM83_CASE

template <typename Bus>
template <std::uint8_t opcode>
int BasicSm83<Bus>::execute_opcode(Sm83Registers& regs) {
    // The two regular blocks: 8-bit loads (with HALT in the middle) and 8-bit arithmetic.
    if (opcode >= 0x40 && opcode < 0x80) {
        // The bit pattern would decode as a load from (HL) to (HL), so HALT has to be picked out
        // first.
        if (opcode == 0x76) {
            halted = true;
            return 4;
        }
        // Bits 3 to 5 name the target and bits 0 to 2 the source: 0x7E has target 7 and source 6,
        // so it loads A from (HL) in 8 cycles.
        const int target = opcode >> 3 & 7;
        const int source = opcode & 7;
        set_reg(regs, target, reg(regs, source));
        return target == detail::kOperandHlIndirect || source == detail::kOperandHlIndirect ? 8 : 4;
    }
    if (opcode >= 0x80 && opcode < 0xC0) {
        const int source = opcode & 7;
        // Bits 3 to 5 are used directly as an AluOperation, so the enum's order must match the
        // encoding. 0x96 gives operation 2 and source 6: SUB (HL), 8 cycles.
        alu(regs, opcode >> 3 & 7, reg(regs, source));
        return source == detail::kOperandHlIndirect ? 8 : 4;
    }

    switch (opcode) {
    case 0x00: return 4;
    case 0x01:
    case 0x11:
    case 0x21:
    // The opcode's upper digit is the pair number, so 0x31 loads SP.
    case 0x31: set_pair(regs, opcode >> 4, fetch16(regs)); return 12;
    case 0x02: bus_.write(pair(regs, 0), regs.a); return 8;
    case 0x12: bus_.write(pair(regs, 1), regs.a); return 8;
    case 0x22:
        // The access uses HL before it moves; the increment follows.
        bus_.write(hl(regs), regs.a);
        set_hl(regs, static_cast<std::uint16_t>(hl(regs) + 1));
        return 8;
    case 0x32:
        bus_.write(hl(regs), regs.a);
        set_hl(regs, static_cast<std::uint16_t>(hl(regs) - 1));
        return 8;
    case 0x0A: regs.a = bus_.read(pair(regs, 0)); return 8;
    case 0x1A: regs.a = bus_.read(pair(regs, 1)); return 8;
    case 0x2A:
        regs.a = bus_.read(hl(regs));
        set_hl(regs, static_cast<std::uint16_t>(hl(regs) + 1));
        return 8;
    case 0x3A:
        regs.a = bus_.read(hl(regs));
        set_hl(regs, static_cast<std::uint16_t>(hl(regs) - 1));
        return 8;
    case 0x03:
    case 0x13:
    case 0x23:
    // 16-bit increments and decrements touch no flags and wrap at 16 bits.
    case 0x33: set_pair(regs, opcode >> 4, static_cast<std::uint16_t>(pair(regs, opcode >> 4) + 1)); return 8;
    case 0x0B:
    case 0x1B:
    case 0x2B:
    case 0x3B: set_pair(regs, opcode >> 4, static_cast<std::uint16_t>(pair(regs, opcode >> 4) - 1)); return 8;
    case 0x04:
    case 0x0C:
    case 0x14:
    case 0x1C:
    case 0x24:
    case 0x2C:
    case 0x34:
    case 0x3C: {
        const int target = opcode >> 3 & 7;
        // For (HL) this is one bus read followed by one write, which is why that form takes 12
        // cycles instead of 4.
        set_reg(regs, target, inc(regs, reg(regs, target)));
        return target == detail::kOperandHlIndirect ? 12 : 4;
    }
    case 0x05:
    case 0x0D:
    case 0x15:
    case 0x1D:
    case 0x25:
    case 0x2D:
    case 0x35:
    case 0x3D: {
        const int target = opcode >> 3 & 7;
        set_reg(regs, target, dec(regs, reg(regs, target)));
        return target == detail::kOperandHlIndirect ? 12 : 4;
    }
    case 0x06:
    case 0x0E:
    case 0x16:
    case 0x1E:
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E: {
        const int target = opcode >> 3 & 7;
        set_reg(regs, target, fetch(regs));
        return target == detail::kOperandHlIndirect ? 12 : 8;
    }
    case 0x07:
    case 0x0F:
    case 0x17:
    case 0x1F:
        // RLCA, RRCA, RLA and RRA: the prefixed rotations on A, with Z always clear.
        regs.a = rotate_shift(regs, opcode >> 3, regs.a);
        regs.f &= kFlagC;
        return 4;
    case 0x08: {
        const std::uint16_t address = fetch16(regs);
        bus_.write(address, static_cast<std::uint8_t>(regs.sp));
        // SP is stored low byte first; the cast wraps the second address from 0xFFFF to 0x0000.
        bus_.write(static_cast<std::uint16_t>(address + 1), static_cast<std::uint8_t>(regs.sp >> 8));
        return 20;
    }
    case 0x09:
    case 0x19:
    case 0x29:
    case 0x39: add_hl(regs, pair(regs, opcode >> 4)); return 8;
    case 0x10:
        // Passes over the byte that follows the STOP opcode.
        ++regs.pc;
        if (!bus_.switch_speed()) halted = true;
        return 4;
    case 0x18: {
        const auto offset = static_cast<std::int8_t>(fetch(regs));
        // The offset counts from the following instruction: at 0x0150 an offset byte of 0xFE takes
        // 0x0152 back to 0x0150, a loop onto itself.
        regs.pc = static_cast<std::uint16_t>(regs.pc + offset);
        return 12;
    }
    case 0x20:
    case 0x28:
    case 0x30:
    case 0x38: {
        // Read before the condition is tested, so PC passes the operand on either path.
        const auto offset = static_cast<std::int8_t>(fetch(regs));
        if (!condition(regs, opcode)) return 8;
        regs.pc = static_cast<std::uint16_t>(regs.pc + offset);
        return 12;
    }
    case 0x27: daa(regs); return 4;
    case 0x2F:
        regs.a = static_cast<std::uint8_t>(~regs.a);
        regs.f |= kFlagN | kFlagH;
        return 4;
    case 0x37: regs.f = static_cast<std::uint8_t>((regs.f & kFlagZ) | kFlagC); return 4;
    // Flips C, clears N and H and keeps Z.
    case 0x3F: regs.f = static_cast<std::uint8_t>((regs.f & kFlagZ) | ((regs.f & kFlagC) ^ kFlagC)); return 4;
    case 0xC0:
    case 0xC8:
    case 0xD0:
    case 0xD8:
        if (!condition(regs, opcode)) return 8;
        regs.pc = pop(regs);
        return 20;
    case 0xC1:
    case 0xD1:
    case 0xE1: set_pair(regs, opcode >> 4 & 3, pop(regs)); return 12;
    case 0xF1: {
        const std::uint16_t value = pop(regs);
        regs.a = static_cast<std::uint8_t>(value >> 8);
        // Drops the low four bits, which F does not have: a popped 0x12FF gives A 0x12 and F 0xF0.
        regs.f = static_cast<std::uint8_t>(value & 0xF0);
        return 12;
    }
    case 0xC2:
    case 0xCA:
    case 0xD2:
    case 0xDA: {
        const std::uint16_t target = fetch16(regs);
        if (!condition(regs, opcode)) return 12;
        regs.pc = target;
        return 16;
    }
    case 0xC3: regs.pc = fetch16(regs); return 16;
    case 0xC4:
    case 0xCC:
    case 0xD4:
    case 0xDC: {
        const std::uint16_t target = fetch16(regs);
        if (!condition(regs, opcode)) return 12;
        // PC already stands past the operand, so this is the exact address for RET to resume at,
        // with no adjustment there.
        push(regs, regs.pc);
        regs.pc = target;
        return 24;
    }
    case 0xC5:
    case 0xD5:
    case 0xE5: push(regs, pair(regs, opcode >> 4 & 3)); return 16;
    case 0xF5: push(regs, static_cast<std::uint16_t>(regs.a << 8 | regs.f)); return 16;
    case 0xC6:
    case 0xCE:
    case 0xD6:
    case 0xDE:
    case 0xE6:
    case 0xEE:
    case 0xF6:
    case 0xFE: alu(regs, opcode >> 3 & 7, fetch(regs)); return 8;
    case 0xC7:
    case 0xCF:
    case 0xD7:
    case 0xDF:
    case 0xE7:
    case 0xEF:
    case 0xF7:
    case 0xFF:
        push(regs, regs.pc);
        // Bits 3 to 5 are the target address itself: 0xEF calls 0x0028.
        regs.pc = opcode & 0x38;
        return 16;
    case 0xC9: regs.pc = pop(regs); return 16;
    case 0xD9:
        regs.pc = pop(regs);
        // RETI turns interrupts on at once, without the one-instruction delay of EI.
        ime = true;
        return 16;
    case 0xCB: return execute_prefixed(regs);
    case 0xCD: {
        const std::uint16_t target = fetch16(regs);
        push(regs, regs.pc);
        regs.pc = target;
        return 24;
    }
    case 0xE0: bus_.write(static_cast<std::uint16_t>(0xFF00 | fetch(regs)), regs.a); return 12;
    case 0xF0: regs.a = bus_.read(static_cast<std::uint16_t>(0xFF00 | fetch(regs))); return 12;
    case 0xE2: bus_.write(static_cast<std::uint16_t>(0xFF00 | regs.c), regs.a); return 8;
    case 0xF2: regs.a = bus_.read(static_cast<std::uint16_t>(0xFF00 | regs.c)); return 8;
    case 0xE8: regs.sp = sp_plus_offset(regs); return 16;
    case 0xF8: set_hl(regs, sp_plus_offset(regs)); return 12;
    case 0xF9: regs.sp = hl(regs); return 8;
    // Jumps to the address in HL itself and reads no memory for it.
    case 0xE9: regs.pc = hl(regs); return 4;
    case 0xEA: bus_.write(fetch16(regs), regs.a); return 16;
    case 0xFA: regs.a = bus_.read(fetch16(regs)); return 16;
    case 0xF3:
        // Takes effect at once. After an EI directly before it, `step` has just turned `ime` on,
        // and this turns it off again before an interrupt check is made.
        ime = false;
        ei_pending = false;
        return 4;
    case 0xFB: ei_pending = true; return 4;
    default:
        // The eleven undefined opcodes do nothing.
        return 4;
    }
}

template <typename Bus>
template <std::uint8_t opcode>
int BasicSm83<Bus>::execute_prefixed_opcode(Sm83Registers& regs) {
    const int operand = opcode & 7;
    // For opcodes below 0x40 this number selects the rotate or shift; for BIT, RES and SET it is
    // the bit to act on.
    const int bit = opcode >> 3 & 7;
    const std::uint8_t value = reg(regs, operand);
    const bool memory = operand == detail::kOperandHlIndirect;
    switch (opcode >> 6) {
    case 0: set_reg(regs, operand, rotate_shift(regs, bit, value)); break;
    case 1:
        // Z is set when the tested bit is 0; C is kept.
        regs.f = static_cast<std::uint8_t>((regs.f & kFlagC) | kFlagH | ((value >> bit & 1) == 0 ? kFlagZ : 0));
        // Returns early because BIT stores nothing, which saves the (HL) form the 4 cycles of the
        // write.
        return memory ? 12 : 8;
    // RES and SET leave the flags alone.
    case 2: set_reg(regs, operand, static_cast<std::uint8_t>(value & ~(1U << bit))); break;
    default: set_reg(regs, operand, static_cast<std::uint8_t>(value | (1U << bit))); break;
    }
    return memory ? 16 : 8;
}

// Every bus through the virtual interface; instantiated once in Sm83.cpp.
using Sm83 = BasicSm83<Sm83Bus>;
// Keeps including files from compiling this instantiation themselves. Other bus types are still
// instantiated where they are used, which is why the definitions stand in the header.
extern template class BasicSm83<Sm83Bus>;

}  // namespace zentaris::sm83
