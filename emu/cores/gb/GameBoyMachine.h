#pragma once

#include <array>
#include <cstdint>

#include "emu/cores/gb/GameBoyCartridge.h"
#include "emu/cores/gb/GameBoyTimer.h"
#include "emu/cpu/sm83/Sm83Bus.h"

namespace zentaris::gb {

// Offsets of the I/O registers within 0xFF00 to 0xFF7F.
namespace io {
inline constexpr int kP1 = 0x00;
inline constexpr int kDiv = 0x04;
inline constexpr int kTima = 0x05;
inline constexpr int kTma = 0x06;
inline constexpr int kTac = 0x07;
inline constexpr int kIf = 0x0F;
inline constexpr int kLcdc = 0x40;
inline constexpr int kStat = 0x41;
inline constexpr int kScy = 0x42;
inline constexpr int kScx = 0x43;
inline constexpr int kLy = 0x44;
inline constexpr int kLyc = 0x45;
inline constexpr int kDma = 0x46;
inline constexpr int kBgp = 0x47;
inline constexpr int kObp0 = 0x48;
inline constexpr int kObp1 = 0x49;
inline constexpr int kWy = 0x4A;
inline constexpr int kWx = 0x4B;
inline constexpr int kKey1 = 0x4D;
inline constexpr int kVbk = 0x4F;
inline constexpr int kBcps = 0x68;
inline constexpr int kBcpd = 0x69;
inline constexpr int kOcps = 0x6A;
inline constexpr int kOcpd = 0x6B;
inline constexpr int kSvbk = 0x70;
}  // namespace io

// Interrupt request bits of IF and IE.
namespace interrupt {
inline constexpr int kVBlank = 0;
inline constexpr int kStat = 1;
inline constexpr int kTimer = 2;
inline constexpr int kJoypad = 4;
}  // namespace interrupt

// Joypad bits in libretro joypad order, as the machine's pad buttons hold them.
namespace button {
inline constexpr int kB = 0;
inline constexpr int kSelect = 2;
inline constexpr int kStart = 3;
inline constexpr int kUp = 4;
inline constexpr int kDown = 5;
inline constexpr int kLeft = 6;
inline constexpr int kRight = 7;
inline constexpr int kA = 8;
}  // namespace button

// Everything of the machine but the processor and the picture: the memory map with the cartridge, video,
// work and high RAM, OAM, the I/O registers with the joypad, DMA and Color palette ports, the timer, and the
// LCD's line counters. The processor reaches it as its bus; the LCD reads and updates its registers.
class GameBoyMachine final : public sm83::Sm83Bus {
public:
    GameBoyMachine(GameBoyCartridge cartridge, bool color_mode);
    // The page tables point into the machine itself.
    GameBoyMachine(const GameBoyMachine&) = delete;
    GameBoyMachine& operator=(const GameBoyMachine&) = delete;

    // Most of the map is plain memory behind the page tables; the rest (I/O, OAM, controller registers,
    // disabled or MBC2 cartridge RAM, ROM windows that wrap mid-page) takes the decoding path.
    std::uint8_t read(std::uint16_t address) override {
        if (const std::uint8_t* page = read_pages_[address >> 8]) return page[address & 0xFF];
        return read_decoded(address);
    }
    void write(std::uint16_t address, std::uint8_t value) override {
        if (std::uint8_t* page = write_pages_[address >> 8]) {
            page[address & 0xFF] = value;
            return;
        }
        write_decoded(address, value);
    }
    std::uint8_t pending_interrupts() override { return io[io::kIf] & ie & 0x1F; }
    void acknowledge_interrupt(int bit) override { io[io::kIf] &= static_cast<std::uint8_t>(~(1U << bit)); }
    // The Color machine's speed switch: with KEY1 bit 0 armed, STOP toggles double speed, disarms KEY1 and
    // clears the divider. The monochrome machine has no switch.
    bool switch_speed() override;

    void request_interrupt(int bit) { io[io::kIf] |= static_cast<std::uint8_t>(1U << bit); }

    // Memories, registers, timer and line counters to their power-on values. The cartridge RAM, the Color
    // palettes with their index registers and the pad are kept, as a reset keeps them.
    void reset();

    // Records the held buttons; a button newly pressed requests the joypad interrupt.
    void set_buttons(std::uint16_t buttons);

    // Points the page tables at the banks in force; called after the banks or the cartridge registers
    // change other than through the bus (a loaded state).
    void map_pages();

    // Brings the divider and timer up to `cycles`, requesting the timer interrupt on an overflow.
    void sync_timer();
    // Processor cycles from now until TIMA next overflows, or none while the timer is stopped.
    std::uint64_t cycles_to_timer_overflow() const;

    GameBoyCartridge cartridge;
    const bool color_mode;

    std::array<std::array<std::uint8_t, 8192>, 2> vram{};
    std::uint8_t vram_bank = 0;
    std::array<std::array<std::uint8_t, 4096>, 8> wram{};
    std::uint8_t wram_bank = 1;
    std::array<std::uint8_t, 160> oam{};
    std::array<std::uint8_t, 128> io{};
    std::array<std::uint8_t, 127> hram{};
    std::uint8_t ie = 0;

    std::array<std::uint8_t, 64> bg_palette{};
    std::array<std::uint8_t, 64> obj_palette{};
    std::uint8_t bcps = 0;
    std::uint8_t ocps = 0;

    std::uint16_t buttons = 0;
    GameBoyTimer timer;
    // Color mode's double speed: the processor, divider and timer run two clock cycles for each of the
    // LCD's, so a line takes 912 processor cycles instead of 456.
    bool double_speed = false;

    // The LCD's counters: the current line, the window's own line counter and the clock cycles into the
    // current line.
    std::uint8_t ly = 0;
    std::uint8_t window_line = 0;
    std::uint32_t line_clock = 0;

    // Processor cycles run. The timer and the LCD run behind and catch up when their registers are used
    // or at `next_event`, the count at which the next line ends, TIMA overflows or the frame is over; a
    // change to the timer or the speed brings the event forward to now.
    std::uint64_t cycles = 0;
    std::uint64_t next_event = 0;
    std::uint64_t timer_synced_at = 0;
    // The count the LCD was last given cycles at, and LCD cycles run since in a speed left behind.
    std::uint64_t lcd_synced_at = 0;
    std::uint32_t lcd_cycles_owed = 0;

private:
    std::uint8_t read_decoded(std::uint16_t address);
    void write_decoded(std::uint16_t address, std::uint8_t value);
    void map_cartridge_pages();
    std::uint8_t read_io(int offset);
    void write_io(int offset, std::uint8_t value);
    std::uint8_t joypad() const;

    std::array<const std::uint8_t*, 256> read_pages_{};
    std::array<std::uint8_t*, 256> write_pages_{};
};

}  // namespace zentaris::gb
