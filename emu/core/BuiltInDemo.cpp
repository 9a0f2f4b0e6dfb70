/*
 * Turns a system key into a core loaded with its own demo program. The lowercased key is compared
 * with fixed aliases, and the matching branch builds a concrete core and passes it on as a
 * ConsoleCore. An unknown key, or a core that refuses its demo, ends as a failure text.
 */
#include "emu/core/BuiltInDemo.h"

#include <string>

#include "core/text/AsciiCase.h"
#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/chip8/Chip8Core.h"
#include "emu/cores/gb/GameBoyCore.h"
#include "emu/cores/nes/NesCore.h"

namespace zentaris {
namespace {

using CoreOutcome = Outcome<std::unique_ptr<ConsoleCore>>;

// Builds a core from its own demo program and widens the result to the interface.
template <typename Core>
CoreOutcome demo(std::string title) {
    auto built = Core::from_rom(Core::built_in_demo_rom(), std::move(title));
    if (!built.ok()) return CoreOutcome::failure(built.error());
    // The interface's virtual destructor lets the new owner delete the concrete core through a
    // ConsoleCore pointer.
    return CoreOutcome::success(std::move(built.value()));
}

// Kept apart from the template because this core is built with from_ines, not from_rom.
CoreOutcome nes_demo() {
    auto built = nes::NesCore::from_ines(nes::NesCore::built_in_demo_rom(), "Zentaris NES 6502 Demo");
    if (!built.ok()) return CoreOutcome::failure(built.error());
    return CoreOutcome::success(std::move(built.value()));
}

}  // namespace

CoreOutcome open_built_in_demo(std::optional<std::string_view> key) {
    const std::string system = tolvane::text::asciiLowercased(key.value_or("gb"));
    if (system == "gb" || system == "gbc" || system == "gameboy")
        return demo<gb::GameBoyCore>("Zentaris Game Boy Demo");
    if (system == "nes") return nes_demo();
    if (system == "a26" || system == "vcs" || system == "atari2600") {
        return demo<atari2600::Atari2600Core>("Zentaris Atari 2600 Demo");
    }
    if (system == "ch8" || system == "chip8") return demo<chip8::Chip8Core>("Zentaris CHIP-8 Demo");
    // The message quotes the lowercased key, so "SNES" is reported as `snes`.
    return CoreOutcome::failure("No built-in demo for `" + system + "` (choose gb, nes, atari2600, or chip8)");
}

}  // namespace zentaris
