#include "emu/cores/nes/NesMachine.h"

namespace zentaris::nes {

void NesMachine::clearMemories() {
    ram.fill(0);
    nameTables.fill(0);
    oam.fill(0xFF);
    palette.fill(0);
    v = 0;
    w = false;
    scrollX = 0;
    scrollY = 0;
    ppuCtrl = 0;
    ppuMask = 0;
    ppuStatus = 0;
    oamAddr = 0;
}

std::uint8_t NesMachine::readRegister(std::uint16_t address) {
    if (address < 0x4000) {
        switch (address & 7) {
            case 2: {
                const std::uint8_t status = ppuStatus;
                ppuStatus &= 0x7F;
                w = false;
                return status;
            }
            case 4: return oam[oamAddr];
            case 7: return readData();
            default: return 0;
        }
    }
    if (address == 0x4016) return readController();
    return 0;
}

void NesMachine::writeRegister(std::uint16_t address, std::uint8_t value) {
    if (address < 0x4000) {
        switch (address & 7) {
            case 0: ppuCtrl = value; break;
            case 1: ppuMask = value; break;
            case 3: oamAddr = value; break;
            case 4: oam[oamAddr++] = value; break;
            case 5:
                (w ? scrollY : scrollX) = value;
                w = !w;
                break;
            case 6:
                v = w ? static_cast<std::uint16_t>((v & 0xFF00) | value)
                      : static_cast<std::uint16_t>(((value & 0x3F) << 8) | (v & 0xFF));
                w = !w;
                break;
            case 7: writeData(value); break;
            default: break;
        }
        return;
    }
    if (address == 0x4014) {
        // OAM DMA through the processor's read path; it costs no cycles.
        const auto page = static_cast<std::uint16_t>(value << 8);
        for (int offset = 0; offset < 256; ++offset) oam[oamAddr++] = read(static_cast<std::uint16_t>(page + offset));
    } else if (address == 0x4016) {
        strobe = (value & 1) != 0;
        if (strobe) controllerShift = controllerReport();
    }
}

std::size_t NesMachine::paletteIndex(std::uint16_t address) {
    std::size_t index = address & 0x1F;
    // The sprite backdrop entries mirror the background ones.
    if ((index & 0x13) == 0x10) index &= 0x0F;
    return index;
}

std::uint8_t NesMachine::readVideo(std::uint16_t address) const {
    address &= 0x3FFF;
    if (address < 0x2000) return cartridge.readChr(address);
    if (address < 0x3F00) return nameTables[nameTableIndex(address)];
    return palette[paletteIndex(address)];
}

void NesMachine::writeVideo(std::uint16_t address, std::uint8_t value) {
    address &= 0x3FFF;
    if (address < 0x2000) {
        cartridge.writeChr(address, value);
    } else if (address < 0x3F00) {
        nameTables[nameTableIndex(address)] = value;
    } else {
        palette[paletteIndex(address)] = value & 0x3F;
    }
}

// Reads below the palette are delayed by one through the read buffer; palette reads answer at once and
// fill the buffer from the second name-table page.
std::uint8_t NesMachine::readData() {
    const std::uint16_t address = v & 0x3FFF;
    std::uint8_t result;
    if (address < 0x3F00) {
        result = readBuffer;
        readBuffer = readVideo(address);
    } else {
        result = readVideo(address);
        readBuffer = nameTables[0x400 + (v & 0x3FF)];
    }
    v = static_cast<std::uint16_t>(v + ((ppuCtrl & 0x04) != 0 ? 32 : 1));
    return result;
}

void NesMachine::writeData(std::uint8_t value) {
    writeVideo(v, value);
    v = static_cast<std::uint16_t>(v + ((ppuCtrl & 0x04) != 0 ? 32 : 1));
}

std::uint8_t NesMachine::controllerReport() const {
    constexpr int kOrder[8] = {pad::kA, pad::kB, pad::kSelect, pad::kStart, pad::kUp, pad::kDown, pad::kLeft, pad::kRight};
    std::uint8_t report = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (pad::held(pad, kOrder[bit])) report |= static_cast<std::uint8_t>(1 << bit);
    }
    return report;
}

// After eight reads the register is all ones, so every further read gives 1.
std::uint8_t NesMachine::readController() {
    const std::uint8_t current = strobe ? controllerReport() : controllerShift;
    controllerShift = static_cast<std::uint8_t>((current >> 1) | 0x80);
    return current & 1;
}

}  // namespace zentaris::nes
