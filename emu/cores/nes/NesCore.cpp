#include "emu/cores/nes/NesCore.h"

#include "emu/cores/nes/NesRenderer.h"
#include "emu/cores/nes/NesStateImage.h"

namespace zentaris::nes {
namespace {

// Cycles before the picture is drawn and vertical blank begins, and after it.
constexpr int kVisibleCycles = 27500;
constexpr int kVerticalBlankCycles = 2270;

}  // namespace

Outcome<std::unique_ptr<NesCore>> NesCore::from_ines(std::span<const std::uint8_t> image, std::string title) {
    using Result = Outcome<std::unique_ptr<NesCore>>;
    auto cartridge = NesCartridge::from_ines(image);
    if (!cartridge.ok()) return Result::failure(cartridge.error());
    return Result::success(std::unique_ptr<NesCore>(new NesCore(std::move(cartridge.value()), std::move(title))));
}

NesCore::NesCore(NesCartridge cartridge, std::string title)
    : title_(std::move(title)), machine_(std::move(cartridge)), cpu_(mos6502::Variant{false, &mos6502::nesCycleTable()}) {
    reset();
}

void NesCore::reset() {
    machine_.clearMemories();
    machine_.cartridge.resetBanks();
    cpu_.power_on(machine_);
    frameCount_ = 0;
}

void NesCore::set_input(std::uint32_t port, PadInput input) {
    if (port == 0) machine_.pad = input;
}

void NesCore::runCycles(int cycles) {
    int spent = 0;
    while (spent < cycles) spent += cpu_.step(machine_);
}

void NesCore::step_frame() {
    machine_.ppuStatus &= 0x7F;
    runCycles(kVisibleCycles);
    renderFrame(machine_, framebuffer_);
    machine_.ppuStatus |= 0x80;
    if ((machine_.ppuCtrl & 0x80) != 0) cpu_.nmi(machine_);
    runCycles(kVerticalBlankCycles);
    ++frameCount_;
}

Outcome<std::vector<std::uint8_t>> NesCore::save_state() {
    return Outcome<std::vector<std::uint8_t>>::success(writeStateImage(machine_, cpu_.regs));
}

FailureText NesCore::load_state(std::span<const std::uint8_t> bytes) {
    if (!readStateImage(bytes, machine_, cpu_.regs)) return "Invalid NES save state";
    return std::nullopt;
}

}  // namespace zentaris::nes
