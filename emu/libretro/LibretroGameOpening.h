#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "emu/core/ConsoleCore.h"
#include "emu/formats/RomMetadata.h"

namespace zentaris::libretro {

using OpenedGame = std::pair<formats::RomMetadata, std::unique_ptr<ConsoleCore>>;

// Games larger than this reach a core by their path only.
inline constexpr std::uint64_t kLargestGameInMemory = 64ULL * 1024 * 1024;

// Runs a game on a given libretro core file: the game is identified from its file name (or "rom.bin") and
// its bytes (none: the name alone decides), then loaded with that system and title.
Outcome<OpenedGame> open_with_libretro_dylib(const std::filesystem::path& core_path,
                                             const std::optional<std::filesystem::path>& game_path,
                                             std::vector<std::uint8_t> bytes);

// Opens the game file on the core file, reading the game into memory unless it is larger than 64 MiB or
// the core's probe says it wants the full path (a core that cannot be probed is given the bytes).
Outcome<OpenedGame> open_game_on_libretro_core(const std::filesystem::path& core_path,
                                               const std::filesystem::path& game_path);

}  // namespace zentaris::libretro
