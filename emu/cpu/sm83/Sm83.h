#pragma once

#include <cstdint>

#include "emu/cpu/sm83/Sm83Bus.h"

namespace zentaris::sm83 {

// Flag bits of F.
inline constexpr std::uint8_t kFlagZ = 0x80;
inline constexpr std::uint8_t kFlagN = 0x40;
inline constexpr std::uint8_t kFlagH = 0x20;
inline constexpr std::uint8_t kFlagC = 0x10;

struct Sm83Registers {
    std::uint8_t a = 0;
    std::uint8_t f = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    std::uint8_t e = 0;
    std::uint8_t h = 0;
    std::uint8_t l = 0;
    std::uint16_t sp = 0;
    std::uint16_t pc = 0;

    friend bool operator==(const Sm83Registers&, const Sm83Registers&) = default;
};

// The Game Boy's LR35902 processor, interpreted one instruction at a time with clock-cycle counts
// (four clock cycles a machine cycle). HALT has no halt bug and halts until an interrupt is requested;
// STOP switches the clock speed when the bus has a switch armed, and otherwise halts as HALT does.
class Sm83 {
public:
    explicit Sm83(Sm83Bus& bus) : bus_(bus) {}

    // One step of the processor: serve a pending interrupt, idle while halted, or execute one instruction.
    // Returns the clock cycles the step took.
    int step();

    Sm83Registers regs;
    bool ime = false;
    bool ei_pending = false;
    bool halted = false;

private:
    std::uint8_t fetch();
    std::uint16_t fetch16();
    void push(std::uint16_t value);
    std::uint16_t pop();
    bool condition(std::uint8_t opcode) const;

    std::uint8_t reg(int index);
    void set_reg(int index, std::uint8_t value);
    std::uint16_t pair(int index) const;
    void set_pair(int index, std::uint16_t value);
    std::uint16_t hl() const { return static_cast<std::uint16_t>(regs.h << 8 | regs.l); }
    void set_hl(std::uint16_t value);

    void alu(int operation, std::uint8_t value);
    std::uint8_t inc(std::uint8_t value);
    std::uint8_t dec(std::uint8_t value);
    void add_hl(std::uint16_t value);
    std::uint16_t sp_plus_offset();
    void daa();
    std::uint8_t rotate_shift(int operation, std::uint8_t value);

    int execute(std::uint8_t opcode);
    int execute_prefixed();

    Sm83Bus& bus_;
};

}  // namespace zentaris::sm83
