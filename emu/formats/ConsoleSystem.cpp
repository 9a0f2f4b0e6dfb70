/*
 * Holds the fixed texts of each console in one table and answers the lookups from it. The
 * enumerator's numeric value is the row index, so the way from system to text is a direct access,
 * while the way back from a slug is a scan whose position becomes the enumerator. The enum, the
 * table and kConsoleSystemCount therefore have to change together.
 */
#include "emu/formats/ConsoleSystem.h"

namespace zentaris::formats {
namespace {

struct SystemTexts {
    std::string_view slug;
    std::string_view display_name;
    std::string_view family;
    std::string_view recommended_core;
};

// Row n belongs to the enumerator with value n: `Nes` is 7 and its row is the eighth. A swapped
// pair of rows compiles and silently exchanges the texts of two systems. A missing row compiles as
// well and leaves empty texts at the end, where the fallback row should be. The "libretro:" and
// "standalone:" ids are matched exactly by the download tables in emu/downloads, so a renamed id
// has to change there too.
constexpr std::array<SystemTexts, kConsoleSystemCount> kSystems{{
    {"ps1", "Sony PlayStation (PS1)", "PlayStation", "libretro:swanstation"},
    {"ps2", "Sony PlayStation 2 (PS2)", "PlayStation", "libretro:pcsx2"},
    {"ps3", "Sony PlayStation 3 (PS3)", "PlayStation", "standalone:rpcs3"},
    {"ps4", "Sony PlayStation 4 (PS4)", "PlayStation", "standalone:shadps4"},
    {"ps5", "Sony PlayStation 5 (PS5)", "PlayStation", "standalone:rps5e"},
    {"psp", "Sony PlayStation Portable (PSP)", "PlayStation", "libretro:ppsspp"},
    {"psvita", "Sony PlayStation Vita", "PlayStation", "standalone:vita3k"},
    {"nes", "Nintendo Entertainment System (NES)", "Nintendo", "zentaris-builtin-nes"},
    {"snes", "Super Nintendo (SNES)", "Nintendo", "libretro:snes9x"},
    {"n64", "Nintendo 64 (N64)", "Nintendo", "libretro:mupen64plus_next"},
    {"gamecube", "Nintendo GameCube", "Nintendo", "libretro:dolphin"},
    {"wii", "Nintendo Wii", "Nintendo", "libretro:dolphin"},
    {"wiiu", "Nintendo Wii U", "Nintendo", "standalone:cemu"},
    {"switch", "Nintendo Switch", "Nintendo", "standalone:switch-core"},
    {"gb", "Nintendo Game Boy (DMG)", "Nintendo", "zentaris-builtin-gameboy"},
    {"gbc", "Nintendo Game Boy Color (CGB)", "Nintendo", "zentaris-builtin-gameboy"},
    {"gba", "Nintendo Game Boy Advance (GBA)", "Nintendo", "libretro:mgba"},
    {"nds", "Nintendo DS / DSi", "Nintendo", "libretro:melonds"},
    {"3ds", "Nintendo 3DS", "Nintendo", "libretro:azahar"},
    {"xbox", "Microsoft Xbox (Original)", "Xbox", "standalone:xemu"},
    {"xbox360", "Microsoft Xbox 360", "Xbox", "standalone:xenia-canary"},
    {"sms", "Sega Master System", "Sega", "libretro:genesis_plus_gx"},
    {"gg", "Sega Game Gear", "Sega", "libretro:genesis_plus_gx"},
    {"genesis", "Sega Genesis / Mega Drive", "Sega", "libretro:genesis_plus_gx"},
    {"sega32x", "Sega 32X", "Sega", "libretro:picodrive"},
    {"segacd", "Sega CD / Mega-CD", "Sega", "libretro:genesis_plus_gx"},
    {"saturn", "Sega Saturn", "Sega", "libretro:mednafen_saturn"},
    {"dreamcast", "Sega Dreamcast", "Sega", "libretro:flycast"},
    {"chip8", "CHIP-8 / Super-CHIP", "Classic & Arcade", "zentaris-builtin-chip8"},
    {"atari2600", "Atari 2600", "Classic & Arcade", "zentaris-builtin-atari2600"},
    {"pce", "NEC PC Engine / TurboGrafx-16", "Classic & Arcade", "libretro:mednafen_pce"},
    {"neogeo", "SNK Neo Geo", "Classic & Arcade", "libretro:fbneo"},
    {"arcade", "Arcade (MAME / FBNeo)", "Classic & Arcade", "libretro:mame"},
    {"unknown", "Unknown Console Format", "Other", "none"},
}};

const SystemTexts& texts_of(ConsoleSystem system) {
    const auto index = static_cast<std::size_t>(system);
    // A number cast to the enum may lie outside the table; 34 or more is answered with the
    // "unknown" row and never reads past the end.
    return kSystems[index < kSystems.size() ? index : kSystems.size() - 1];
}

// Casting each index works because the enumerators are numbered from 0 without gaps.
constexpr std::array<ConsoleSystem, kConsoleSystemCount> make_all_systems() {
    std::array<ConsoleSystem, kConsoleSystemCount> systems{};
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i] = static_cast<ConsoleSystem>(i);
    return systems;
}

}  // namespace

const std::array<ConsoleSystem, kConsoleSystemCount>& all_console_systems() {
    // Computed at compile time and stored once, so the returned reference stays valid for the
    // whole run.
    static constexpr auto systems = make_all_systems();
    return systems;
}

std::string_view slug(ConsoleSystem system) { return texts_of(system).slug; }

std::string_view display_name(ConsoleSystem system) { return texts_of(system).display_name; }

std::string_view family(ConsoleSystem system) { return texts_of(system).family; }

std::string_view recommended_core(ConsoleSystem system) { return texts_of(system).recommended_core; }

// The text "unknown" is a slug like the others and returns `Unknown`; a text that matches no row
// returns nothing. Callers can thus tell a stored unknown system from an invalid key. Case counts,
// so "PS1" is not found.
std::optional<ConsoleSystem> console_system_from_slug(std::string_view text) {
    for (std::size_t i = 0; i < kSystems.size(); ++i) {
        if (kSystems[i].slug == text) return static_cast<ConsoleSystem>(i);
    }
    return std::nullopt;
}

}  // namespace zentaris::formats
