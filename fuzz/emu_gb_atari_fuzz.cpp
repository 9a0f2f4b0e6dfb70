// Feeds arbitrary bytes to the Game Boy and Atari 2600 cores, as a cartridge image or as a save state, and
// runs the machine a little: nothing may read or write outside its memories, whatever the program does.
// The first byte picks the road.
#include <cstddef>
#include <cstdint>
#include <span>

#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/gb/GameBoyCore.h"

namespace {

using namespace zentaris;

template <typename Core>
void run_cartridge(std::span<const std::uint8_t> bytes) {
    auto core = Core::from_rom(bytes, "fuzz");
    if (!core.ok()) return;
    core.value()->set_input(0, PadInput{.buttons = 0x01F9});
    core.value()->step_frame();
    core.value()->step_frame();
}

template <typename Core>
void run_state(std::span<const std::uint8_t> bytes) {
    auto core = Core::from_rom(Core::built_in_demo_rom(), "fuzz");
    if (!core.ok()) return;
    if (core.value()->load_state(bytes).has_value()) return;
    core.value()->step_frame();
    (void)core.value()->save_state();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: run_cartridge<gb::GameBoyCore>(bytes); break;
    case 1: run_state<gb::GameBoyCore>(bytes); break;
    case 2: run_cartridge<atari2600::Atari2600Core>(bytes); break;
    default: run_state<atari2600::Atari2600Core>(bytes); break;
    }
    return 0;
}
