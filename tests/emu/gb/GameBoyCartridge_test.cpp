/*
 * Checks cartridge bank switching by marking every 16 KiB ROM bank with its own number, sending
 * control writes and then reading which number shows in each window. Bank selection runs as a
 * table of cases, each on a new cartridge. Cartridge RAM has separate tests, in which the order of
 * enable, bank and data writes matters. Control writes go to addresses below 0x8000, where the
 * address picks the register, and RAM is seen through 0xA000 to 0xBFFF.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "emu/cores/gb/GameBoyCartridge.h"

namespace zentaris::gb {
namespace {

// A ROM of `banks` 16 KiB banks whose first two bytes name the bank (low byte, high byte).
std::vector<std::uint8_t> numbered_rom(std::size_t banks) {
    std::vector<std::uint8_t> rom(banks * 16384, 0);
    for (std::size_t bank = 0; bank < banks; ++bank) {
        rom[bank * 16384] = static_cast<std::uint8_t>(bank);
        // One byte could not tell 512 banks apart: bank 0x105 is stored as 0x05, 0x01, and without
        // the second byte it would look like bank 5.
        rom[bank * 16384 + 1] = static_cast<std::uint8_t>(bank >> 8);
    }
    return rom;
}

// Puts the two marker bytes back together, so window has to be the first address of a bank window,
// 0x0000 or 0x4000. Bytes 0x05 and 0x01 give 0x105.
int bank_at(const GameBoyCartridge& cartridge, std::uint16_t window) {
    return cartridge.read_rom(window) | cartridge.read_rom(static_cast<std::uint16_t>(window + 1)) << 8;
}

struct BankCase {
    std::string name;
    BankController controller;
    std::size_t banks;
    // Address and value pairs, sent in this order; a later write can complete or overrule an
    // earlier one.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    // Bank numbers expected at 0x4000 and at 0x0000 after the last write.
    int switchable_bank;
    int fixed_bank;
};

// GoogleTest finds this through argument-dependent lookup and prints the name in failures instead
// of the raw bytes of the struct.
void PrintTo(const BankCase& c, std::ostream* out) { *out << c.name; }

class CartridgeBanks : public ::testing::TestWithParam<BankCase> {};

TEST_P(CartridgeBanks, ShowTheSelectedBanks) {
    const BankCase& c = GetParam();
    GameBoyCartridge cartridge(numbered_rom(c.banks), c.controller, 8192);
    for (auto [address, value] : c.writes) cartridge.write_control(address, value);
    EXPECT_EQ(bank_at(cartridge, 0x4000), c.switchable_bank);
    EXPECT_EQ(bank_at(cartridge, 0x0000), c.fixed_bank);
}

// Mbc1 joins two registers: 0x01 at 0x4000 and 0x05 at 0x2000 give 1 << 5 | 5 = 0x25. Its zero
// check sees just the low five bits, so 0x20 becomes bank 1, and in mode 1 the upper bits also
// move the fixed window to 0x20. Banks past the end wrap: 5 in a 4-bank ROM is bank 1. Mbc5 has no
// zero check and takes its ninth bit from 0x3000.
const std::vector<BankCase> kBankCases = {
    {"NoControllerIgnoresWrites", BankController::None, 2, {{0x2000, 0}, {0x6000, 1}}, 1, 0},
    {"Mbc1StartsAtBank1", BankController::Mbc1, 128, {}, 1, 0},
    {"Mbc1Bank0SelectsBank1", BankController::Mbc1, 128, {{0x2000, 0x00}}, 1, 0},
    {"Mbc1Bank0x20SelectsBank1", BankController::Mbc1, 128, {{0x2000, 0x20}}, 1, 0},
    {"Mbc1LowBits", BankController::Mbc1, 128, {{0x2000, 0x1F}}, 0x1F, 0},
    {"Mbc1UpperBitsFromRamBank", BankController::Mbc1, 128, {{0x2000, 0x05}, {0x4000, 0x01}}, 0x25, 0},
    {"Mbc1Mode1MapsBank0x20Low", BankController::Mbc1, 128, {{0x4000, 0x01}, {0x6000, 0x01}}, 0x21, 0x20},
    {"Mbc1Mode0AgainMapsBank0", BankController::Mbc1, 128, {{0x4000, 0x02}, {0x6000, 0x01}, {0x6000, 0x00}}, 0x41, 0},
    {"Mbc1WrapsBeyondRomSize", BankController::Mbc1, 4, {{0x2000, 0x05}}, 1, 0},
    {"Mbc2BankNeedsAddressBit8", BankController::Mbc2, 16, {{0x2100, 0x03}, {0x2000, 0x05}}, 3, 0},
    {"Mbc2BankUsesFourBits", BankController::Mbc2, 16, {{0x2100, 0x13}}, 3, 0},
    {"Mbc2Bank0SelectsBank1", BankController::Mbc2, 16, {{0x2100, 0x00}}, 1, 0},
    {"Mbc3SevenBitBank", BankController::Mbc3, 128, {{0x2000, 0x7F}}, 0x7F, 0},
    {"Mbc3Bank0x80SelectsBank1", BankController::Mbc3, 128, {{0x2000, 0x80}}, 1, 0},
    {"Mbc5Bank0IsBank0", BankController::Mbc5, 512, {{0x2000, 0x00}, {0x3000, 0x00}}, 0, 0},
    {"Mbc5NinthBit", BankController::Mbc5, 512, {{0x2000, 0x05}, {0x3000, 0x01}}, 0x105, 0},
    {"Mbc5NinthBitKeepsLowByte", BankController::Mbc5, 512, {{0x3000, 0x01}, {0x2000, 0xFF}, {0x3000, 0x00}}, 0xFF, 0},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, CartridgeBanks, ::testing::ValuesIn(kBankCases),
                         [](const auto& info) { return info.param.name; });

TEST(CartridgeTypes, HeaderBytesPickTheController) {
    // Types 0x08 and 0x09 count as having no controller, while 0x04 and 0xFF fall back to Mbc1.
    const std::pair<std::uint8_t, BankController> cases[] = {
        {0x00, BankController::None}, {0x08, BankController::None}, {0x09, BankController::None},
        {0x01, BankController::Mbc1}, {0x03, BankController::Mbc1}, {0x04, BankController::Mbc1},
        {0xFF, BankController::Mbc1}, {0x05, BankController::Mbc2}, {0x06, BankController::Mbc2},
        {0x0F, BankController::Mbc3}, {0x13, BankController::Mbc3}, {0x19, BankController::Mbc5},
        {0x1E, BankController::Mbc5},
    };
    for (auto [type, controller] : cases)
        EXPECT_EQ(GameBoyCartridge::controller_for_type(type), controller) << int{type};
    // Code 0 still yields 8 KiB, and the sizes do not rise with the code: 4 is larger than 5.
    EXPECT_EQ(GameBoyCartridge::ram_size_for_code(0), 8192U);
    EXPECT_EQ(GameBoyCartridge::ram_size_for_code(3), 32768U);
    EXPECT_EQ(GameBoyCartridge::ram_size_for_code(4), 131072U);
    EXPECT_EQ(GameBoyCartridge::ram_size_for_code(5), 65536U);
}

TEST(CartridgeRam, ReadsOpenBusUntilEnabled) {
    GameBoyCartridge cartridge(numbered_rom(4), BankController::Mbc1, 8192);
    cartridge.write_ram(0xA000, 0x12);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0xFF);
    // The low four bits decide: 0x1A & 0x0F is 0x0A, the enabling value.
    cartridge.write_control(0x0000, 0x1A);
    cartridge.write_ram(0xA000, 0x12);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0x12);
    cartridge.write_control(0x0000, 0x00);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0xFF);
}

TEST(CartridgeRam, WithoutControllerItCanNeverBeEnabled) {
    // RAM of 8 KiB is passed in, yet type 0x09 maps to no controller, so there is no enable
    // register to reach it.
    GameBoyCartridge cartridge(numbered_rom(2), GameBoyCartridge::controller_for_type(0x09), 8192);
    cartridge.write_control(0x0000, 0x0A);
    cartridge.write_ram(0xA000, 0x12);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0xFF);
    EXPECT_EQ(cartridge.read_ram(0xBFFF), 0xFF);
}

TEST(CartridgeRam, Mbc1UsesRamBanksOnlyInMode1) {
    GameBoyCartridge cartridge(numbered_rom(4), BankController::Mbc1, 32768);
    cartridge.write_control(0x0000, 0x0A);
    cartridge.write_ram(0xA000, 0x11);  // bank 0
    cartridge.write_control(0x4000, 0x02);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0x11) << "mode 0 keeps RAM bank 0";
    // Mode 1 brings the bank number written earlier into effect; bank 2 has not been written, so
    // it reads 0.
    cartridge.write_control(0x6000, 0x01);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0x00);
    cartridge.write_ram(0xA000, 0x22);
    EXPECT_EQ(cartridge.ram()[2 * 8192], 0x22);
}

TEST(CartridgeRam, Mbc2HoldsFourBitCellsRepeatedOverTheArea) {
    GameBoyCartridge cartridge(numbered_rom(4), BankController::Mbc2, 8192);
    // The requested 8192 bytes are ignored, as this controller has 512 cells of its own.
    EXPECT_EQ(cartridge.ram().size(), 512U);
    cartridge.write_control(0x0100, 0x0A);
    cartridge.write_ram(0xA000, 0xAB);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0xFF) << "address bit 8 set: the enable write is ignored";
    cartridge.write_control(0x0000, 0x0A);
    cartridge.write_ram(0xA000, 0xAB);
    // Only the low half of 0xAB is kept and the upper four bits read as ones: 0x0B | 0xF0 = 0xFB.
    EXPECT_EQ(cartridge.read_ram(0xA000), 0xFB);
    // Cells repeat every 0x200 bytes; 0xA200 and 0xBE00 are 1 and 15 repeats past 0xA000, so both
    // show cell 0.
    EXPECT_EQ(cartridge.read_ram(0xA200), 0xFB);
    EXPECT_EQ(cartridge.read_ram(0xBE00), 0xFB);
    cartridge.write_ram(0xA3FF, 0x05);
    EXPECT_EQ(cartridge.read_ram(0xA1FF), 0xF5);
}

TEST(CartridgeRam, Mbc3IgnoresClockRegisterSelection) {
    GameBoyCartridge cartridge(numbered_rom(4), BankController::Mbc3, 32768);
    cartridge.write_control(0x0000, 0x0A);
    cartridge.write_control(0x4000, 0x02);
    cartridge.write_ram(0xA000, 0x33);
    // Values from 0x08 up would pick a clock register on this controller; here the write leaves
    // bank 2 selected.
    cartridge.write_control(0x4000, 0x08);
    EXPECT_EQ(cartridge.ram_bank(), 2);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0x33);
    cartridge.write_control(0x4000, 0x03);
    EXPECT_EQ(cartridge.read_ram(0xA000), 0x00);
}

TEST(CartridgeRam, Mbc5SelectsSixteenBanks) {
    GameBoyCartridge cartridge(numbered_rom(4), BankController::Mbc5, 131072);
    cartridge.write_control(0x0000, 0x0A);
    // Four bits are kept, 0x1F & 0x0F = 15, and the last byte of that bank is 15 * 8192 + 8191 =
    // 131071.
    cartridge.write_control(0x4000, 0x1F);
    EXPECT_EQ(cartridge.ram_bank(), 0x0F);
    cartridge.write_ram(0xBFFF, 0x44);
    EXPECT_EQ(cartridge.ram()[131071], 0x44);
}

}  // namespace
}  // namespace zentaris::gb
