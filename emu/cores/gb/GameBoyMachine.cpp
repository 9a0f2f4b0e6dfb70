/*
 * Routes bus accesses to memory, cartridge or registers. An access first tries the page tables,
 * which map_pages fills for the banks in force; a null page falls to read_decoded or
 * write_decoded, and 0xFF00 to 0xFF7F goes on to read_io or write_io. A bank change must therefore
 * refill the tables before the next access. The timer lags behind the cycle count, so sync_timer
 * runs before its registers are read or changed.
 */
#include "emu/cores/gb/GameBoyMachine.h"

#include <utility>

namespace zentaris::gb {

GameBoyMachine::GameBoyMachine(GameBoyCartridge cartridge_, bool color_mode_)
    : cartridge(std::move(cartridge_)), color_mode(color_mode_) {
    // The palettes are filled here because reset leaves them alone; all bits set makes every
    // colour white.
    bg_palette.fill(0xFF);
    obj_palette.fill(0xFF);
    reset();
}

void GameBoyMachine::map_pages() {
    for (int page = 0x80; page < 0xA0; ++page) {
        std::uint8_t* memory = vram[vram_bank].data() + (page - 0x80) * 256;
        read_pages_[page] = memory;
        write_pages_[page] = memory;
    }
    // Bit 4 of the page picks the switched bank, so echo page 0xF3 lands at offset 0x300 of
    // wram[wram_bank], just as 0xD3 does. Pages 0xFE and 0xFF stay null and are decoded.
    for (int page = 0xC0; page < 0xFE; ++page) {
        auto& bank = (page & 0x10) == 0 ? wram[0] : wram[wram_bank];
        std::uint8_t* memory = bank.data() + (page & 0x0F) * 256;
        read_pages_[page] = memory;
        write_pages_[page] = memory;
    }
    map_cartridge_pages();
}

// ROM pages get no write pointer, so writes below 0x8000 reach write_decoded and the cartridge's
// control registers. Where ram_page gives null, both directions go through read_ram and write_ram.
void GameBoyMachine::map_cartridge_pages() {
    for (int page = 0x00; page < 0x80; ++page) {
        read_pages_[page] = cartridge.rom_page(static_cast<std::uint16_t>(page << 8));
    }
    for (int page = 0xA0; page < 0xC0; ++page) {
        std::uint8_t* memory = cartridge.ram_page(static_cast<std::uint16_t>(page << 8));
        read_pages_[page] = memory;
        write_pages_[page] = memory;
    }
}

void GameBoyMachine::sync_timer() {
    const std::uint64_t elapsed = cycles - timer_synced_at;
    timer_synced_at = cycles;
    if (elapsed == 0) return;
    if (timer.advance(elapsed, io[io::kTima], io[io::kTma], io[io::kTac])) request_interrupt(interrupt::kTimer);
}

// Counts from the timer's state at its last sync, so the result starts at the present cycle only
// right after sync_timer.
std::uint64_t GameBoyMachine::cycles_to_timer_overflow() const {
    return timer.cycles_to_overflow(io[io::kTima], io[io::kTac]);
}

void GameBoyMachine::reset() {
    cartridge.reset_registers();
    for (auto& bank : vram) bank.fill(0);
    for (auto& bank : wram) bank.fill(0);
    vram_bank = 0;
    wram_bank = 1;
    oam.fill(0);
    hram.fill(0);
    io.fill(0);
    io[io::kP1] = 0xCF;
    io[io::kLcdc] = 0x91;
    io[io::kBgp] = 0xFC;
    io[io::kObp0] = 0xFF;
    io[io::kObp1] = 0xFF;
    ie = 0;
    timer = GameBoyTimer{};
    // The cycle count runs on through a reset; without this line the next sync would add the time
    // before it to the new timer.
    timer_synced_at = cycles;
    double_speed = false;
    ly = 0;
    window_line = 0;
    line_clock = 0;
    map_pages();
}

bool GameBoyMachine::switch_speed() {
    if (!color_mode || (io[io::kKey1] & 1) == 0) return false;
    // The cycles run so far belong to the old speed, so timer and LCD are settled before the flag
    // flips. At double speed 912 processor cycles become 456 owed to the LCD; after the flip they
    // would be counted as 912.
    sync_timer();
    lcd_cycles_owed += static_cast<std::uint32_t>((cycles - lcd_synced_at) >> (double_speed ? 1 : 0));
    lcd_synced_at = cycles;
    double_speed = !double_speed;
    next_event = cycles;
    io[io::kKey1] &= static_cast<std::uint8_t>(~1U);
    timer.divider = 0;
    return true;
}

void GameBoyMachine::set_buttons(std::uint16_t pressed) {
    // Only bits going from 0 to 1 count: with 0x001 held, 0x101 requests the interrupt, while
    // releasing or holding on does not.
    if ((pressed & ~buttons) != 0) request_interrupt(interrupt::kJoypad);
    buttons = pressed;
}

std::uint8_t GameBoyMachine::read_decoded(std::uint16_t address) {
    switch (address >> 12) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7: return cartridge.read_rom(address);
    case 0x8:
    case 0x9: return vram[vram_bank][address - 0x8000];
    case 0xA:
    case 0xB: return cartridge.read_ram(address);
    case 0xC:
    case 0xE: return wram[0][address & 0x0FFF];
    case 0xD: return wram[wram_bank][address & 0x0FFF];
    default:
        if (address < 0xFE00) return wram[wram_bank][address & 0x0FFF];
        if (address < 0xFEA0) return oam[address - 0xFE00];
        if (address < 0xFF00) return 0xFF;
        if (address < 0xFF80) return read_io(address - 0xFF00);
        if (address < 0xFFFF) return hram[address - 0xFF80];
        return ie;
    }
}

