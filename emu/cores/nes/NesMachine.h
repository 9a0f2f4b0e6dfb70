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
        if (address >= 0x8000) return cartridge.readPrg(address);
        return readRegister(address);
    }
    void write(std::uint16_t address, std::uint8_t value) {
        if (address < 0x2000) {
            ram[address & 0x7FF] = value;
        } else if (address >= 0x8000) {
            cartridge.writePrg(address, value);
        } else {
            writeRegister(address, value);
        }
    }

    // Picture memory as register 0x2007 and the renderer see it (address and 0x3FFF).
    std::uint8_t readVideo(std::uint16_t address) const;
    void writeVideo(std::uint16_t address, std::uint8_t value);
    // Where a 0x2000-0x3EFF address lands in name-table RAM through the mirroring.
    std::size_t nameTableIndex(std::uint16_t address) const {
        const int page = cartridge.verticalMirroring() ? (address >> 10) & 1 : (address >> 11) & 1;
        return static_cast<std::size_t>(page * 0x400 + (address & 0x3FF));
    }

    // Controller 1 report: A, B, SELECT, START, UP, DOWN, LEFT, RIGHT from bit 0 up.
    std::uint8_t controllerReport() const;

    // The power-on (and reset) values of the memories and picture registers.
    void clearMemories();

    NesCartridge cartridge;
    std::array<std::uint8_t, 2048> ram{};
    std::array<std::uint8_t, 256> oam{};
    std::array<std::uint8_t, 2048> nameTables{};
    std::array<std::uint8_t, 32> palette{};
    std::uint16_t v = 0;
    bool w = false;
    bool strobe = false;
    std::uint8_t ppuCtrl = 0;
    std::uint8_t ppuMask = 0;
    std::uint8_t ppuStatus = 0;
    std::uint8_t oamAddr = 0;
    std::uint8_t readBuffer = 0;
    std::uint8_t scrollX = 0;
    std::uint8_t scrollY = 0;
    std::uint8_t controllerShift = 0;
    PadInput pad;

private:
    std::uint8_t readRegister(std::uint16_t address);
    void writeRegister(std::uint16_t address, std::uint8_t value);
    std::uint8_t readData();
    void writeData(std::uint8_t value);
    std::uint8_t readController();
    static std::size_t paletteIndex(std::uint16_t address);
};

}  // namespace zentaris::nes
