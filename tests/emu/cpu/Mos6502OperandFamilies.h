/*
 * Supplies the test data for instructions with an operand. A Family lists the opcodes of one
 * instruction by addressing mode, and an OperandCase gives register, memory and flag values that
 * hold in whatever mode the family offers. The operand test multiplies the two, running each case
 * in each encoding of its family on both cycle tables. The control test collects the same
 * encodings to work out which opcodes are official, so an entry added or dropped here changes its
 * count too.
 */
#pragma once

// The official instructions that take an operand, grouped by family with their encodings and the cycle counts
// of both tables, and the value cases each family is run with in every one of its modes.

#include <cstdint>
#include <vector>

namespace zentaris::mos6502::testing {

// The order is tied to the name list in modeName, which is indexed by the enumerator's value.
enum class Mode {
    Immediate,
    ZeroPage,
    ZeroPageX,
    ZeroPageY,
    Absolute,
    AbsoluteX,
    AbsoluteY,
    IndirectX,
    IndirectY,
    Accumulator
};

inline const char* modeName(Mode mode) {
    constexpr const char* names[] = {"#imm", "zp", "zp,X", "zp,Y", "abs", "abs,X", "abs,Y", "(zp,X)", "(zp),Y", "A"};
    return names[static_cast<int>(mode)];
}

// Both counts are kept because the tables disagree in places: ASL on zero page takes 5 published
// cycles and 6 on the NES table.
struct Encoding {
    Mode mode;
    std::uint8_t opcode;
    int publishedCycles;
    int nesCycles;
};

struct Family {
    const char* name;
    std::vector<Encoding> encodings;
};

// The eight modes of the accumulator reads, with the same counts on both tables.
inline Family readFamily(const char* name, std::uint8_t base) {
    // base is the (zp,X) opcode, and the other modes follow at steps of 4. LDA with base 0xA1 gets
    // 0xA9 for immediate, 0xAD for absolute and 0xBD for absolute,X. The indexed counts include no
    // extra cycle for crossing a page, although the operand test does cross one. The sums are int,
    // and the casts are needed because braces refuse a narrowing conversion.
    return {name,
            {{Mode::IndirectX, base, 6, 6},
             {Mode::ZeroPage, static_cast<std::uint8_t>(base + 0x04), 3, 3},
             {Mode::Immediate, static_cast<std::uint8_t>(base + 0x08), 2, 2},
             {Mode::Absolute, static_cast<std::uint8_t>(base + 0x0C), 4, 4},
             {Mode::IndirectY, static_cast<std::uint8_t>(base + 0x10), 5, 5},
             {Mode::ZeroPageX, static_cast<std::uint8_t>(base + 0x14), 4, 4},
             {Mode::AbsoluteY, static_cast<std::uint8_t>(base + 0x18), 4, 4},
             {Mode::AbsoluteX, static_cast<std::uint8_t>(base + 0x1C), 4, 4}}};
}

// Read-modify-write on memory: 5, 6, 6, 7 published; 6 in every mode on the NES table.
inline Family modifyFamily(const char* name, std::uint8_t zero_page, bool hasAccumulator) {
    // Offsets count from the zero-page opcode: ASL with 0x06 gets 0x16, 0x0E and 0x1E.
    Family family{name,
                  {{Mode::ZeroPage, zero_page, 5, 6},
                   {Mode::ZeroPageX, static_cast<std::uint8_t>(zero_page + 0x10), 6, 6},
                   {Mode::Absolute, static_cast<std::uint8_t>(zero_page + 0x08), 6, 6},
                   {Mode::AbsoluteX, static_cast<std::uint8_t>(zero_page + 0x18), 7, 6}}};
    // INC and DEC must pass false: the same offset would give 0xEA and 0xCA, which are NOP and
    // DEX.
    if (hasAccumulator)
        family.encodings.push_back({Mode::Accumulator, static_cast<std::uint8_t>(zero_page + 0x04), 2, 2});
    return family;
}

// Cases refer to families by address, and the coverage test counts distinct addresses. Being
// inline, each family is a single object even when several source files include this header.
inline const Family kAdc = readFamily("ADC", 0x61);
inline const Family kAnd = readFamily("AND", 0x21);
inline const Family kCmp = readFamily("CMP", 0xC1);
inline const Family kEor = readFamily("EOR", 0x41);
inline const Family kLda = readFamily("LDA", 0xA1);
inline const Family kOra = readFamily("ORA", 0x01);
inline const Family kSbc = readFamily("SBC", 0xE1);
// Spelled out because a store has no immediate mode, and its indexed modes cost one cycle more
// than the reads: 5, 5 and 6 instead of 4, 4 and 5.
inline const Family kSta{"STA",
                         {{Mode::ZeroPage, 0x85, 3, 3},
                          {Mode::ZeroPageX, 0x95, 4, 4},
                          {Mode::Absolute, 0x8D, 4, 4},
                          {Mode::AbsoluteX, 0x9D, 5, 5},
                          {Mode::AbsoluteY, 0x99, 5, 5},
                          {Mode::IndirectX, 0x81, 6, 6},
                          {Mode::IndirectY, 0x91, 6, 6}}};
inline const Family kAsl = modifyFamily("ASL", 0x06, true);
inline const Family kLsr = modifyFamily("LSR", 0x46, true);
inline const Family kRol = modifyFamily("ROL", 0x26, true);
inline const Family kRor = modifyFamily("ROR", 0x66, true);
// The last argument is false because these two work on memory only.
inline const Family kInc = modifyFamily("INC", 0xE6, false);
inline const Family kDec = modifyFamily("DEC", 0xC6, false);
// Indexed by Y, since X is the register being loaded; LDY mirrors this with X. The operand test
// depends on it, as it writes the case's register after the index.
inline const Family kLdx{"LDX",
                         {{Mode::Immediate, 0xA2, 2, 2},
                          {Mode::ZeroPage, 0xA6, 3, 3},
                          {Mode::ZeroPageY, 0xB6, 4, 4},
                          {Mode::Absolute, 0xAE, 4, 4},
                          {Mode::AbsoluteY, 0xBE, 4, 4}}};
inline const Family kLdy{"LDY",
                         {{Mode::Immediate, 0xA0, 2, 2},
                          {Mode::ZeroPage, 0xA4, 3, 3},
                          {Mode::ZeroPageX, 0xB4, 4, 4},
                          {Mode::Absolute, 0xAC, 4, 4},
                          {Mode::AbsoluteX, 0xBC, 4, 4}}};
inline const Family kStx{"STX",
                         {{Mode::ZeroPage, 0x86, 3, 3}, {Mode::ZeroPageY, 0x96, 4, 4}, {Mode::Absolute, 0x8E, 4, 4}}};
inline const Family kSty{"STY",
                         {{Mode::ZeroPage, 0x84, 3, 3}, {Mode::ZeroPageX, 0x94, 4, 4}, {Mode::Absolute, 0x8C, 4, 4}}};
inline const Family kCpx{"CPX",
                         {{Mode::Immediate, 0xE0, 2, 2}, {Mode::ZeroPage, 0xE4, 3, 3}, {Mode::Absolute, 0xEC, 4, 4}}};
inline const Family kCpy{"CPY",
                         {{Mode::Immediate, 0xC0, 2, 2}, {Mode::ZeroPage, 0xC4, 3, 3}, {Mode::Absolute, 0xCC, 4, 4}}};
inline const Family kBit{"BIT", {{Mode::ZeroPage, 0x24, 3, 3}, {Mode::Absolute, 0x2C, 4, 4}}};

// A family added here also needs at least one entry in operandCases, or the coverage test fails,
// since it compares the number of families with the number that have cases.
inline const std::vector<const Family*>& operandFamilies() {
    static const std::vector<const Family*> families = {&kAdc, &kAnd, &kCmp, &kEor, &kLda, &kOra, &kSbc,
                                                        &kSta, &kAsl, &kLsr, &kRol, &kRor, &kInc, &kDec,
                                                        &kLdx, &kLdy, &kStx, &kSty, &kCpx, &kCpy, &kBit};
    return families;
}

// None marks instructions that change only their operand; for them the operand test neither sets
// nor checks a separate register.
enum class Reg { None, A, X, Y };

// One instruction run: the register and memory operand before and after, and P before and after.
struct OperandCase {
    const char* name;
    const Family* family;
    Reg reg;
    std::uint8_t regIn;
    // In accumulator mode this value goes into A instead of memory, so one shift case serves both
    // kinds of encoding.
    std::uint8_t memIn;
    std::uint8_t pIn;
    std::uint8_t regOut;
    // Equal to memIn for instructions that only read, which proves that the operand was left
    // alone.
    std::uint8_t memOut;
    std::uint8_t pOut;
};

inline const std::vector<OperandCase>& operandCases() {
    using R = Reg;
    // ADC 0x50 + 0x50 = 0xA0 turns two positive values into a negative one, so N and V join 0x24
    // to make 0xE4. SBC takes off one more when C is clear: 5 - 5 - 1 = 0xFF, with C still clear
    // and N set. BIT takes Z from 0x0F & 0xC0 = 0 but N and V from bits 7 and 6 of memory, giving
    // 0xE6. ROL shifts the old carry in at the bottom: 0x40 becomes 0x81. "SBC binary with D set"
    // expects 0x0F, so it holds only on a machine that ignores D.
    static const std::vector<OperandCase> cases = {
        // name                         family  reg   in    mem   P     out   mem'  P'
        {"ADC signed overflow", &kAdc, R::A, 0x50, 0x50, 0x24, 0xA0, 0x50, 0xE4},
        {"ADC carry out to zero", &kAdc, R::A, 0xFF, 0x01, 0x24, 0x00, 0x01, 0x27},
        {"ADC adds the carry", &kAdc, R::A, 0x10, 0x20, 0x25, 0x31, 0x20, 0x24},
        {"ADC negative overflow", &kAdc, R::A, 0x80, 0xFF, 0x24, 0x7F, 0xFF, 0x65},
        {"SBC borrows", &kSbc, R::A, 0x05, 0x05, 0x24, 0xFF, 0x05, 0xA4},
        {"SBC without borrow", &kSbc, R::A, 0x05, 0x03, 0x25, 0x02, 0x03, 0x25},
        {"SBC signed overflow", &kSbc, R::A, 0x50, 0xB0, 0x25, 0xA0, 0xB0, 0xE4},
        {"SBC binary with D set", &kSbc, R::A, 0x10, 0x01, 0x2D, 0x0F, 0x01, 0x2D},
        {"AND to zero", &kAnd, R::A, 0xF0, 0x0F, 0x24, 0x00, 0x0F, 0x26},
        {"AND negative", &kAnd, R::A, 0xF0, 0x80, 0x26, 0x80, 0x80, 0xA4},
        {"ORA zero", &kOra, R::A, 0x00, 0x00, 0xA4, 0x00, 0x00, 0x26},
        {"ORA negative", &kOra, R::A, 0x01, 0x80, 0x24, 0x81, 0x80, 0xA4},
        {"EOR negative", &kEor, R::A, 0xFF, 0x0F, 0x24, 0xF0, 0x0F, 0xA4},
        {"EOR zero", &kEor, R::A, 0x55, 0x55, 0x24, 0x00, 0x55, 0x26},
        {"LDA zero", &kLda, R::A, 0x33, 0x00, 0xA4, 0x00, 0x00, 0x26},
        {"LDA negative", &kLda, R::A, 0x33, 0x80, 0x26, 0x80, 0x80, 0xA4},
        {"LDA positive clears N and Z", &kLda, R::A, 0x33, 0x01, 0xA6, 0x01, 0x01, 0x24},
        {"CMP equal", &kCmp, R::A, 0x40, 0x40, 0x24, 0x40, 0x40, 0x27},
        {"CMP less", &kCmp, R::A, 0x40, 0x41, 0x25, 0x40, 0x41, 0xA4},
        {"CMP greater", &kCmp, R::A, 0x40, 0x30, 0x24, 0x40, 0x30, 0x25},
        {"STA keeps flags", &kSta, R::A, 0x99, 0x11, 0xE7, 0x99, 0x99, 0xE7},
        {"STX keeps flags", &kStx, R::X, 0x5A, 0x11, 0x24, 0x5A, 0x5A, 0x24},
        {"STY keeps flags", &kSty, R::Y, 0xA5, 0x11, 0x27, 0xA5, 0xA5, 0x27},
        {"LDX negative", &kLdx, R::X, 0x00, 0x80, 0x26, 0x80, 0x80, 0xA4},
        {"LDX zero", &kLdx, R::X, 0x11, 0x00, 0x24, 0x00, 0x00, 0x26},
        {"LDY negative", &kLdy, R::Y, 0x00, 0x80, 0x26, 0x80, 0x80, 0xA4},
        {"LDY zero", &kLdy, R::Y, 0x11, 0x00, 0x24, 0x00, 0x00, 0x26},
        {"CPX equal", &kCpx, R::X, 0x10, 0x10, 0x24, 0x10, 0x10, 0x27},
        {"CPX less", &kCpx, R::X, 0x10, 0x20, 0x25, 0x10, 0x20, 0xA4},
        {"CPY unsigned less", &kCpy, R::Y, 0x7F, 0x80, 0x24, 0x7F, 0x80, 0xA4},
        {"CPY unsigned greater", &kCpy, R::Y, 0x80, 0x7F, 0x24, 0x80, 0x7F, 0x25},
        {"BIT copies N and V, zero AND", &kBit, R::A, 0x0F, 0xC0, 0x24, 0x0F, 0xC0, 0xE6},
        {"BIT clears N, V and Z", &kBit, R::A, 0xFF, 0x01, 0xE6, 0xFF, 0x01, 0x24},
        {"ASL carry out", &kAsl, R::None, 0, 0x81, 0x24, 0, 0x02, 0x25},
        {"ASL negative", &kAsl, R::None, 0, 0x40, 0x25, 0, 0x80, 0xA4},
        {"LSR to zero", &kLsr, R::None, 0, 0x01, 0x24, 0, 0x00, 0x27},
        {"LSR clears N", &kLsr, R::None, 0, 0x80, 0xA5, 0, 0x40, 0x24},
        {"ROL carry out", &kRol, R::None, 0, 0x80, 0x24, 0, 0x00, 0x27},
        {"ROL carry in", &kRol, R::None, 0, 0x40, 0x25, 0, 0x81, 0xA4},
        {"ROR carry out", &kRor, R::None, 0, 0x01, 0x24, 0, 0x00, 0x27},
        {"ROR carry in", &kRor, R::None, 0, 0x02, 0x25, 0, 0x81, 0xA4},
        {"INC wraps to zero", &kInc, R::None, 0, 0xFF, 0x24, 0, 0x00, 0x26},
        {"INC to negative", &kInc, R::None, 0, 0x7F, 0x24, 0, 0x80, 0xA4},
        {"DEC to zero", &kDec, R::None, 0, 0x01, 0x24, 0, 0x00, 0x26},
        {"DEC wraps to negative", &kDec, R::None, 0, 0x00, 0x24, 0, 0xFF, 0xA4},
    };
    return cases;
}

}  // namespace zentaris::mos6502::testing
