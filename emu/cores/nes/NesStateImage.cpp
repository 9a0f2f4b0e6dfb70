#include "emu/cores/nes/NesStateImage.h"

#include <string_view>

#include "emu/core/StateImage.h"

namespace zentaris::nes {
namespace {

constexpr std::string_view kImageMagic = "ZTNE";
constexpr std::string_view kBlockMagic = "ZTNX";
constexpr std::size_t kImageSize = 4400;
// Magic, mapper, PRG bank, CHR bank, MMC1 shift and control, mirroring, CHR RAM length.
constexpr std::size_t kBlockHeaderSize = 4 + 1 + 4 + 4 + 1 + 1 + 1 + 2;

struct Block {
    NesCartridge::Registers registers;
    std::span<const std::uint8_t> chrRam;
};

// The cartridge block after the image, when there is one. Absent when the bytes after the image do not
// start with its magic; `valid` false when they do but the block is cut short.
struct BlockRead {
    bool present = false;
    bool valid = false;
    Block block;
};

BlockRead readBlock(std::span<const std::uint8_t> bytes) {
    BlockRead result;
    if (bytes.size() <= kImageSize) return result;
    StateReader reader(bytes.subspan(kImageSize));
    if (!reader.startsWith(kBlockMagic)) return result;
    result.present = true;
    if (reader.remaining() < kBlockHeaderSize) return result;
    reader.skip(kBlockMagic.size());
    auto& registers = result.block.registers;
    registers.mapper = reader.u8();
    registers.prgBank = reader.u32();
    registers.chrBank = reader.u32();
    registers.mmc1Shift = reader.u8();
    registers.mmc1Control = reader.u8();
    registers.verticalMirroring = reader.u8() != 0;
    const std::size_t chrRamLength = reader.u16();
    if (reader.remaining() < chrRamLength) return result;
    result.block.chrRam = reader.rest().first(chrRamLength);
    result.valid = true;
    return result;
}

}  // namespace

std::vector<std::uint8_t> writeStateImage(const NesMachine& machine, const mos6502::Registers& cpu) {
    const auto chrRam = machine.cartridge.chrRam();
    StateWriter image(kImageSize + kBlockHeaderSize + chrRam.size());
    image.text(kImageMagic);
    image.u8(cpu.a);
    image.u8(cpu.x);
    image.u8(cpu.y);
    image.u8(cpu.sp);
    image.u8(cpu.p);
    image.u16(cpu.pc);
    image.u8(machine.ppuCtrl);
    image.u8(machine.ppuMask);
    image.u8(machine.ppuStatus);
    image.u8(machine.scrollX);
    image.u8(machine.scrollY);
    image.bytes(machine.ram);
    image.bytes(machine.nameTables);
    image.bytes(machine.oam);
    image.bytes(machine.palette);

    const auto registers = machine.cartridge.registers();
    image.text(kBlockMagic);
    image.u8(registers.mapper);
    image.u32(static_cast<std::uint32_t>(registers.prgBank));
    image.u32(static_cast<std::uint32_t>(registers.chrBank));
    image.u8(registers.mmc1Shift);
    image.u8(registers.mmc1Control);
    image.u8(registers.verticalMirroring ? 1 : 0);
    image.u16(static_cast<std::uint16_t>(chrRam.size()));
    image.bytes(chrRam);
    return image.take();
}

bool readStateImage(std::span<const std::uint8_t> bytes, NesMachine& machine, mos6502::Registers& cpu) {
    StateReader image(bytes);
    if (bytes.size() < kImageSize || !image.startsWith(kImageMagic)) return false;
    const BlockRead block = readBlock(bytes);
    if (block.present) {
        if (!block.valid || block.block.registers.mapper != machine.cartridge.mapper() ||
            block.block.chrRam.size() != machine.cartridge.chrRam().size()) {
            return false;
        }
    }

    image.skip(kImageMagic.size());
    cpu.a = image.u8();
    cpu.x = image.u8();
    cpu.y = image.u8();
    cpu.sp = image.u8();
    cpu.p = image.u8();
    cpu.pc = image.u16();
    machine.ppuCtrl = image.u8();
    machine.ppuMask = image.u8();
    machine.ppuStatus = image.u8();
    machine.scrollX = image.u8();
    machine.scrollY = image.u8();
    image.bytes(machine.ram);
    image.bytes(machine.nameTables);
    image.bytes(machine.oam);
    image.bytes(machine.palette);

    if (block.present) {
        machine.cartridge.setRegisters(block.block.registers);
        machine.cartridge.setChrRam(block.block.chrRam);
    }
    return true;
}

}  // namespace zentaris::nes
