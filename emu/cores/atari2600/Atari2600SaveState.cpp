/*
 * Turns the machine into a byte image and back. Nothing but the order of the calls fixes the
 * layout, so the writer, the loader and extension_fits must change together. The ROM is not in the
 * image, only the bank number, so a state is loaded into a machine that already holds its
 * cartridge. The joystick, switch and fire inputs are not stored either and keep their current
 * values on loading.
 */
#include "emu/cores/atari2600/Atari2600SaveState.h"

#include <algorithm>
#include <string_view>

#include "emu/core/StateImage.h"

namespace zentaris::atari2600 {

namespace {

constexpr std::string_view kImageMagic = "ZA26";
constexpr std::string_view kExtensionMagic = "ZA2X";
// INTIM, interval (2), countdown (2), timer flag, five motion values, three positions, three enables, two
// reflections, eight collision latches, scanline (2), colour clock, WSYNC wait.
constexpr std::size_t kExtensionBody = 1 + 2 + 2 + 1 + 5 + 3 + 3 + 2 + 8 + 2 + 1 + 1;

std::uint8_t position_byte(std::int32_t position) { return static_cast<std::uint8_t>(std::clamp(position, 0, 255)); }

// Values the running machine can reach: an interval of 1, 8, 64 or 1,024 cycles, a countdown within it,
// on-screen positions and a beam inside the frame.
bool extension_fits(StateReader reader) {
    // The reader is a copy, so checking here does not move the caller's position; the loader
    // starts again at the magic.
    reader.skip(kExtensionMagic.size());
    if (reader.remaining() < kExtensionBody) return false;
    reader.skip(1);
    const std::uint16_t interval = reader.u16();
    const std::uint16_t countdown = reader.u16();
    if (interval != 1 && interval != 8 && interval != 64 && interval != 1024) return false;
    // Equal is allowed, since a timer write sets the countdown to the full interval, and so is 0,
    // the power-on value.
    if (countdown > interval) return false;
    reader.skip(1 + 5);
    for (int i = 0; i < 3; ++i) {
        if (reader.u8() >= kScreenWidth) return false;
    }
    reader.skip(3 + 2 + 8);
    if (reader.u16() >= kLinesPerFrame) return false;
    return reader.u8() < kClocksPerLine;
}

}  // namespace

std::vector<std::uint8_t> save_state_image(const Atari2600Machine& machine, std::uint64_t frame_count) {
    const auto& r = machine.cpu.regs;
    const auto& tia = machine.tia;
    const auto& riot = machine.riot;
    // The parts add up to 163 + 4 + 31 = 198 bytes.
    StateWriter out(kStateImageSize + kExtensionMagic.size() + kExtensionBody);
    out.text(kImageMagic);
    out.u8(r.a);
    out.u8(r.x);
    out.u8(r.y);
    out.u8(r.sp);
    out.u16(r.pc);
    out.u8(r.p);
    out.u8(static_cast<std::uint8_t>(machine.cartridge.bank()));
    out.bytes(riot.ram);
    for (std::uint8_t value : {tia.vblank, tia.colup0, tia.colup1, tia.colupf, tia.colubk, tia.ctrlpf, tia.pf0, tia.pf1,
                               tia.pf2, tia.grp0, tia.grp1, tia.nusiz0, tia.nusiz1}) {
        out.u8(value);
    }
    out.u8(position_byte(tia.positions[object::kPlayer0]));
    out.u8(position_byte(tia.positions[object::kPlayer1]));
    out.u32(static_cast<std::uint32_t>(frame_count));
    out.u32(static_cast<std::uint32_t>(frame_count >> 32));

    out.text(kExtensionMagic);
    out.u8(riot.intim);
    // Both fit 16 bits: the interval is at most 1,024 and the countdown does not exceed it.
    out.u16(static_cast<std::uint16_t>(riot.interval));
    out.u16(static_cast<std::uint16_t>(riot.countdown));
    out.u8(riot.timer_flag ? 1 : 0);
    // Signed values travel as their two's complement byte: -3 is stored as 0xFD and cast back on
    // loading.
    for (std::int8_t value : tia.motion) out.u8(static_cast<std::uint8_t>(value));
    for (int i = object::kMissile0; i <= object::kBall; ++i) out.u8(position_byte(tia.positions[i]));
    for (bool enabled : {tia.enam0, tia.enam1, tia.enabl}) out.u8(enabled ? 1 : 0);
    out.u8(tia.refp0);
    out.u8(tia.refp1);
    out.bytes(tia.collisions);
    out.u16(static_cast<std::uint16_t>(tia.scanline));
    out.u8(static_cast<std::uint8_t>(tia.colour_clock));
    out.u8(tia.wsync ? 1 : 0);
    return out.take();
}

bool load_state_image(std::span<const std::uint8_t> bytes, Atari2600Machine& machine, std::uint64_t& frame_count) {
    StateReader in(bytes);
    // The length has to be checked before the subspan below, which is undefined for an offset past
    // the end.
    if (bytes.size() < kStateImageSize || !in.starts_with(kImageMagic)) return false;
    StateReader extension(bytes.subspan(kStateImageSize));
    const bool has_extension = extension.starts_with(kExtensionMagic);
    // The last check before the first assignment; a later failure would leave the machine half
    // restored.
    if (has_extension && !extension_fits(extension)) return false;

    auto& r = machine.cpu.regs;
    auto& tia = machine.tia;
    auto& riot = machine.riot;
    in.skip(kImageMagic.size());
    r.a = in.u8();
    r.x = in.u8();
    r.y = in.u8();
    r.sp = in.u8();
    r.pc = in.u16();
    r.p = in.u8();
    // The remainder keeps the offset inside this ROM: a stored 5 on an F8 cartridge with two banks
    // selects bank 1. bank_count is at least 1, so a 2 KiB image does not divide by zero.
    machine.cartridge.set_bank(in.u8() % machine.cartridge.bank_count());
    in.bytes(riot.ram);
    for (std::uint8_t* value : {&tia.vblank, &tia.colup0, &tia.colup1, &tia.colupf, &tia.colubk, &tia.ctrlpf, &tia.pf0,
                                &tia.pf1, &tia.pf2, &tia.grp0, &tia.grp1, &tia.nusiz0, &tia.nusiz1}) {
        *value = in.u8();
    }
    tia.positions[object::kPlayer0] = in.u8();
    tia.positions[object::kPlayer1] = in.u8();
    // The low half is read in its own statement because the operands of | have no fixed evaluation
    // order, and two reads in one expression could swap the halves.
    const std::uint64_t low = in.u32();
    frame_count = low | static_cast<std::uint64_t>(in.u32()) << 32;

    // Without the block, the timer, missiles, ball, latches and beam stay as the machine has them.
    if (has_extension) {
        extension.skip(kExtensionMagic.size());
        riot.intim = extension.u8();
        riot.interval = extension.u16();
        riot.countdown = extension.u16();
        riot.timer_flag = extension.u8() != 0;
        for (auto& value : tia.motion) value = static_cast<std::int8_t>(extension.u8());
        for (int i = object::kMissile0; i <= object::kBall; ++i) tia.positions[i] = extension.u8();
        for (bool* enabled : {&tia.enam0, &tia.enam1, &tia.enabl}) *enabled = extension.u8() != 0;
        tia.refp0 = extension.u8();
        tia.refp1 = extension.u8();
        extension.bytes(tia.collisions);
        tia.scanline = extension.u16();
        tia.colour_clock = extension.u8();
        tia.wsync = extension.u8() != 0;
    }
    return true;
}

}  // namespace zentaris::atari2600
