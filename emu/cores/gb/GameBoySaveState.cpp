#include "emu/cores/gb/GameBoySaveState.h"

#include <algorithm>

#include "emu/cores/StateBytes.h"

namespace zentaris::gb {

namespace {

constexpr std::string_view kImageMagic = "ZTGB";
constexpr std::string_view kExtensionMagic = "ZGBX";
// Extension body before the cartridge RAM: palettes (2 x 64), BCPS, OCPS, MBC1 mode, EI pending,
// divider (2), timer accumulator (4), line clock (4), window line, cartridge RAM length (4).
constexpr std::size_t kExtensionFixedBody = 128 + 4 + 2 + 4 + 4 + 1 + 4;

void put_flag(StateWriter& out, bool flag) { out.put8(flag ? 1 : 0); }

}  // namespace

std::vector<std::uint8_t> save_state_image(const GameBoyMachine& machine, const sm83::Sm83& cpu) {
    const auto& cartridge = machine.cartridge;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kStateImageSize + 8 + kExtensionFixedBody + cartridge.ram().size());
    StateWriter out(bytes);
    out.put_text(kImageMagic);
    const auto& r = cpu.regs;
    for (std::uint8_t value : {r.a, r.f, r.b, r.c, r.d, r.e, r.h, r.l}) out.put8(value);
    out.put16(r.sp);
    out.put16(r.pc);
    put_flag(out, cpu.ime);
    put_flag(out, cpu.halted);
    out.put8(machine.ie);
    out.put8(machine.ly);
    out.put8(machine.vram_bank);
    out.put8(machine.wram_bank);
    out.put16(cartridge.rom_bank());
    out.put8(cartridge.ram_bank());
    put_flag(out, cartridge.ram_enabled());
    for (const auto& bank : machine.vram) out.put_bytes(bank);
    for (const auto& bank : machine.wram) out.put_bytes(bank);
    out.put_bytes(machine.oam);
    out.put_bytes(machine.io);
    out.put_bytes(machine.hram);

    out.put_text(kExtensionMagic);
    out.put32(static_cast<std::uint32_t>(kExtensionFixedBody + cartridge.ram().size()));
    out.put_bytes(machine.bg_palette);
    out.put_bytes(machine.obj_palette);
    out.put8(machine.bcps);
    out.put8(machine.ocps);
    put_flag(out, cartridge.mbc1_mode());
    put_flag(out, cpu.ei_pending);
    out.put16(machine.timer.divider);
    out.put32(machine.timer.accumulator);
    out.put32(machine.line_clock);
    out.put8(machine.window_line);
    out.put32(static_cast<std::uint32_t>(cartridge.ram().size()));
    out.put_bytes(cartridge.ram());
    return bytes;
}

namespace {

// Checks the extension block at the reader's position: false when it is there but cannot be applied.
bool extension_fits(StateReader reader, std::size_t ram_size) {
    reader.skip(kExtensionMagic.size());
    if (reader.remaining() < 4) return false;
    const std::uint32_t body = reader.get32();
    if (body != kExtensionFixedBody + ram_size || reader.remaining() < body) return false;
    // The counters must be ones the running machine can reach, so no step has to catch up on millions of
    // timer steps or lines.
    reader.skip(128 + 4 + 2);
    if (reader.get32() >= 1024 || reader.get32() >= 456) return false;
    reader.skip(1);
    return reader.get32() == ram_size;
}

template <std::size_t N>
void get_into(StateReader& in, std::array<std::uint8_t, N>& target) {
    const auto bytes = in.get_bytes(N);
    std::copy(bytes.begin(), bytes.end(), target.begin());
}

}  // namespace

bool load_state_image(std::span<const std::uint8_t> bytes, GameBoyMachine& machine, sm83::Sm83& cpu) {
    StateReader in(bytes);
    if (bytes.size() < kStateImageSize || !in.starts_with(kImageMagic)) return false;
    StateReader extension(bytes.subspan(kStateImageSize));
    const bool has_extension = extension.starts_with(kExtensionMagic);
    auto& cartridge = machine.cartridge;
    if (has_extension && !extension_fits(extension, cartridge.ram().size())) return false;

    in.skip(kImageMagic.size());
    auto& r = cpu.regs;
    for (std::uint8_t* value : {&r.a, &r.f, &r.b, &r.c, &r.d, &r.e, &r.h, &r.l}) *value = in.get8();
    r.sp = in.get16();
    r.pc = in.get16();
    cpu.ime = in.get8() != 0;
    cpu.halted = in.get8() != 0;
    machine.ie = in.get8();
    machine.ly = in.get8();
    machine.vram_bank = in.get8() & 1;
    const std::uint8_t wram_bank = in.get8() & 7;
    machine.wram_bank = wram_bank == 0 ? 1 : wram_bank;
    const std::uint16_t rom_bank = in.get16();
    const std::uint8_t ram_bank = in.get8();
    const bool ram_enabled = in.get8() != 0;
    for (auto& bank : machine.vram) get_into(in, bank);
    for (auto& bank : machine.wram) get_into(in, bank);
    get_into(in, machine.oam);
    get_into(in, machine.io);
    get_into(in, machine.hram);

    bool mbc1_mode = cartridge.mbc1_mode();
    if (has_extension) {
        extension.skip(kExtensionMagic.size() + 4);
        get_into(extension, machine.bg_palette);
        get_into(extension, machine.obj_palette);
        machine.bcps = extension.get8();
        machine.ocps = extension.get8();
        mbc1_mode = extension.get8() != 0;
        cpu.ei_pending = extension.get8() != 0;
        machine.timer.divider = extension.get16();
        machine.timer.accumulator = extension.get32();
        machine.line_clock = extension.get32();
        machine.window_line = extension.get8();
        const auto ram = extension.get_bytes(extension.get32());
        std::copy(ram.begin(), ram.end(), cartridge.ram().begin());
    }
    cartridge.set_registers(rom_bank, ram_bank, ram_enabled, mbc1_mode);
    return true;
}

}  // namespace zentaris::gb
