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

    std::uint8_t readPrg(std::uint16_t address) const {
        return prg_[prgWindow_[(address >> 14) & 1] + (address & 0x3FFF)];
    }
    void writePrg(std::uint16_t address, std::uint8_t value);

    // Pattern memory 0x0000 to 0x1FFF with the CHR bank applied.
    std::uint8_t readChr(std::uint16_t address) const { return chr_[chrOffset_ + (address & 0x1FFF)]; }
    // Stores only into CHR RAM, without the bank.
    void writeChr(std::uint16_t address, std::uint8_t value) {
        if (chrIsRam_) chr_[address % chr_.size()] = value;
    }

    // Power-on and reset: bank registers 0; the MMC1 serial port and control register and the mirroring
    // keep their values across a reset.
    void resetBanks();

    std::uint8_t mapper() const { return mapper_; }
    bool verticalMirroring() const { return verticalMirroring_; }
    bool chrIsRam() const { return chrIsRam_; }

    // The registers a save state carries beside the machine image.
    struct Registers {
        std::uint8_t mapper = 0;
        std::uint64_t prgBank = 0;
        std::uint64_t chrBank = 0;
        std::uint8_t mmc1Shift = 0x10;
        std::uint8_t mmc1Control = 0x0C;
        bool verticalMirroring = false;
    };
    Registers registers() const;
    void setRegisters(const Registers& registers);
    std::span<const std::uint8_t> chrRam() const;
    void setChrRam(std::span<const std::uint8_t> bytes);

private:
    NesCartridge() = default;

    void writeMmc1(std::uint16_t address, std::uint8_t value);
    void updateWindows();

    std::vector<std::uint8_t> prg_;
    std::vector<std::uint8_t> chr_;
    bool chrIsRam_ = false;
    std::uint8_t mapper_ = 0;
    bool verticalMirroring_ = false;
    std::uint64_t prgBank_ = 0;
    std::uint64_t chrBank_ = 0;
    std::uint8_t mmc1Shift_ = 0x10;
    std::uint8_t mmc1Control_ = 0x0C;
    std::size_t prgWindow_[2] = {0, 0};
    std::size_t chrOffset_ = 0;
};

}  // namespace zentaris::nes
