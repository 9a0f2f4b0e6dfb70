/*
 * Maps the processor's cartridge addresses to bytes of ROM and RAM under the bank controller's
 * rules. write_control changes the bank registers and then calls update_offsets, which turns them
 * into the two byte offsets that read_rom and rom_page add to an address. RAM accesses work out
 * their bank in ram_offset each time instead. Code that changes a bank register must therefore
 * finish with update_offsets, or ROM reads stay on the old bank.
 */
#include "emu/cores/gb/GameBoyCartridge.h"

#include <utility>

namespace zentaris::gb {

namespace {

constexpr std::size_t kRomBankSize = 16384;
constexpr std::size_t kRamBankSize = 8192;
// MBC2 carries 512 four-bit cells of its own, repeated over the whole RAM area; the upper four bits of
// each byte read as ones.
constexpr std::size_t kMbc2Cells = 512;

}  // namespace

// The RAM size is chosen from the parameter because controller_ is declared after ram_ and is not
// yet initialised at that point. The ROM must not be empty: update_offsets divides by its size.
GameBoyCartridge::GameBoyCartridge(std::vector<std::uint8_t> rom, BankController controller, std::size_t ram_size)
    : rom_(std::move(rom)),
      ram_(controller == BankController::Mbc2 ? kMbc2Cells : ram_size, 0),
      controller_(controller) {
    update_offsets();
}

BankController GameBoyCartridge::controller_for_type(std::uint8_t type_byte) {
    switch (type_byte) {
    case 0x00:
    case 0x08:
    case 0x09: return BankController::None;
    case 0x05:
    case 0x06: return BankController::Mbc2;
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13: return BankController::Mbc3;
    case 0x19:
    case 0x1A:
    case 0x1B:
    case 0x1C:
    case 0x1D:
    case 0x1E: return BankController::Mbc5;
    // Types not listed above, the plain MBC1 ones among them, are run as MBC1.
    default: return BankController::Mbc1;
    }
}

std::size_t GameBoyCartridge::ram_size_for_code(std::uint8_t size_code) {
    switch (size_code) {
    case 3: return 32768;
    case 4: return 131072;
    case 5: return 65536;
    // Every other code, including 0 for no RAM, gets one 8 KiB bank.
    default: return 8192;
    }
}

// Only the registers change; the contents of the RAM survive.
void GameBoyCartridge::reset_registers() {
    rom_bank_ = 1;
    ram_bank_ = 0;
    ram_enabled_ = false;
    mbc1_mode_ = false;
    update_offsets();
}

// The values are stored unmasked. switchable_bank masks the ROM bank, and the modulo steps in
// update_offsets and ram_offset keep the resulting offsets within the data.
void GameBoyCartridge::set_registers(std::uint16_t rom_bank, std::uint8_t ram_bank, bool ram_enabled, bool mbc1_mode) {
    rom_bank_ = rom_bank;
    ram_bank_ = ram_bank;
    ram_enabled_ = ram_enabled;
    mbc1_mode_ = mbc1_mode;
    update_offsets();
}

std::uint8_t GameBoyCartridge::read_rom(std::uint16_t address) const {
    std::size_t index = address < 0x4000 ? fixed_offset_ + address : switchable_offset_ + (address - 0x4000);
    // The offsets are already reduced modulo the ROM size and the ROM is at least two windows long,
    // so one subtraction wraps any index.
    if (index >= rom_.size()) index -= rom_.size();
    return rom_[index];
}

const std::uint8_t* GameBoyCartridge::rom_page(std::uint16_t address) const {
    // The page's place within its 16 KiB window: 0x4523 gives 0x0500. The returned pointer belongs
    // to the banks selected now, so it has to be fetched again after write_control changes them.
    const std::size_t page = address & 0x3F00;
    const std::size_t index = (address < 0x4000 ? fixed_offset_ : switchable_offset_) + page;
    if (index + 256 > rom_.size()) return nullptr;
    return rom_.data() + index;
}

std::uint8_t* GameBoyCartridge::ram_page(std::uint16_t address) {
    // MBC2 cells need their upper bits set on reading and masked on writing, which a plain pointer
    // cannot do.
    if (!ram_enabled_ || ram_.empty() || controller_ == BankController::Mbc2) return nullptr;
    const std::size_t index = ram_offset(static_cast<std::uint16_t>(address & 0xFF00));
    if (index + 256 > ram_.size()) return nullptr;
    return ram_.data() + index;
}

void GameBoyCartridge::write_control(std::uint16_t address, std::uint8_t value) {
    if (controller_ == BankController::None) return;
    const bool enable_write = (value & 0x0F) == 0x0A;
    // Each value of the top bits is an 8 KiB register area: 0x0000, 0x2000, 0x4000 and 0x6000.
    switch (address >> 13) {
    case 0:
        // On MBC2 address bit 8 separates the two registers: clear for RAM enable, set for the ROM
        // bank.
        if (controller_ != BankController::Mbc2 || (address & 0x100) == 0) ram_enabled_ = enable_write;
        break;
    case 1:
        switch (controller_) {
        // A zero is stored as written; switchable_bank turns it into bank 1 when the offset is
        // computed.
        case BankController::Mbc1: rom_bank_ = value & 0x1F; break;
        case BankController::Mbc2:
            if ((address & 0x100) != 0) rom_bank_ = value & 0x0F;
            break;
        case BankController::Mbc3: rom_bank_ = value & 0x7F; break;
        default:
            // MBC5 has a nine-bit bank number in two registers, and each write keeps the other
            // part. Writing 0x05 at 0x2000 and 1 at 0x3000 selects bank 0x105.
            if (address < 0x3000) {
                rom_bank_ = static_cast<std::uint16_t>((rom_bank_ & 0x100) | value);
            } else {
                rom_bank_ = static_cast<std::uint16_t>((rom_bank_ & 0xFF) | (value & 1) << 8);
            }
            break;
        }
        break;
    case 2:
        switch (controller_) {
        case BankController::Mbc1: ram_bank_ = value & 3; break;
        case BankController::Mbc3:
            // The clock registers (0x08 to 0x0C) are not there: such a selection is ignored.
            if (value < 4) ram_bank_ = value;
            break;
        case BankController::Mbc5: ram_bank_ = value & 0x0F; break;
        default: break;
        }
        break;
    default:
        if (controller_ == BankController::Mbc1) mbc1_mode_ = (value & 1) != 0;
        break;
    }
    update_offsets();
}

std::uint8_t GameBoyCartridge::read_ram(std::uint16_t address) const {
    // Disabled or absent RAM reads as 0xFF, and write_ram drops writes to it.
    if (!ram_enabled_ || ram_.empty()) return 0xFF;
    if (controller_ == BankController::Mbc2) return 0xF0 | ram_[(address - 0xA000) % kMbc2Cells];
    return ram_[ram_offset(address)];
}

void GameBoyCartridge::write_ram(std::uint16_t address, std::uint8_t value) {
    if (!ram_enabled_ || ram_.empty()) return;
    if (controller_ == BankController::Mbc2) {
        ram_[(address - 0xA000) % kMbc2Cells] = value & 0x0F;
        return;
    }
    ram_[ram_offset(address)] = value;
}

// `address` must be 0xA000 or higher and the RAM not empty. MBC1 uses its RAM bank only in mode 1.
// Bank 3 at 0xA010 gives 16 + 3 * 8192 = 24,592 in 32 KiB of RAM, but wraps to 16 in 8 KiB.
std::size_t GameBoyCartridge::ram_offset(std::uint16_t address) const {
    const std::size_t bank = controller_ == BankController::Mbc1 && !mbc1_mode_ ? 0 : ram_bank_;
    return (address - 0xA000 + bank * kRamBankSize) % ram_.size();
}

std::size_t GameBoyCartridge::switchable_bank() const {
    switch (controller_) {
    case BankController::None: return 1;
    case BankController::Mbc1: {
        // Only the low five bits are tested for zero, before the upper two are added. With
        // ram_bank_ 1 and rom_bank_ 0 the result is therefore 0x21, not 0x20.
        const std::size_t low = (rom_bank_ & 0x1F) == 0 ? 1 : rom_bank_ & 0x1F;
        return low | ((static_cast<std::size_t>(ram_bank_) << 5) & 0x60);
    }
    case BankController::Mbc2: return (rom_bank_ & 0x0F) == 0 ? 1 : rom_bank_ & 0x0F;
    case BankController::Mbc3: return (rom_bank_ & 0x7F) == 0 ? 1 : rom_bank_ & 0x7F;
    // MBC5 has no such replacement: bank 0 can be shown in the switchable window.
    default: return rom_bank_ & 0x1FF;
    }
}

void GameBoyCartridge::update_offsets() {
    // In MBC1 mode 1 the two upper bank bits also move the window at 0x0000, in steps of 32 banks.
    const std::size_t fixed_bank =
        controller_ == BankController::Mbc1 && mbc1_mode_ ? static_cast<std::size_t>(ram_bank_) << 5 : 0;
    fixed_offset_ = fixed_bank * kRomBankSize % rom_.size();
    // Bank numbers beyond the ROM wrap: with 32 banks, bank 33 shows bank 1.
    switchable_offset_ = switchable_bank() * kRomBankSize % rom_.size();
}

}  // namespace zentaris::gb
