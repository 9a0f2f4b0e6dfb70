#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "emu/core/ConsoleCore.h"

namespace zentaris {

// A built-in core running its own demo program, chosen by a system key ("gb", "gbc", "gameboy", "nes",
// "a26", "vcs", "atari2600", "ch8", "chip8"; ASCII case ignored; a missing key means "gb"). Any other key
// fails with "No built-in demo for `key` (choose gb, nes, atari2600, or chip8)".
Outcome<std::unique_ptr<ConsoleCore>> open_built_in_demo(std::optional<std::string_view> key);

}  // namespace zentaris
