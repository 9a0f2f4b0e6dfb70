#pragma once

#include <array>
#include <cstdint>

#include "emu/core/PadInput.h"
#include "emu/cores/nes/NesCartridge.h"

namespace zentaris::nes {

// Everything the processor reaches through its address space: work RAM, the picture unit's registers and
// memories, controller 1 and the cartridge. It is the processor's bus.
class NesMachine {
public:
    explicit NesMachine(NesCartridge cartridge) : cartridge(std::move(cartridge)) {}

    std::uint8_t read(std::uint16_t address) {
        if (address < 0x2000) return ram[address & 0x7FF];
        if (address >= 0x8000) return cartridge.read_prg(address);
        return read_register(address);
    }
    void write(std::uint16_t address, std::uint8_t value) {
        if (address < 0x2000) {
            ram[address & 0x7FF] = value;
        } else if (address >= 0x8000) {
            cartridge.write_prg(address, value);
        } else {
            write_register(address, value);
        }
    }

    // Picture memory as register 0x2007 and the renderer see it (address and 0x3FFF).
    std::uint8_t read_video(std::uint16_t address) const;
    void write_video(std::uint16_t address, std::uint8_t value);
    // Where a 0x2000-0x3EFF address lands in name-table RAM through the mirroring.
    std::size_t name_table_index(std::uint16_t address) const {
        const int page = cartridge.vertical_mirroring() ? (address >> 10) & 1 : (address >> 11) & 1;
        return static_cast<std::size_t>(page * 0x400 + (address & 0x3FF));
    }

    // Controller 1 report: A, B, SELECT, START, UP, DOWN, LEFT, RIGHT from bit 0 up.
    std::uint8_t controller_report() const;

    // The power-on (and reset) values of the memories and picture registers.
    void clear_memories();

    NesCartridge cartridge;
    std::array<std::uint8_t, 2048> ram{};
    std::array<std::uint8_t, 256> oam{};
    std::array<std::uint8_t, 2048> name_tables{};
    std::array<std::uint8_t, 32> palette{};
    std::uint16_t v = 0;
    bool w = false;
    bool strobe = false;
    std::uint8_t ppu_ctrl = 0;
    std::uint8_t ppu_mask = 0;
    std::uint8_t ppu_status = 0;
    std::uint8_t oam_addr = 0;
    std::uint8_t read_buffer = 0;
    std::uint8_t scroll_x = 0;
    std::uint8_t scroll_y = 0;
    std::uint8_t controller_shift = 0;
    PadInput pad;

private:
    std::uint8_t read_register(std::uint16_t address);
    void write_register(std::uint16_t address, std::uint8_t value);
    std::uint8_t read_data();
    void write_data(std::uint8_t value);
    std::uint8_t read_controller();
    static std::size_t palette_index(std::uint16_t address);
};

}  // namespace zentaris::nes
