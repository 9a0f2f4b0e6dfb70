/*
 * Runs the console frame by frame: the processor executes the visible part, the whole picture is
 * drawn, then vertical blank begins and the processor runs on. The processor uses machine_ as its
 * bus, so program writes to picture registers take effect in the next render_frame call. States
 * are written and read from the same machine and processor registers.
 */
#include "emu/cores/nes/NesCore.h"

#include "emu/cores/nes/NesRenderer.h"
#include "emu/cores/nes/NesStateImage.h"

namespace zentaris::nes {
namespace {

// Cycles before the picture is drawn and vertical blank begins, and after it.
constexpr int kVisibleCycles = 27500;
// Both parts make 29,770 cycles a frame, about 1.789 million a second at 60.0988 frames.
constexpr int kVerticalBlankCycles = 2270;

}  // namespace

Outcome<std::unique_ptr<NesCore>> NesCore::from_ines(std::span<const std::uint8_t> image, std::string title) {
    using Result = Outcome<std::unique_ptr<NesCore>>;
    auto cartridge = NesCartridge::from_ines(image);
    if (!cartridge.ok()) return Result::failure(cartridge.error());
    return Result::success(std::unique_ptr<NesCore>(new NesCore(std::move(cartridge.value()), std::move(title))));
}

NesCore::NesCore(NesCartridge cartridge, std::string title)
    : title_(std::move(title)),
      machine_(std::move(cartridge)),
      cpu_(mos6502::Variant{false, &mos6502::nes_cycle_table()}) {
    reset();
}

void NesCore::reset() {
    machine_.clear_memories();
    // Banks go back to 0 before the processor powers on, so what it reads from the cartridge comes
    // through the reset windows.
    machine_.cartridge.reset_banks();
    cpu_.power_on(machine_);
    frame_count_ = 0;
}

void NesCore::set_input(std::uint32_t port, PadInput input) {
    if (port == 0) machine_.pad = input;
}

// Instructions are not split, so a run may end a few cycles past the limit.
void NesCore::run_cycles(int cycles) {
    int spent = 0;
    while (spent < cycles) spent += cpu_.step(machine_);
}

void NesCore::step_frame() {
    machine_.ppu_status &= 0x7F;
    run_cycles(kVisibleCycles);
    render_frame(machine_, framebuffer_);
    // The flag is set before the interrupt, so a handler that reads 0x2002 finds bit 7 set.
    machine_.ppu_status |= 0x80;
    if ((machine_.ppu_ctrl & 0x80) != 0) cpu_.nmi(machine_);
    run_cycles(kVerticalBlankCycles);
    ++frame_count_;
}

Outcome<std::vector<std::uint8_t>> NesCore::save_state() {
    return Outcome<std::vector<std::uint8_t>>::success(write_state_image(machine_, cpu_.regs));
}

FailureText NesCore::load_state(std::span<const std::uint8_t> bytes) {
    if (!read_state_image(bytes, machine_, cpu_.regs)) return "Invalid NES save state";
    return std::nullopt;
}

}  // namespace zentaris::nes
