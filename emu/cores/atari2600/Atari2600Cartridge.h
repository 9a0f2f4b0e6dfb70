#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentaris::atari2600 {

// How the cartridge maps its ROM into the 4 KiB window: 2K (mirrored), 4K, or the F8 (two banks) and F6
// (four banks) switching schemes, where touching a hot-spot address selects a bank.
enum class BankScheme : std::uint8_t { TwoK = 0, FourK = 1, F8 = 2, F6 = 3 };

class Atari2600Cartridge {
public:
    // `rom` is 512 to 65,536 bytes; the caller checks the size. Shorter images are padded with zeros to their
    // scheme's size.
    explicit Atari2600Cartridge(std::vector<std::uint8_t> rom);

    // A read at the 12-bit cartridge address: hot spots switch the bank first.
    std::uint8_t read(std::uint16_t address) {
        select_bank(address);
        return rom_[bank_offset_ + (address & mask_)];
    }
    // A write stores nothing; it only reaches the hot spots.
    void write(std::uint16_t address) { select_bank(address); }

    BankScheme scheme() const { return scheme_; }
    std::size_t bank() const { return bank_; }
    // 4 KiB banks of the image, at least 1.
    std::size_t bank_count() const;
    void set_bank(std::size_t bank);
    std::span<const std::uint8_t> rom() const { return rom_; }

private:
    void select_bank(std::uint16_t address) {
        if (scheme_ == BankScheme::F8) {
            if (address == 0xFF8 || address == 0xFF9) set_bank(address - 0xFF8U);
        } else if (scheme_ == BankScheme::F6) {
            if (address >= 0xFF6 && address <= 0xFF9) set_bank(address - 0xFF6U);
        }
    }

    std::vector<std::uint8_t> rom_;
    BankScheme scheme_;
    std::uint16_t mask_;
    std::size_t bank_ = 0;
    std::size_t bank_offset_ = 0;
};

}  // namespace zentaris::atari2600
