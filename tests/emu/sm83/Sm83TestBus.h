#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "emu/cpu/sm83/Sm83.h"

namespace zentaris::sm83::testing {

// 64 KiB of plain memory, with IF at 0xFF0F and IE at 0xFFFF as ordinary bytes.
class Sm83TestBus final : public Sm83Bus {
public:
    std::uint8_t read(std::uint16_t address) override { return memory[address]; }
    void write(std::uint16_t address, std::uint8_t value) override { memory[address] = value; }
    std::uint8_t pending_interrupts() override { return memory[0xFF0F] & memory[0xFFFF] & 0x1F; }
    void acknowledge_interrupt(int bit) override { memory[0xFF0F] &= static_cast<std::uint8_t>(~(1U << bit)); }

    void load(std::uint16_t address, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) memory[address++] = byte;
    }

    std::array<std::uint8_t, 65536> memory{};
};

}  // namespace zentaris::sm83::testing
