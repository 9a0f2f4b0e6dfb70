// Feeds arbitrary bytes to the NES and CHIP-8 cores, as a cartridge or program or as a save state, and runs
// the machine a little: nothing may read or write outside its memories, whatever the program or state holds.
// The first byte picks the road.
#include <cstddef>
#include <cstdint>
#include <span>

#include "emu/cores/chip8/Chip8Core.h"
#include "emu/cores/nes/NesCore.h"

namespace {

using namespace zentaris;

void exercise(ConsoleCore& core, int frames = 2) {
    core.set_input(0, PadInput{.buttons = 0x01F9});
    for (int frame = 0; frame < frames; ++frame) core.step_frame();
    (void)core.save_state();
}

void runNesImage(std::span<const std::uint8_t> bytes) {
    auto core = nes::NesCore::from_ines(bytes, "fuzz");
    if (core.ok()) exercise(*core.value());
}

void runNesState(std::span<const std::uint8_t> bytes) {
    auto core = nes::NesCore::from_ines(nes::NesCore::built_in_demo_rom(), "fuzz");
    if (!core.value()->load_state(bytes).has_value()) exercise(*core.value());
}

void runChip8Program(std::span<const std::uint8_t> bytes) {
    auto core = chip8::Chip8Core::from_rom(bytes, "fuzz");
    if (!core.ok()) return;
    // A CHIP-8 frame is only 12 instructions: run more of them.
    exercise(*core.value(), 30);
}

void runChip8State(std::span<const std::uint8_t> bytes) {
    auto core = chip8::Chip8Core::from_rom(chip8::Chip8Core::built_in_demo_rom(), "fuzz");
    if (!core.value()->load_state(bytes).has_value()) exercise(*core.value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: runNesImage(bytes); break;
    case 1: runNesState(bytes); break;
    case 2: runChip8Program(bytes); break;
    default: runChip8State(bytes); break;
    }
    return 0;
}
