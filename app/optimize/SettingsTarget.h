#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/patchers/ConfigFormat.h"

namespace tolvane::app::optimize {

// A game whose graphics settings file the optimizer knows how to rewrite, inside one bottle.
struct SettingsTarget {
    std::uint32_t appID = 0;
    std::string name;  // the game's title, also the name in the writers' messages
    std::filesystem::path settingsURL;
    patchers::ConfigFormat configFormat = patchers::ConfigFormat::rdr2XML;  // never `none`
    bool autoApplies = true;

    friend bool operator==(const SettingsTarget&, const SettingsTarget&) = default;
};

// Every catalogue game with a settings file below the bottle's drive C, in catalogue order. Games whose settings
// live beside the game or in the registry have none. Each path takes the spelling found on disk where the file
// (or a leading part of its path) exists under another letter case; whether the file exists is not tested.
std::vector<SettingsTarget> settingsTargets(const std::filesystem::path& bottle, const std::string& windowsUser);

// The application ids of `settingsTargets`, found without reading the disk (how a path is spelled there never
// decides whether a game has a target): for asking of many games at once.
std::unordered_set<std::uint32_t> settingsTargetIDs(const std::filesystem::path& bottle,
                                                    const std::string& windowsUser);

// The first target with the application id.
std::optional<SettingsTarget> settingsTarget(std::uint32_t appID, const std::filesystem::path& bottle,
                                             const std::string& windowsUser);

}  // namespace tolvane::app::optimize
