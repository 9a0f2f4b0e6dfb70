/*
 * Picks a bank scheme from the image size and pads the image to match, so that a bank offset plus
 * a masked address stays inside the ROM.
 */
#include "emu/cores/atari2600/Atari2600Cartridge.h"

#include <algorithm>
#include <utility>

namespace zentaris::atari2600 {

namespace {

BankScheme scheme_for_size(std::size_t size) {
    if (size <= 2048) return BankScheme::TwoK;
    if (size <= 4096) return BankScheme::FourK;
    if (size <= 8192) return BankScheme::F8;
    return BankScheme::F6;
}

std::size_t scheme_size(BankScheme scheme) {
    switch (scheme) {
    case BankScheme::TwoK: return 2048;
    case BankScheme::FourK: return 4096;
    case BankScheme::F8: return 8192;
    default: return 16384;
    }
}

}  // namespace

Atari2600Cartridge::Atari2600Cartridge(std::vector<std::uint8_t> rom)
    : rom_(std::move(rom)), scheme_(scheme_for_size(rom_.size())), mask_(scheme_ == BankScheme::TwoK ? 0x7FF : 0xFFF) {
    // The max keeps a larger image whole. A 10,000-byte image takes F6 and grows to 16,384 bytes,
    // so all four of its banks exist.
    rom_.resize(std::max(rom_.size(), scheme_size(scheme_)), 0);
}

std::size_t Atari2600Cartridge::bank_count() const { return std::max<std::size_t>(rom_.size() / 4096, 1); }

void Atari2600Cartridge::set_bank(std::size_t bank) {
    bank_ = bank;
    bank_offset_ = scheme_ == BankScheme::TwoK ? 0 : bank * 4096;
}

}  // namespace zentaris::atari2600
