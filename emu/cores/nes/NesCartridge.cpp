#include "emu/cores/nes/NesCartridge.h"

#include <algorithm>

namespace zentaris::nes {

Outcome<NesCartridge> NesCartridge::from_ines(std::span<const std::uint8_t> image) {
    using Result = Outcome<NesCartridge>;
    if (image.size() < 16 || image[0] != 0x4E || image[1] != 0x45 || image[2] != 0x53 || image[3] != 0x1A) {
        return Result::failure("Invalid iNES header (expected magic NES\\x1A)");
    }
    const std::size_t prgSize = std::size_t{image[4] == 0 ? 1U : image[4]} * kPrgBankSize;
    const std::size_t trainer = (image[6] & 0x04) != 0 ? 512 : 0;
    const std::size_t prgStart = 16 + trainer;
    if (image.size() < prgStart + prgSize) return Result::failure("Truncated NES PRG-ROM");

    NesCartridge cartridge;
    cartridge.prg_.assign(image.begin() + prgStart, image.begin() + prgStart + prgSize);
    if (image[5] == 0) {
        cartridge.chr_.assign(kChrBankSize, 0);
        cartridge.chrIsRam_ = true;
    } else {
        // A short CHR part is zero-filled.
        cartridge.chr_.assign(std::size_t{image[5]} * kChrBankSize, 0);
        const std::size_t chrStart = prgStart + prgSize;
        const std::size_t available = std::min(cartridge.chr_.size(), image.size() - chrStart);
        std::copy_n(image.begin() + chrStart, available, cartridge.chr_.begin());
    }
    cartridge.mapper_ = static_cast<std::uint8_t>((image[6] >> 4) | (image[7] & 0xF0));
    cartridge.verticalMirroring_ = (image[6] & 0x01) != 0;
    cartridge.updateWindows();
    return Result::success(std::move(cartridge));
}

void NesCartridge::resetBanks() {
    prgBank_ = 0;
    chrBank_ = 0;
    updateWindows();
}

void NesCartridge::writePrg(std::uint16_t address, std::uint8_t value) {
    switch (mapper_) {
        case 1: writeMmc1(address, value); break;
        case 2: prgBank_ = value & 0x0F; break;
        case 3: chrBank_ = value & 0x03; break;
        default: return;
    }
    updateWindows();
}

// Five serial writes of bit 0 fill a register chosen by the address of the fifth; bit 7 restarts the
// sequence and selects PRG mode 3.
void NesCartridge::writeMmc1(std::uint16_t address, std::uint8_t value) {
    if ((value & 0x80) != 0) {
        mmc1Shift_ = 0x10;
        mmc1Control_ |= 0x0C;
        return;
    }
    const auto shifted = static_cast<std::uint8_t>(((value & 1) << 4) | (mmc1Shift_ >> 1));
    if ((mmc1Shift_ & 1) == 0) {
        mmc1Shift_ = shifted;
        return;
    }
    mmc1Shift_ = 0x10;
    if (address < 0xA000) {
        mmc1Control_ = shifted;
        verticalMirroring_ = (shifted & 3) == 2;
    } else if (address < 0xC000) {
        chrBank_ = shifted;
    } else if (address >= 0xE000) {
        prgBank_ = shifted & 0x0F;
    }
}

void NesCartridge::updateWindows() {
    const std::size_t banks = prg_.size() / kPrgBankSize;
    const std::size_t last = (banks - 1) * kPrgBankSize;
    const std::size_t selected = static_cast<std::size_t>(prgBank_ % banks) * kPrgBankSize;
    // Mapper 0 and everything like it: the address modulo the PRG size.
    prgWindow_[0] = 0;
    prgWindow_[1] = kPrgBankSize % prg_.size();
    if (mapper_ == 1) {
        switch ((mmc1Control_ >> 2) & 3) {
            case 0:
            case 1: {
                const std::size_t pair = static_cast<std::size_t>((prgBank_ & ~std::uint64_t{1}) % banks) * kPrgBankSize;
                prgWindow_[0] = pair % prg_.size();
                prgWindow_[1] = (pair + kPrgBankSize) % prg_.size();
                break;
            }
            case 2: prgWindow_[1] = selected; break;
            default:
                prgWindow_[0] = selected;
                prgWindow_[1] = last;
                break;
        }
    } else if (mapper_ == 2) {
        prgWindow_[0] = selected;
        prgWindow_[1] = last;
    }
    const std::uint64_t chrBank = (mapper_ == 1 || mapper_ == 3) ? chrBank_ : 0;
    chrOffset_ = static_cast<std::size_t>((chrBank % (chr_.size() / kChrBankSize)) * kChrBankSize);
}

NesCartridge::Registers NesCartridge::registers() const {
    return {mapper_, prgBank_, chrBank_, mmc1Shift_, mmc1Control_, verticalMirroring_};
}

void NesCartridge::setRegisters(const Registers& registers) {
    prgBank_ = registers.prgBank;
    chrBank_ = registers.chrBank;
    mmc1Shift_ = registers.mmc1Shift;
    mmc1Control_ = registers.mmc1Control;
    verticalMirroring_ = registers.verticalMirroring;
    updateWindows();
}

std::span<const std::uint8_t> NesCartridge::chrRam() const {
    if (!chrIsRam_) return {};
    return chr_;
}

void NesCartridge::setChrRam(std::span<const std::uint8_t> bytes) {
    if (chrIsRam_ && bytes.size() == chr_.size()) std::copy(bytes.begin(), bytes.end(), chr_.begin());
}

}  // namespace zentaris::nes
