/*
 * Lists the cores known in advance and the program names that identify each standalone engine.
 * fixed_cores appends the built-in cores first, then the libretro entries, then the standalone
 * ones; only the built-in ones start out available. Discovery later looks for files that match the
 * rest. The order of the calls is data in itself: where several cores list one system, the earlier
 * entry comes first in the registry.
 */
#include "emu/registry/FixedCores.h"

#include <array>

#include "core/text/PlatformWording.h"

namespace zentaris::registry {

namespace {

using S = ConsoleSystem;
using Systems = std::vector<ConsoleSystem>;
using Extensions = std::vector<std::string>;

// Built-in cores need no file, so they are available at once and their path stays empty.
CoreDescriptor built_in(std::string_view id, std::string_view name, Systems systems, Extensions extensions,
                        std::string_view source) {
    // The id is taken whole here, while the other two tiers get theirs from a prefix and a key.
    CoreDescriptor desc;
    desc.id = std::string(id);
    desc.name = std::string(name);
    desc.version = "1.0.0";
    desc.tier = CoreTier::BuiltIn;
    desc.systems = std::move(systems);
    desc.extensions = std::move(extensions);
    desc.available_now = true;
    desc.source_repo = std::string(source);
    return desc;
}

// One engine's key, without the "standalone:" prefix, and the file or bundle names it may be
// installed under.
struct ProgramNames {
    std::string_view key;
    std::vector<std::string_view> names;
};

// Each standalone key in fixed_cores has a row here with the same spelling. A new engine needs
// both, since a key without a row yields no names to look for.
const std::vector<ProgramNames>& program_table() {
    // Built once on first use and never changed, so spans into its rows stay valid after the call
    // that returned them.
    static const std::vector<ProgramNames> table = {
        {"jgenesis", {"jgenesis", "jgenesis-gui", "jgenesis-cli", "jgenesis.app"}},
        {"gecko", {"gecko", "gecko.app"}},
        {"starpsx", {"StarPSX.app", "starpsx"}},
        {"5thplanet", {"5thplanet", "5thPlanet.app"}},
        {"dust", {"dust", "Dust.app"}},
        {"pcsx2", {"PCSX2.app", "PCSX2-Qt.app"}},
        {"rpcs3", {"RPCS3.app"}},
        {"shadps4", {"shadPS4.app", "shadps4.app", "shadPS4QtLauncher.app"}},
        {"rps5e", {"AnyPS5.app", "Metaspero.app", "KytyPS5.app", "rps5e", "rps5e.app"}},
        {"vita3k", {"Vita3K.app"}},
        {"cemu", {"Cemu.app"}},
        {"switch-core", {"Ryujinx.app", "Ryubing.app", "Eden.app"}},
        {"xemu", {"xemu.app"}},
        {"xenia-canary", {"XeniOS.app", "Xenia.app", "xenia-canary.app"}},
        {"ares", {"ares.app"}},
    };
    return table;
}

}  // namespace

// Returns a fresh list by value on each call, so discovery can fill in one copy without touching
// another registry.
std::vector<CoreDescriptor> fixed_cores() {
    std::vector<CoreDescriptor> cores;
    // Only saves reallocations; the entries pushed below decide the real size.
    cores.reserve(kFixedCoreCount);
    cores.push_back(built_in("zentaris-builtin-gameboy", "Zentaris Game Boy / Color (Built-In)", {S::Gb, S::Gbc},
                             {"gb", "gbc"}, "Built-In Native LR35902 + PPU + MBC0/1/2/3/5"));
    cores.push_back(built_in("zentaris-builtin-nes", "Zentaris NES (Built-In)", {S::Nes}, {"nes"},
                             "Built-In Native MOS 6502 + 2C02 PPU + NROM/MMC1/UxROM/CNROM"));
    cores.push_back(built_in("zentaris-builtin-atari2600", "Zentaris Atari 2600 (Built-In)", {S::Atari2600},
                             {"a26", "bin"}, "Built-In Native MOS 6507 + TIA NTSC + RIOT 6532 (2K/4K/F8/F6)"));
    cores.push_back(built_in("zentaris-builtin-chip8", "Zentaris CHIP-8 / Super-CHIP (Built-In)", {S::Chip8},
                             {"ch8", "sc8"}, "Built-In Native CHIP-8 VM"));

    // Captures the vector itself and not an element, so growth during push_back does not disturb
    // it. The entries it adds have no path yet.
    auto lr = [&cores](std::string_view key, std::string_view name, Systems systems, Extensions extensions,
                       std::string_view source) {
        cores.push_back(libretro_desc(key, name, std::move(systems), std::move(extensions), source));
    };
    // Placed ahead of Mesen, which also lists Snes, so this entry comes first for that system.
    lr("snes9x", "Snes9x (SNES)", {S::Snes}, {"sfc", "smc"}, "libretro/snes9x");
    // For Pce this entry precedes Beetle PCE at the end of the libretro group, though for Snes it
    // follows Snes9x.
    lr("mesen", "Mesen2 (NES/SNES/GB/PCE)", {S::Nes, S::Snes, S::Pce}, {"nes", "sfc", "pce"}, "SourMesen/Mesen2");
    lr("mupen64plus_next", "Mupen64Plus-Next (N64)", {S::N64}, {"z64", "v64", "n64"},
       "libretro/mupen64plus-libretro-nx");
    lr("dolphin", "Dolphin (GameCube & Wii)", {S::GameCube, S::Wii}, {"gcm", "iso", "wbfs", "rvz"}, "libretro/dolphin");
    // Gb and Gbc appear here and in SameBoy as well as in the built-in core, which stands before
    // both.
    lr("mgba", "mGBA (GBA / GB / GBC)", {S::Gba, S::Gb, S::Gbc}, {"gba", "gb", "gbc"}, "libretro/mgba");
    lr("sameboy", "SameBoy (GB / GBC)", {S::Gb, S::Gbc}, {"gb", "gbc"}, "libretro/SameBoy");
    lr("melonds", "melonDS (Nintendo DS / DSi)", {S::Nds}, {"nds", "dsi"}, "libretro/melonDS");
    lr("azahar", "Azahar (Nintendo 3DS)", {S::N3ds}, {"3ds", "cci", "cxi", "cia"}, "azahar-emu/azahar");
    lr("swanstation", "DuckStation / SwanStation (PS1)", {S::Ps1}, {"bin", "cue", "chd", "pbp", "iso"},
       "libretro/swanstation");
    // The key is used again for the standalone engine; the prefixes keep the ids apart as
    // "libretro:pcsx2" and "standalone:pcsx2".
    lr("pcsx2", "PCSX2 (PlayStation 2, In-Process)", {S::Ps2}, {"iso", "chd", "bin", "cso"}, "libretro/ps2");
    lr("ppsspp", "PPSSPP (Sony PSP)", {S::Psp}, {"iso", "cso", "pbp"}, "hrydgard/ppsspp");
    // Comes before PicoDrive for Genesis; Sega32x is listed only by PicoDrive within this group.
    lr("genesis_plus_gx", "Genesis Plus GX (SMS/GG/Genesis/CD)", {S::Sms, S::Gg, S::Genesis, S::SegaCd},
       {"md", "gen", "sms", "gg", "bin", "cue", "chd"}, "libretro/Genesis-Plus-GX");
    lr("picodrive", "PicoDrive (Sega 32X / Genesis)", {S::Sega32x, S::Genesis}, {"32x", "md", "gen"},
       "libretro/picodrive");
    // One of two Saturn entries in this group; swapping it with Ymir would change which comes
    // first for the system.
    lr("mednafen_saturn", "Beetle Saturn (Sega Saturn)", {S::Saturn}, {"cue", "chd", "ccd", "m3u"},
       "libretro/beetle-saturn-libretro");
    lr("ymir", "Ymir (Sega Saturn)", {S::Saturn}, {"cue", "chd", "iso"}, "StrikerX3/Ymir");
    lr("flycast", "Flycast (Sega Dreamcast / NAOMI)", {S::Dreamcast}, {"gdi", "cdi", "chd"}, "flyinghead/flycast");
    // This entry and MAME list the same two systems, so their order alone separates them.
    lr("fbneo", "FinalBurn Neo (Neo Geo & Arcade)", {S::NeoGeo, S::Arcade}, {"zip", "7z"}, "libretro/FBNeo");
    lr("mame", "MAME (Arcade & 1000+ Boards)", {S::Arcade, S::NeoGeo}, {"zip", "7z", "chd"},
       "libretro/mame2003-plus-libretro");
    lr("stella", "Stella (Atari 2600)", {S::Atari2600}, {"a26", "bin"}, "stella-emu/stella");
    lr("mednafen_pce", "Beetle PCE (PC Engine)", {S::Pce}, {"pce", "cue", "chd"}, "libretro/beetle-pce-libretro");

    // Same shape as the lambda above but for the standalone tier. These entries follow every
    // libretro one, so for a system in both groups the libretro cores come first.
    auto sa = [&cores](std::string_view key, std::string_view name, Systems systems, Extensions extensions,
                       std::string_view source) {
        cores.push_back(standalone_desc(key, name, std::move(systems), std::move(extensions), source));
    };
    // The widest entry, with eleven systems; being first in its group, it precedes ares for Snes.
    sa("jgenesis", "jgenesis (Native · 11 Systems · GPL-3.0 Companion)",
       {S::Genesis, S::SegaCd, S::Sega32x, S::Sms, S::Gg, S::Nes, S::Snes, S::Gb, S::Gbc, S::Gba, S::Pce},
       {"md", "gen", "sms", "gg", "32x", "sfc", "nes", "gb", "gbc", "gba", "pce", "cue", "chd"}, "jsgroth/jgenesis");
    // The name travels as a view and is copied into the descriptor during this call, so its text
    // has to live only that long.
    sa("gecko", tolvane::text::platformWordingOfFixedText("gecko (Native · GC/Wii Cranelift + Metal · GPL-3.0)"),
       {S::GameCube, S::Wii}, {"iso", "gcm", "rvz", "wbfs"}, "zentaris-engines/gecko");
    sa("starpsx", "StarPSX (Native · PS1 · GPL-3.0 Companion)", {S::Ps1}, {"cue", "bin", "chd"},
       "zentaris-engines/starpsx");
    sa("5thplanet", "5thPlanet (Native · Sega Saturn · MIT)", {S::Saturn}, {"cue", "bin", "iso"},
       "zentaris-engines/5thPlanet");
    sa("dust", tolvane::text::platformWordingOfFixedText("Dust (Native · Nintendo DS Metal · GPL-3.0)"), {S::Nds},
       {"nds", "dsi"}, "kelpsyberry/dust");
    sa("pcsx2", "PCSX2 (PlayStation 2)", {S::Ps2}, {"iso", "chd", "bin"}, "PCSX2/pcsx2");
    // Ps3 has no built-in or libretro entry in this list. The same holds for Ps4, Ps5, PsVita,
    // WiiU, Switch, Xbox and Xbox360, so each of them depends on its standalone engine.
    sa("rpcs3", "RPCS3 (PlayStation 3)", {S::Ps3}, {"bin", "iso", "sfb", "pkg"}, "RPCS3/rpcs3");
    sa("shadps4", "shadPS4 (PlayStation 4)", {S::Ps4}, {"bin", "elf", "pkg"}, "shadps4-emu/shadPS4");
    sa("rps5e", tolvane::text::platformWordingOfFixedText("AnyPS5 / KytyPS5 / Metaspero (PS5 macOS)"), {S::Ps5},
       {"bin", "elf", "self", "pkg", "ffpkg", "ffpfsc", "pfs"}, "zentaris-engines/AnyPS5-ARM");
    sa("vita3k", "Vita3K (PlayStation Vita)", {S::PsVita}, {"vpk"}, "Vita3K/Vita3K");
    sa("cemu", "Cemu (Nintendo Wii U)", {S::WiiU}, {"wud", "wux", "rpx", "wua"}, "cemu-project/Cemu");
    sa("switch-core", "Switch Native Bridge", {S::Switch}, {"xci", "nsp", "nro"}, "Switch ARM64 Hypervisor/JIT");
    sa("xemu", "xemu (Original Xbox)", {S::Xbox}, {"iso", "xiso", "xbe"}, "xemu-project/xemu");
    sa("xenia-canary", "Xenia Canary (Xbox 360)", {S::Xbox360}, {"iso", "xex"}, "xenia-canary/xenia-canary");
    // Last on purpose of order: Snes, Saturn and Ps1 each have an earlier standalone entry, while
    // for N64 this is the only one in the group.
    sa("ares", "ares (Multi-System Accuracy Core · ISC)", {S::N64, S::Snes, S::Saturn, S::Ps1},
       {"z64", "sfc", "md", "cue"}, "ares-emulator/ares");
    return cores;
}

// Takes the bare key, such as "rpcs3"; the full id "standalone:rpcs3" matches no row. The
// comparison is exact, including letter case.
std::span<const std::string_view> standalone_program_names(std::string_view key) {
    for (const auto& row : program_table()) {
        if (row.key == key) return row.names;
    }
    // An unknown key gives an empty span, so a caller's loop over the names simply does nothing.
    return {};
}

}  // namespace zentaris::registry
