#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "emu/core/Outcome.h"
#include "emu/libretro/LibretroGameOpening.h"
#include "emu/registry/CoreRegistry.h"

namespace zentaris::planner {

// Opens a game file or folder on the core the registry gives its system: a built-in core for nes, gb, gbc
// and chip8 (atari2600 too, unless an available libretro core lists it), else the first available libretro
// core for the system. Built-in games over 64 MiB are refused; other games over 64 MiB, or for a core that
// wants the path, reach the core by path only. Standalone engines are never opened here.
Outcome<libretro::OpenedGame> open_rom_file(const registry::CoreRegistry& registry, const std::filesystem::path& path);

// Opens a game of a built-in system from its bytes.
Outcome<std::unique_ptr<ConsoleCore>> open_rom_bytes(const registry::CoreRegistry& registry,
                                                     const formats::RomMetadata& metadata,
                                                     std::vector<std::uint8_t> bytes,
                                                     const std::filesystem::path& game_path);

}  // namespace zentaris::planner
