#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentaris::gb {

// The bank controller a cartridge carries, by its header's type byte.
enum class BankController : std::uint8_t { None = 0, Mbc1 = 1, Mbc2 = 2, Mbc3 = 3, Mbc5 = 4 };

// A cartridge: its ROM, its RAM and the bank controller between them and the processor. The controller
// registers are written through the ROM area; the RAM has no battery and no clock behind it.
class GameBoyCartridge {
public:
    // `rom` is at least 32,768 bytes (the caller pads shorter images).
    GameBoyCartridge(std::vector<std::uint8_t> rom, BankController controller, std::size_t ram_size);

    static BankController controller_for_type(std::uint8_t type_byte);
    static std::size_t ram_size_for_code(std::uint8_t size_code);

    std::uint8_t read_rom(std::uint16_t address) const;
    // 0x0000 to 0x7FFF: the controller's registers.
    void write_control(std::uint16_t address, std::uint8_t value);
    std::uint8_t read_ram(std::uint16_t address) const;
    void write_ram(std::uint16_t address, std::uint8_t value);

    // The 256 bytes that the page of `address` (0x0000 to 0x7FFF) shows, or null when the page wraps
    // around the end of the ROM.
    const std::uint8_t* rom_page(std::uint16_t address) const;
    // The 256 bytes of RAM that the page of `address` (0xA000 to 0xBFFF) shows, or null when the RAM
    // is disabled or is MBC2's four-bit cells.
    std::uint8_t* ram_page(std::uint16_t address);

    // The power-on registers: bank 1 at 0x4000, RAM bank 0, RAM disabled, MBC1 mode 0.
    void reset_registers();

    BankController controller() const { return controller_; }
    std::span<const std::uint8_t> rom() const { return rom_; }
    std::span<std::uint8_t> ram() { return ram_; }
    std::span<const std::uint8_t> ram() const { return ram_; }

    std::uint16_t rom_bank() const { return rom_bank_; }
    std::uint8_t ram_bank() const { return ram_bank_; }
    bool ram_enabled() const { return ram_enabled_; }
    bool mbc1_mode() const { return mbc1_mode_; }
    // Restores the registers from a saved state.
    void set_registers(std::uint16_t rom_bank, std::uint8_t ram_bank, bool ram_enabled, bool mbc1_mode);

private:
    // The bank shown at 0x4000 to 0x7FFF by the controller's rule.
    std::size_t switchable_bank() const;
    std::size_t ram_offset(std::uint16_t address) const;
    void update_offsets();

    std::vector<std::uint8_t> rom_;
    std::vector<std::uint8_t> ram_;
    BankController controller_;
    std::uint16_t rom_bank_ = 1;
    std::uint8_t ram_bank_ = 0;
    bool ram_enabled_ = false;
    bool mbc1_mode_ = false;
    // Byte offsets of the two ROM windows, kept current so that reads need no bank arithmetic.
    std::size_t fixed_offset_ = 0;
    std::size_t switchable_offset_ = 0;
};

}  // namespace zentaris::gb
