/*
 * Implements the part of the processor's address space between work RAM and the cartridge: picture
 * registers, sprite DMA and the controller port. Picture registers repeat every 8 bytes up to
 * 0x3FFF. Programs reach picture memory by writing an address into v in two halves and then using
 * 0x2007, which moves v on after each access. The scroll and address registers share the toggle w,
 * so the order of writes matters.
 */
#include "emu/cores/nes/NesMachine.h"

namespace zentaris::nes {

void NesMachine::clear_memories() {
    ram.fill(0);
    name_tables.fill(0);
    // With 0xFF as its vertical position a sprite lies below the picture, so the renderer skips
    // all 64 until the program sets them.
    oam.fill(0xFF);
    palette.fill(0);
    v = 0;
    w = false;
    scroll_x = 0;
    scroll_y = 0;
    ppu_ctrl = 0;
    ppu_mask = 0;
    ppu_status = 0;
    oam_addr = 0;
}

std::uint8_t NesMachine::read_register(std::uint16_t address) {
    if (address < 0x4000) {
        switch (address & 7) {
        case 2: {
            // The old value is copied first because the read itself clears the vertical blank
            // flag. Clearing w makes the next write to 0x2005 or 0x2006 a first half again.
            const std::uint8_t status = ppu_status;
            ppu_status &= 0x7F;
            w = false;
            return status;
        }
        case 4: return oam[oam_addr];
        case 7: return read_data();
        default: return 0;
        }
    }
    if (address == 0x4016) return read_controller();
    return 0;
}

void NesMachine::write_register(std::uint16_t address, std::uint8_t value) {
    if (address < 0x4000) {
        switch (address & 7) {
        case 0: ppu_ctrl = value; break;
        case 1: ppu_mask = value; break;
        case 3: oam_addr = value; break;
        // The 8-bit index wraps from 255 to 0, so it stays inside the 256 bytes. Reads through
        // this register leave it in place.
        case 4: oam[oam_addr++] = value; break;
        case 5:
            (w ? scroll_y : scroll_x) = value;
            w = !w;
            break;
        case 6:
            // The high half comes first and keeps six bits: 0x21 followed by 0x08 leaves v at
            // 0x2108.
            v = w ? static_cast<std::uint16_t>((v & 0xFF00) | value)
                  : static_cast<std::uint16_t>(((value & 0x3F) << 8) | (v & 0xFF));
            w = !w;
            break;
        case 7: write_data(value); break;
        default: break;
        }
        return;
    }
    if (address == 0x4014) {
        // OAM DMA through the processor's read path; it costs no cycles.
        const auto page = static_cast<std::uint16_t>(value << 8);
        // The copy starts at the current oam_addr and wraps, so after 256 bytes oam_addr is back
        // where it began. A value of 2 copies 0x0200 to 0x02FF.
        for (int offset = 0; offset < 256; ++offset) oam[oam_addr++] = read(static_cast<std::uint16_t>(page + offset));
    } else if (address == 0x4016) {
        strobe = (value & 1) != 0;
        // The buttons are latched while the strobe is on; the write that turns it off leaves this
        // snapshot for the serial reads.
        if (strobe) controller_shift = controller_report();
    }
}

std::size_t NesMachine::palette_index(std::uint16_t address) {
    // The test matches 0x10, 0x14, 0x18 and 0x1C, which become 0x00, 0x04, 0x08 and 0x0C.
    std::size_t index = address & 0x1F;
    // The sprite backdrop entries mirror the background ones.
    if ((index & 0x13) == 0x10) index &= 0x0F;
    return index;
}

std::uint8_t NesMachine::read_video(std::uint16_t address) const {
    address &= 0x3FFF;
    if (address < 0x2000) return cartridge.read_chr(address);
    if (address < 0x3F00) return name_tables[name_table_index(address)];
    return palette[palette_index(address)];
}

void NesMachine::write_video(std::uint16_t address, std::uint8_t value) {
    address &= 0x3FFF;
    if (address < 0x2000) {
        cartridge.write_chr(address, value);
    } else if (address < 0x3F00) {
        name_tables[name_table_index(address)] = value;
    } else {
        palette[palette_index(address)] = value & 0x3F;
    }
}

// Reads below the palette are delayed by one through the read buffer; palette reads answer at once and
// fill the buffer from the second name-table page.
std::uint8_t NesMachine::read_data() {
    const std::uint16_t address = v & 0x3FFF;
    std::uint8_t result;
    if (address < 0x3F00) {
        result = read_buffer;
        read_buffer = read_video(address);
    } else {
        result = read_video(address);
        read_buffer = name_tables[0x400 + (v & 0x3FF)];
    }
    // A step of 32 moves one name-table row down, a step of 1 one tile right. v may pass 0x3FFF,
    // which is why its users mask it.
    v = static_cast<std::uint16_t>(v + ((ppu_ctrl & 0x04) != 0 ? 32 : 1));
    return result;
}

void NesMachine::write_data(std::uint8_t value) {
    write_video(v, value);
    v = static_cast<std::uint16_t>(v + ((ppu_ctrl & 0x04) != 0 ? 32 : 1));
}

std::uint8_t NesMachine::controller_report() const {
    constexpr int kOrder[8] = {pad::kA,  pad::kB,    pad::kSelect, pad::kStart,
                               pad::kUp, pad::kDown, pad::kLeft,   pad::kRight};
    std::uint8_t report = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (pad::held(pad, kOrder[bit])) report |= static_cast<std::uint8_t>(1 << bit);
    }
    return report;
}

// After eight reads the register is all ones, so every further read gives 1.
std::uint8_t NesMachine::read_controller() {
    // With the strobe on, each read starts from the live buttons and so returns A. Otherwise the
    // bits come out lowest first: A and START give 0x09, read as 1, 0, 0, 1, 0, 0, 0, 0.
    const std::uint8_t current = strobe ? controller_report() : controller_shift;
    controller_shift = static_cast<std::uint8_t>((current >> 1) | 0x80);
    return current & 1;
}

}  // namespace zentaris::nes
