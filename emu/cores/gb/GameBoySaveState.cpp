/*
 * Turns the machine and processor state into a byte image and back. The image is a fixed-size base
 * followed by an extension block with its own magic and length, which loading treats as optional.
 * Saving and loading must go through the fields in the same order, since nothing but position
 * identifies them. Loading checks sizes, magics and counters before it changes anything, then
 * restores the fields, the cartridge registers and the page tables.
 */
#include "emu/cores/gb/GameBoySaveState.h"

#include "emu/core/StateImage.h"

namespace zentaris::gb {

namespace {

constexpr std::string_view kImageMagic = "ZTGB";
constexpr std::string_view kExtensionMagic = "ZGBX";
// Extension body before the cartridge RAM: palettes (2 x 64), BCPS, OCPS, MBC1 mode, EI pending,
// divider (2), timer accumulator (4), line clock (4), window line, double speed, cartridge RAM length (4).
constexpr std::size_t kExtensionFixedBody = 128 + 4 + 2 + 4 + 4 + 1 + 1 + 4;
// Blocks written before the double speed existed lack its byte; they come from a single-speed machine.
constexpr std::size_t kSingleSpeedExtensionFixedBody = kExtensionFixedBody - 1;

void put_flag(StateWriter& out, bool flag) { out.u8(flag ? 1 : 0); }

}  // namespace

std::vector<std::uint8_t> save_state_image(const GameBoyMachine& machine, const sm83::Sm83State& cpu) {
    const auto& cartridge = machine.cartridge;
    // The 8 covers the extension's magic and its length field, which the body length leaves out.
    StateWriter out(kStateImageSize + 8 + kExtensionFixedBody + cartridge.ram().size());
    out.text(kImageMagic);
    const auto& r = cpu.regs;
    for (std::uint8_t value : {r.a, r.f, r.b, r.c, r.d, r.e, r.h, r.l}) out.u8(value);
    out.u16(r.sp);
    out.u16(r.pc);
    put_flag(out, cpu.ime);
    put_flag(out, cpu.halted);
    out.u8(machine.ie);
    out.u8(machine.ly);
    out.u8(machine.vram_bank);
    out.u8(machine.wram_bank);
    out.u16(cartridge.rom_bank());
    out.u8(cartridge.ram_bank());
    put_flag(out, cartridge.ram_enabled());
    for (const auto& bank : machine.vram) out.bytes(bank);
    for (const auto& bank : machine.wram) out.bytes(bank);
    out.bytes(machine.oam);
    out.bytes(machine.io);
    out.bytes(machine.hram);

    out.text(kExtensionMagic);
    out.u32(static_cast<std::uint32_t>(kExtensionFixedBody + cartridge.ram().size()));
    out.bytes(machine.bg_palette);
    out.bytes(machine.obj_palette);
    out.u8(machine.bcps);
    out.u8(machine.ocps);
    put_flag(out, cartridge.mbc1_mode());
    put_flag(out, cpu.ei_pending);
    out.u16(machine.timer.divider);
    out.u32(machine.timer.accumulator);
    out.u32(machine.line_clock);
    out.u8(machine.window_line);
    put_flag(out, machine.double_speed);
    out.u32(static_cast<std::uint32_t>(cartridge.ram().size()));
    out.bytes(cartridge.ram());
    return out.take();
}

namespace {

// Checks the extension block at the reader's position: false when it is there but cannot be applied.
bool extension_fits(StateReader reader, std::size_t ram_size) {
    reader.skip(kExtensionMagic.size());
    if (reader.remaining() < 4) return false;
    const std::uint32_t body = reader.u32();
    // The length alone tells the two layouts apart: with 8192 bytes of cartridge RAM the body is
    // 8340 bytes, or 8339 without the speed byte. Any other length is refused, which also rejects
    // an image made with a different RAM size.
    const bool has_speed = body == kExtensionFixedBody + ram_size;
    if ((!has_speed && body != kSingleSpeedExtensionFixedBody + ram_size) || reader.remaining() < body) return false;
    // The counters must be ones the running machine can reach, so no step has to catch up on millions of
    // timer steps or lines.
    reader.skip(128 + 4 + 2);
    if (reader.u32() >= 1024 || reader.u32() >= 456) return false;
    reader.skip(has_speed ? 2 : 1);
    return reader.u32() == ram_size;
}

}  // namespace

bool load_state_image(std::span<const std::uint8_t> bytes, GameBoyMachine& machine, sm83::Sm83State& cpu) {
    StateReader in(bytes);
    if (bytes.size() < kStateImageSize || !in.starts_with(kImageMagic)) return false;
    StateReader extension(bytes.subspan(kStateImageSize));
    const bool has_extension = extension.starts_with(kExtensionMagic);
    auto& cartridge = machine.cartridge;
    // This is the last point of failure; a refused image leaves machine and processor untouched.
    if (has_extension && !extension_fits(extension, cartridge.ram().size())) return false;

    in.skip(kImageMagic.size());
    auto& r = cpu.regs;
    for (std::uint8_t* value : {&r.a, &r.f, &r.b, &r.c, &r.d, &r.e, &r.h, &r.l}) *value = in.u8();
    r.sp = in.u16();
    r.pc = in.u16();
    cpu.ime = in.u8() != 0;
    cpu.halted = in.u8() != 0;
    machine.ie = in.u8();
    machine.ly = in.u8();
    // The masks keep both banks inside their arrays, and work RAM bank 0 becomes 1, as in a write
    // to SVBK.
    machine.vram_bank = in.u8() & 1;
    const std::uint8_t wram_bank = in.u8() & 7;
    machine.wram_bank = wram_bank == 0 ? 1 : wram_bank;
    // The cartridge registers wait in locals because the MBC1 mode, set together with them, comes
    // only in the extension. Without one, the cartridge's present mode is kept.
    const std::uint16_t rom_bank = in.u16();
    const std::uint8_t ram_bank = in.u8();
    const bool ram_enabled = in.u8() != 0;
    for (auto& bank : machine.vram) in.bytes(bank);
    for (auto& bank : machine.wram) in.bytes(bank);
    in.bytes(machine.oam);
    in.bytes(machine.io);
    in.bytes(machine.hram);

    bool mbc1_mode = cartridge.mbc1_mode();
    if (has_extension) {
        extension.skip(kExtensionMagic.size());
        const bool has_speed = extension.u32() == kExtensionFixedBody + cartridge.ram().size();
        extension.bytes(machine.bg_palette);
        extension.bytes(machine.obj_palette);
        machine.bcps = extension.u8();
        machine.ocps = extension.u8();
        mbc1_mode = extension.u8() != 0;
        cpu.ei_pending = extension.u8() != 0;
        machine.timer.divider = extension.u16();
        machine.timer.accumulator = extension.u32();
        machine.line_clock = extension.u32();
        machine.window_line = extension.u8();
        // The order of the tests matters: the byte is read only if the layout has it, and before
        // color_mode is looked at, so that a monochrome machine also steps past it to the RAM
        // length.
        machine.double_speed = has_speed && extension.u8() != 0 && machine.color_mode;
        extension.skip(4);  // the cartridge RAM length, checked above
        auto ram = cartridge.ram();
        extension.bytes(ram);
    }
    cartridge.set_registers(rom_bank, ram_bank, ram_enabled, mbc1_mode);
    // The image holds no cycle count, so the loaded timer is taken as current now; otherwise the
    // next sync would add cycles run before the load. The page tables come last, since they follow
    // the banks just restored.
    machine.timer_synced_at = machine.cycles;
    machine.map_pages();
    return true;
}

}  // namespace zentaris::gb
