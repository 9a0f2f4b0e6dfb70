/*
 * Turns core files found on disk into registry entries. The scan filters each folder by file
 * extension, hands what remains to the caller's identifier, and matches accepted files to entries
 * by their stem. A match only marks the existing entry available and sets its path and version;
 * without one, a new entry is built from the probe result. The entry list is the state carried
 * from file to file, so both folder order and entry order affect the outcome.
 */
#include "emu/registry/LibretroDiscovery.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/text/Utf8.h"

namespace zentaris::registry {

namespace {

constexpr std::string_view kCoreFileExtension = ".so";

// Keys are compared whole, after the suffix is gone, so "mame2003_plus" needs its own row beside
// "mame2003". The row count is part of the type and must grow with the table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kAliases = {{
    {"lrps2", "pcsx2"},
    {"citra", "azahar"},
    {"citra2018", "azahar"},
    {"melondsds", "melonds"},
    {"duckstation", "swanstation"},
    {"mame2003", "mame"},
    {"mame2010", "mame"},
    {"mame_current", "mame"},
    {"mame2003_plus", "mame"},
}};

using S = ConsoleSystem;
constexpr std::array<std::pair<std::string_view, ConsoleSystem>, 27> kExtensionSystems = {{
    {"gb", S::Gb},         {"gbc", S::Gbc},       {"gba", S::Gba},       {"nes", S::Nes},  {"sfc", S::Snes},
    {"smc", S::Snes},      {"z64", S::N64},       {"v64", S::N64},       {"n64", S::N64},  {"gcm", S::GameCube},
    {"rvz", S::GameCube},  {"wbfs", S::Wii},      {"nds", S::Nds},       {"3ds", S::N3ds}, {"cci", S::N3ds},
    {"md", S::Genesis},    {"gen", S::Genesis},   {"smd", S::Genesis},   {"sms", S::Sms},  {"gg", S::Gg},
    {"32x", S::Sega32x},   {"gdi", S::Dreamcast}, {"cdi", S::Dreamcast}, {"pbp", S::Ps1},  {"cso", S::Psp},
    {"a26", S::Atari2600}, {"pce", S::Pce},
}};

// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Strips repeated prefixes too. The prefix must not be empty, or the loop would never end.
std::string without_prefix(std::string_view id, std::string_view prefix) {
    while (id.substr(0, prefix.size()) == prefix) id.remove_prefix(prefix.size());
    return std::string(id);
}

std::optional<ConsoleSystem> system_for_extension(std::string_view lowered) {
    for (const auto& [extension, system] : kExtensionSystems) {
        if (extension == lowered) return system;
    }
    return std::nullopt;
}

void attach_one(std::vector<CoreDescriptor>& cores, const std::filesystem::path& file,
                const libretro::LibretroProbeInfo& info) {
    const std::string stem = lowercased_core_stem(file);
    const std::string id = "libretro:" + core_key_from_stem(stem);
    for (auto& desc : cores) {
        if (desc.tier != CoreTier::Libretro) continue;
        // The first test catches aliases: "citra2018_libretro" becomes "libretro:azahar", though
        // its stem lacks "azahar". The second catches variants: an entry "libretro:mame" also
        // takes the stem "mame2015_libretro". The first entry passing either test wins, and a
        // later file matching it replaces the path and version.
        if (ascii_lower(desc.id) == ascii_lower(id) ||
            stem.find(without_prefix(desc.id, "libretro:")) != std::string::npos) {
            desc.available_now = true;
            desc.path = file;
            desc.version = info.version;
            return;
        }
    }
    CoreDescriptor added;
    added.id = id;
    added.name = info.name;
    added.version = info.version;
    added.tier = CoreTier::Libretro;
    added.systems = systems_from_extensions(info.extensions);
    added.extensions = info.extensions;
    added.available_now = true;
    added.path = file;
    added.source_repo = "Dynamic Libretro Core";
    // The new entry joins the list being searched, so a later file with the same key updates it
    // instead of adding a duplicate.
    cores.push_back(std::move(added));
}

}  // namespace

std::string lowercased_core_stem(const std::filesystem::path& file) {
    const std::string stem = file.stem().native();
    if (stem.empty() || !tolvane::text::isValidUtf8(stem)) return "core";
    return ascii_lower(stem);
}

std::string core_key_from_stem(std::string_view lowercased_stem) {
    constexpr std::string_view suffix = "_libretro";
    while (ends_with(lowercased_stem, suffix)) lowercased_stem.remove_suffix(suffix.size());
    for (const auto& [found, target] : kAliases) {
        if (found == lowercased_stem) return std::string(target);
    }
    return std::string(lowercased_stem);
}

std::vector<ConsoleSystem> systems_from_extensions(const std::vector<std::string>& extensions) {
    std::vector<ConsoleSystem> systems;
    for (const auto& extension : extensions) {
        const auto system = system_for_extension(ascii_lower(extension));
        // Several extensions can share a system: "sfc", "SMC", "gb" gives Snes, Gb. Extensions
        // outside the table add nothing, so the list may end up empty.
        if (system && std::find(systems.begin(), systems.end(), *system) == systems.end()) {
            systems.push_back(*system);
        }
    }
    return systems;
}

void attach_libretro_cores(std::vector<CoreDescriptor>& cores, const std::vector<std::filesystem::path>& folders,
                           const CoreIdentifier& identify) {
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folder, error);
        if (error) continue;
        for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error) break;
            const std::filesystem::path& file = it->path();
            if (file.extension().native() != kCoreFileExtension) continue;
            // Identification comes before matching because even an existing entry takes its
            // version from the probe.
            if (const auto info = identify(file)) attach_one(cores, file, *info);
        }
    }
}

}  // namespace zentaris::registry
