/*
 * Turns an iNES image into PRG and CHR memory, then applies mapper register writes as bank
 * switches. A write to PRG space changes a bank or mode register, and update_windows converts the
 * registers into the byte offsets that the inline reads in the header add to an address. Those
 * reads do no bounds check, so code that changes a bank register has to end in update_windows.
 * Saved registers go through the same step when they are put back.
 */
#include "emu/cores/nes/NesCartridge.h"

#include <algorithm>

namespace zentaris::nes {

Outcome<NesCartridge> NesCartridge::from_ines(std::span<const std::uint8_t> image) {
    using Result = Outcome<NesCartridge>;
    if (image.size() < 16 || image[0] != 0x4E || image[1] != 0x45 || image[2] != 0x53 || image[3] != 0x1A) {
        return Result::failure("Invalid iNES header (expected magic NES\\x1A)");
    }
    // A PRG count of 0 is taken as 1, which keeps PRG memory non-empty; update_windows divides by
    // its size and bank count. A count of 2 gives 32,768 bytes.
    const std::size_t prg_size = std::size_t{image[4] == 0 ? 1U : image[4]} * kPrgBankSize;
    // A trainer is skipped, not stored; it only moves the start of PRG from 16 to 528.
    const std::size_t trainer = (image[6] & 0x04) != 0 ? 512 : 0;
    const std::size_t prg_start = 16 + trainer;
    if (image.size() < prg_start + prg_size) return Result::failure("Truncated NES PRG-ROM");

    NesCartridge cartridge;
    cartridge.prg_.assign(image.begin() + prg_start, image.begin() + prg_start + prg_size);
    if (image[5] == 0) {
        cartridge.chr_.assign(kChrBankSize, 0);
        cartridge.chr_is_ram_ = true;
    } else {
        // A short CHR part is zero-filled.
        cartridge.chr_.assign(std::size_t{image[5]} * kChrBankSize, 0);
        const std::size_t chr_start = prg_start + prg_size;
        // The subtraction cannot wrap, because the truncation check above guarantees that the
        // image reaches chr_start.
        const std::size_t available = std::min(cartridge.chr_.size(), image.size() - chr_start);
        std::copy_n(image.begin() + chr_start, available, cartridge.chr_.begin());
    }
    // Byte 6 holds the low half of the mapper number and byte 7 the high half: 0x21 and 0x40 give
    // 0x42.
    cartridge.mapper_ = static_cast<std::uint8_t>((image[6] >> 4) | (image[7] & 0xF0));
    cartridge.vertical_mirroring_ = (image[6] & 0x01) != 0;
    cartridge.update_windows();
    return Result::success(std::move(cartridge));
}

void NesCartridge::reset_banks() {
    prg_bank_ = 0;
    chr_bank_ = 0;
    update_windows();
}

void NesCartridge::write_prg(std::uint16_t address, std::uint8_t value) {
    switch (mapper_) {
    case 1: write_mmc1(address, value); break;
    case 2: prg_bank_ = value & 0x0F; break;
    case 3: chr_bank_ = value & 0x03; break;
    default: return;
    }
    update_windows();
}

// Five serial writes of bit 0 fill a register chosen by the address of the fifth; bit 7 restarts the
// sequence and selects PRG mode 3.
void NesCartridge::write_mmc1(std::uint16_t address, std::uint8_t value) {
    // The early return still leads to update_windows, since write_prg calls it after this method.
    if ((value & 0x80) != 0) {
        mmc1_shift_ = 0x10;
        mmc1_control_ |= 0x0C;
        return;
    }
    // The 1 in the start value 0x10 is a marker that moves down one place per write and reaches
    // bit 0 after four, so the fifth write completes the value. Writing bits 1, 0, 1, 0, 0 steps
    // through 0x18, 0x0C, 0x16 and 0x0B, then yields 0x05.
    const auto shifted = static_cast<std::uint8_t>(((value & 1) << 4) | (mmc1_shift_ >> 1));
    if ((mmc1_shift_ & 1) == 0) {
        mmc1_shift_ = shifted;
        return;
    }
    mmc1_shift_ = 0x10;
    if (address < 0xA000) {
        mmc1_control_ = shifted;
        vertical_mirroring_ = (shifted & 3) == 2;
    } else if (address < 0xC000) {
        chr_bank_ = shifted;
    } else if (address >= 0xE000) {
        prg_bank_ = shifted & 0x0F;
    }
}

void NesCartridge::update_windows() {
    const std::size_t banks = prg_.size() / kPrgBankSize;
    const std::size_t last = (banks - 1) * kPrgBankSize;
    const std::size_t selected = static_cast<std::size_t>(prg_bank_ % banks) * kPrgBankSize;
    // Mapper 0 and everything like it: the address modulo the PRG size.
    prg_window_[0] = 0;
    // With a single bank this wraps to 0, so both windows show the same 16 KiB; with two banks it
    // is 16,384.
    prg_window_[1] = kPrgBankSize % prg_.size();
    if (mapper_ == 1) {
        switch ((mmc1_control_ >> 2) & 3) {
        case 0:
        case 1: {
            // Bit 0 of the bank is dropped to switch 32 KiB at once: with 8 banks, bank 5 selects
            // banks 4 and 5.
            const std::size_t pair = static_cast<std::size_t>((prg_bank_ & ~std::uint64_t{1}) % banks) * kPrgBankSize;
            prg_window_[0] = pair % prg_.size();
            prg_window_[1] = (pair + kPrgBankSize) % prg_.size();
            break;
        }
        case 2: prg_window_[1] = selected; break;
        default:
            prg_window_[0] = selected;
            prg_window_[1] = last;
            break;
        }
    } else if (mapper_ == 2) {
        prg_window_[0] = selected;
        prg_window_[1] = last;
    }
    const std::uint64_t chr_bank = (mapper_ == 1 || mapper_ == 3) ? chr_bank_ : 0;
    // The modulo keeps a bank number beyond the CHR size inside the memory.
    chr_offset_ = static_cast<std::size_t>((chr_bank % (chr_.size() / kChrBankSize)) * kChrBankSize);
}

NesCartridge::Registers NesCartridge::registers() const {
    return {mapper_, prg_bank_, chr_bank_, mmc1_shift_, mmc1_control_, vertical_mirroring_};
}

// The mapper in `registers` is not applied, so the caller must compare it first.
void NesCartridge::set_registers(const Registers& registers) {
    prg_bank_ = registers.prg_bank;
    chr_bank_ = registers.chr_bank;
    mmc1_shift_ = registers.mmc1_shift;
    mmc1_control_ = registers.mmc1_control;
    vertical_mirroring_ = registers.vertical_mirroring;
    update_windows();
}

std::span<const std::uint8_t> NesCartridge::chr_ram() const {
    if (!chr_is_ram_) return {};
    return chr_;
}

void NesCartridge::set_chr_ram(std::span<const std::uint8_t> bytes) {
    if (chr_is_ram_ && bytes.size() == chr_.size()) std::copy(bytes.begin(), bytes.end(), chr_.begin());
}

}  // namespace zentaris::nes