void GameBoyMachine::write_decoded(std::uint16_t address, std::uint8_t value) {
    switch (address >> 12) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:
        cartridge.write_control(address, value);
        // A control write may switch banks, which would leave the page pointers on the old ones.
        map_cartridge_pages();
        return;
    case 0x8:
    case 0x9: vram[vram_bank][address - 0x8000] = value; return;
    case 0xA:
    case 0xB: cartridge.write_ram(address, value); return;
    case 0xC:
    case 0xE: wram[0][address & 0x0FFF] = value; return;
    case 0xD: wram[wram_bank][address & 0x0FFF] = value; return;
    default:
        if (address < 0xFE00) {
            wram[wram_bank][address & 0x0FFF] = value;
        } else if (address < 0xFEA0) {
            oam[address - 0xFE00] = value;
        } else if (address < 0xFF00) {
            return;
        } else if (address < 0xFF80) {
            write_io(address - 0xFF00, value);
        } else if (address < 0xFFFF) {
            hram[address - 0xFF80] = value;
        } else {
            ie = value;
        }
        return;
    }
}

std::uint8_t GameBoyMachine::joypad() const {
    const std::uint8_t select = io[io::kP1];
    // A pressed button reads as 0, and a group answers while its select bit is 0. With 0x20
    // written and Right held, the value starts at 0xEF and ends at 0xEE. With both groups
    // selected, a button of either pulls the shared bit low.
    std::uint8_t value = select | 0xCF;
    auto clear_if_held = [&](int button, int bit) {
        if ((buttons >> button & 1) != 0) value &= static_cast<std::uint8_t>(~(1U << bit));
    };
    if ((select & 0x10) == 0) {
        clear_if_held(button::kRight, 0);
        clear_if_held(button::kLeft, 1);
        clear_if_held(button::kUp, 2);
        clear_if_held(button::kDown, 3);
    }
    if ((select & 0x20) == 0) {
        clear_if_held(button::kA, 0);
        clear_if_held(button::kB, 1);
        clear_if_held(button::kSelect, 2);
        clear_if_held(button::kStart, 3);
    }
    return value;
}

std::uint8_t GameBoyMachine::read_io(int offset) {
    switch (offset) {
    case io::kP1: return joypad();
    case io::kDiv: sync_timer(); return timer.div();
    case io::kTima: sync_timer(); return io[io::kTima];
    case io::kLy: return ly;
    case io::kKey1:
        if (!color_mode) return io[io::kKey1];
        return static_cast<std::uint8_t>((double_speed ? 0x80 : 0x00) | 0x7E | (io[io::kKey1] & 1));
    case io::kVbk: return color_mode ? static_cast<std::uint8_t>(vram_bank | 0xFE) : 0xFF;
    case io::kBcps: return bcps;
    case io::kBcpd: return bg_palette[bcps & 0x3F];
    case io::kOcps: return ocps;
    case io::kOcpd: return obj_palette[ocps & 0x3F];
    case io::kSvbk: return color_mode ? wram_bank : 0xFF;
    default: return io[offset];
    }
}

namespace {

// A write through a Color palette data port, with the index's auto-increment.
void write_palette(std::array<std::uint8_t, 64>& palette, std::uint8_t& index, std::uint8_t value) {
    palette[index & 0x3F] = value;
    // The index wraps within 64 bytes and keeps its increment bit: 0xBF goes to 0x80, not 0xC0.
    if ((index & 0x80) != 0) index = static_cast<std::uint8_t>(((index + 1) & 0x3F) | 0x80);
}

}  // namespace

void GameBoyMachine::write_io(int offset, std::uint8_t value) {
    switch (offset) {
    case io::kP1: io[io::kP1] = value & 0x30; return;
    case io::kDiv:
        sync_timer();
        timer.divider = 0;
        return;
    case io::kTima:
    case io::kTma:
    case io::kTac:
        // Elapsed cycles must be counted under the old values before the new one is stored. The
        // event moves to now because the overflow time worked out earlier no longer holds.
        sync_timer();
        io[offset] = value;
        next_event = cycles;
        return;
    case io::kLy: return;
    case io::kKey1: io[io::kKey1] = color_mode ? value & 1 : value; return;
    case io::kDma: {
        io[io::kDma] = value;
        const auto source = static_cast<std::uint16_t>(value << 8);
        // The whole copy happens at once and goes through the bus, so it sees the banks in force:
        // 0xC1 copies 0xC100 to 0xC19F.
        for (int i = 0; i < 160; ++i) oam[i] = read(static_cast<std::uint16_t>(source + i));
        return;
    }
    case io::kVbk:
        if (color_mode) vram_bank = value & 1;
        map_pages();
        return;
    case io::kBcps: bcps = value; return;
    case io::kBcpd: write_palette(bg_palette, bcps, value); return;
    case io::kOcps: ocps = value; return;
    case io::kOcpd: write_palette(obj_palette, ocps, value); return;
    case io::kSvbk:
        if (color_mode) wram_bank = (value & 7) == 0 ? 1 : value & 7;
        map_pages();
        return;
    default: io[offset] = value; return;
    }
}

}  // namespace zentaris::gb
