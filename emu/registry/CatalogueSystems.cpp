/*
 * Keeps the catalogue order in one constant array and returns a reference to it, so calls copy
 * nothing.
 */
#include "emu/registry/CatalogueSystems.h"

namespace zentaris::registry {

const std::array<formats::ConsoleSystem, 33>& catalogue_systems() {
    using S = formats::ConsoleSystem;
    // Static storage keeps the returned reference valid after the call; adding a system means
    // changing 33 here and in both signatures.
    static constexpr std::array<S, 33> order = {
        S::Gb,        S::Gbc,   S::Gba,       S::Nes, S::Snes,   S::N64,     S::GameCube, S::Wii,    S::WiiU,
        S::Switch,    S::Nds,   S::N3ds,      S::Ps1, S::Ps2,    S::Ps3,     S::Ps4,      S::Ps5,    S::Psp,
        S::PsVita,    S::Xbox,  S::Xbox360,   S::Sms, S::Gg,     S::Genesis, S::Sega32x,  S::SegaCd, S::Saturn,
        S::Dreamcast, S::Chip8, S::Atari2600, S::Pce, S::NeoGeo, S::Arcade,
    };
    return order;
}

}  // namespace zentaris::registry
