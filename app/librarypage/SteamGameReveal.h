#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/library/SteamGame.h"
#include "app/optimize/SettingsTarget.h"

namespace tolvane::app {

// A Steam game's install folder and settings file in the desktop's file manager, for the library's and the home
// page's actions; what cannot be shown is said in the banner.
class SteamGameReveal {
public:
    struct Sources {
        // Shows a file (selected in its folder) or a folder in the file manager; returns at once. None given:
        // nothing can be shown.
        std::function<void(const std::filesystem::path&)> reveal;
        // The settings file the optimizer tunes for the game, when it knows one.
        std::function<std::optional<optimize::SettingsTarget>(std::uint32_t appID)> settingsTarget;
        std::function<void(const QString&)> showBanner;
    };

    explicit SteamGameReveal(Sources sources) : sources_(std::move(sources)) {}

    void revealGameFolder(const SteamGame& game) const;
    // The settings file, else the folder that will hold it once the game has run; nothing for a game whose
    // settings file is not known.
    void revealGameSettingsFile(const SteamGame& game) const;

private:
    Sources sources_;
};

}  // namespace tolvane::app
