#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zentaris::formats {

// The consoles the emulation library knows. The numeric value is carried and compared across the library
// (for example as bit numbers of a set of systems), so the order of the enumerators is binding.
enum class ConsoleSystem : std::uint8_t {
    Ps1,
    Ps2,
    Ps3,
    Ps4,
    Ps5,
    Psp,
    PsVita,
    Nes,
    Snes,
    N64,
    GameCube,
    Wii,
    WiiU,
    Switch,
    Gb,
    Gbc,
    Gba,
    Nds,
    N3ds,
    Xbox,
    Xbox360,
    Sms,
    Gg,
    Genesis,
    Sega32x,
    SegaCd,
    Saturn,
    Dreamcast,
    Chip8,
    Atari2600,
    Pce,
    NeoGeo,
    Arcade,
    Unknown,
};

inline constexpr std::size_t kConsoleSystemCount = 34;

// Every system in index order, `Unknown` last.
const std::array<ConsoleSystem, kConsoleSystemCount>& all_console_systems();

// The short stable key written as `system_id`, e.g. "ps1", "3ds", "unknown".
std::string_view slug(ConsoleSystem system);
std::string_view display_name(ConsoleSystem system);
// "PlayStation", "Nintendo", "Xbox", "Sega", "Classic & Arcade" or "Other".
std::string_view family(ConsoleSystem system);
// A core id of the registry: "libretro:<core>", "standalone:<engine>", a built-in core id, or "none".
std::string_view recommended_core(ConsoleSystem system);

// The system whose slug is `text` (compared exactly); absent for any other text.
std::optional<ConsoleSystem> console_system_from_slug(std::string_view text);

}  // namespace zentaris::formats
