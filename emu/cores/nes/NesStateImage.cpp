/*
 * Converts the machine and processor registers to a byte image and back. A fixed 4,400-byte part
 * holds the processor, picture registers and memories; a block after it holds the cartridge
 * registers and any CHR RAM. The writer always adds the block, while the reader also accepts the
 * fixed part alone. Loading checks everything before it stores anything, so a rejected image
 * changes neither the machine nor the processor. Writer and reader must keep the same field order,
 * because the fields carry no tags.
 */
#include "emu/cores/nes/NesStateImage.h"

#include <string_view>

#include "emu/core/StateImage.h"

namespace zentaris::nes {
namespace {

constexpr std::string_view kImageMagic = "ZTNE";
constexpr std::string_view kBlockMagic = "ZTNX";
// The sum of the fixed fields: 4 of magic, 7 of processor registers, 5 of picture registers, 2,048
// + 2,048 + 256 + 32 of memories.
constexpr std::size_t kImageSize = 4400;
// Magic, mapper, PRG bank, CHR bank, MMC1 shift and control, mirroring, CHR RAM length.
constexpr std::size_t kBlockHeaderSize = 4 + 1 + 4 + 4 + 1 + 1 + 1 + 2;

// chr_ram is a view into the bytes being loaded, so a Block must not outlive them.
struct Block {
    NesCartridge::Registers registers;
    std::span<const std::uint8_t> chr_ram;
};

// The cartridge block after the image, when there is one. Absent when the bytes after the image do not
// start with its magic; `valid` false when they do but the block is cut short.
struct BlockRead {
    bool present = false;
    bool valid = false;
    Block block;
};

BlockRead read_block(std::span<const std::uint8_t> bytes) {
    BlockRead result;
    if (bytes.size() <= kImageSize) return result;
    StateReader reader(bytes.subspan(kImageSize));
    if (!reader.starts_with(kBlockMagic)) return result;
    result.present = true;
    // The magic has not been consumed yet, so the full header size, magic included, is the right
    // amount to compare with. Returning here leaves `present` true and `valid` false, which makes
    // the load fail.
    if (reader.remaining() < kBlockHeaderSize) return result;
    reader.skip(kBlockMagic.size());
    auto& registers = result.block.registers;
    registers.mapper = reader.u8();
    registers.prg_bank = reader.u32();
    registers.chr_bank = reader.u32();
    registers.mmc1_shift = reader.u8();
    registers.mmc1_control = reader.u8();
    registers.vertical_mirroring = reader.u8() != 0;
    const std::size_t chr_ram_length = reader.u16();
    // The stored length comes from the image and has to be checked before first(), which requires
    // that many bytes to exist.
    if (reader.remaining() < chr_ram_length) return result;
    result.block.chr_ram = reader.rest().first(chr_ram_length);
    result.valid = true;
    return result;
}

}  // namespace

std::vector<std::uint8_t> write_state_image(const NesMachine& machine, const mos6502::Registers& cpu) {
    const auto chr_ram = machine.cartridge.chr_ram();
    StateWriter image(kImageSize + kBlockHeaderSize + chr_ram.size());
    image.text(kImageMagic);
    image.u8(cpu.a);
    image.u8(cpu.x);
    image.u8(cpu.y);
    image.u8(cpu.sp);
    image.u8(cpu.p);
    image.u16(cpu.pc);
    image.u8(machine.ppu_ctrl);
    image.u8(machine.ppu_mask);
    image.u8(machine.ppu_status);
    image.u8(machine.scroll_x);
    image.u8(machine.scroll_y);
    image.bytes(machine.ram);
    image.bytes(machine.name_tables);
    image.bytes(machine.oam);
    image.bytes(machine.palette);

    const auto registers = machine.cartridge.registers();
    image.text(kBlockMagic);
    image.u8(registers.mapper);
    // The banks are 64-bit in the cartridge, but mapper writes set at most five bits and a loaded
    // state at most 32, so nothing is lost.
    image.u32(static_cast<std::uint32_t>(registers.prg_bank));
    image.u32(static_cast<std::uint32_t>(registers.chr_bank));
    image.u8(registers.mmc1_shift);
    image.u8(registers.mmc1_control);
    image.u8(registers.vertical_mirroring ? 1 : 0);
    // CHR RAM is one 8,192-byte bank, which fits 16 bits; a cartridge with CHR ROM stores length 0
    // and no bytes.
    image.u16(static_cast<std::uint16_t>(chr_ram.size()));
    image.bytes(chr_ram);
    return image.take();
}

bool read_state_image(std::span<const std::uint8_t> bytes, NesMachine& machine, mos6502::Registers& cpu) {
    StateReader image(bytes);
    if (bytes.size() < kImageSize || !image.starts_with(kImageMagic)) return false;
    const BlockRead block = read_block(bytes);
    if (block.present) {
        // set_registers ignores the mapper and set_chr_ram silently skips a wrong size, so a state
        // from a different kind of cartridge has to be refused here.
        if (!block.valid || block.block.registers.mapper != machine.cartridge.mapper() ||
            block.block.chr_ram.size() != machine.cartridge.chr_ram().size()) {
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
    machine.ppu_ctrl = image.u8();
    machine.ppu_mask = image.u8();
    machine.ppu_status = image.u8();
    machine.scroll_x = image.u8();
    machine.scroll_y = image.u8();
    image.bytes(machine.ram);
    image.bytes(machine.name_tables);
    image.bytes(machine.oam);
    image.bytes(machine.palette);

    // Without a block the cartridge keeps its current banks, mirroring and CHR RAM.
    if (block.present) {
        machine.cartridge.set_registers(block.block.registers);
        machine.cartridge.set_chr_ram(block.block.chr_ram);
    }
    return true;
}

}  // namespace zentaris::nes
