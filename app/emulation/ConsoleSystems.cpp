/*
 * Sorts system IDs into two groups by exact, case-sensitive lookup in fixed lists; an ID in
 * neither list gets false from both functions.
 */
#include "app/emulation/ConsoleSystems.h"

#include <algorithm>
#include <array>

namespace tolvane::app::emulation {

bool isPixelArtSystem(std::string_view systemID) {
    // The array's size must follow the list: a surplus entry doesn't compile, while a missing one
    // leaves an empty view that would match an empty ID.
    static constexpr std::array<std::string_view, 16> systems = {
        "gb", "gbc",     "gba",     "nes",    "snes", "atari2600", "chip8",  "sms",
        "gg", "genesis", "sega32x", "segacd", "pce",  "neogeo",    "arcade", "nds"};
    return std::find(systems.begin(), systems.end(), systemID) != systems.end();
}

bool isAnalogStickSystem(std::string_view systemID) {
    static constexpr std::array<std::string_view, 17> systems = {
        "gamecube", "wii", "wiiu",   "switch",    "n64",    "ps1",  "ps2",     "ps3", "ps4",
        "ps5",      "psp", "psvita", "dreamcast", "saturn", "xbox", "xbox360", "3ds"};
    return std::find(systems.begin(), systems.end(), systemID) != systems.end();
}

}  // namespace tolvane::app::emulation
