#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "emu/core/Outcome.h"

namespace zentaris::nes {

// The cartridge: PRG and CHR memory and the registers of mappers 0 (NROM), 1 (MMC1), 2 (UxROM) and
// 3 (CNROM). Every other mapper number behaves as mapper 0. The two 16 KiB PRG windows and the CHR offset
// are kept precomputed, so reads cost one addition.
class NesCartridge {
public:
    static constexpr std::size_t kPrgBankSize = 16384;
    static constexpr std::size_t kChrBankSize = 8192;

    // Fails with the loader's texts for a missing magic or truncated PRG.
    static Outcome<NesCartridge> from_ines(std::span<const std::uint8_t> image);

    std::uint8_t read_prg(std::uint16_t address) const {
        return prg_[prg_window_[(address >> 14) & 1] + (address & 0x3FFF)];
    }
    void write_prg(std::uint16_t address, std::uint8_t value);

    // Pattern memory 0x0000 to 0x1FFF with the CHR bank applied.
    std::uint8_t read_chr(std::uint16_t address) const { return chr_[chr_offset_ + (address & 0x1FFF)]; }
    // Stores only into CHR RAM, without the bank.
    void write_chr(std::uint16_t address, std::uint8_t value) {
        if (chr_is_ram_) chr_[address % chr_.size()] = value;
    }

    // Power-on and reset: bank registers 0; the MMC1 serial port and control register and the mirroring
    // keep their values across a reset.
    void reset_banks();

    std::uint8_t mapper() const { return mapper_; }
    bool vertical_mirroring() const { return vertical_mirroring_; }
    bool chr_is_ram() const { return chr_is_ram_; }

    // The registers a save state carries beside the machine image.
    struct Registers {
        std::uint8_t mapper = 0;
        std::uint64_t prg_bank = 0;
        std::uint64_t chr_bank = 0;
        std::uint8_t mmc1_shift = 0x10;
        std::uint8_t mmc1_control = 0x0C;
        bool vertical_mirroring = false;
    };
    Registers registers() const;
    void set_registers(const Registers& registers);
    std::span<const std::uint8_t> chr_ram() const;
    void set_chr_ram(std::span<const std::uint8_t> bytes);

private:
    NesCartridge() = default;

    void write_mmc1(std::uint16_t address, std::uint8_t value);
    void update_windows();

    std::vector<std::uint8_t> prg_;
    std::vector<std::uint8_t> chr_;
    bool chr_is_ram_ = false;
    std::uint8_t mapper_ = 0;
    bool vertical_mirroring_ = false;
    std::uint64_t prg_bank_ = 0;
    std::uint64_t chr_bank_ = 0;
    std::uint8_t mmc1_shift_ = 0x10;
    std::uint8_t mmc1_control_ = 0x0C;
    std::size_t prg_window_[2] = {0, 0};
    std::size_t chr_offset_ = 0;
};

}  // namespace zentaris::nes
