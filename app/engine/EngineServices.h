#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SteamGame.h"
#include "app/whisky/Whisky.h"
#include "core/catalogue/LaunchPhase.h"

namespace tolvane::app {

// A bottle of the Whisky tool: its name and folder.
struct WhiskyBottle {
    QString name;
    std::filesystem::path path;

    friend bool operator==(const WhiskyBottle&, const WhiskyBottle&) = default;
};

// What the application model asks of the compatibility engines. Every function may block and is called off
// the GUI thread unless its comment says otherwise. `system()` binds them to the CrossOver runtime driver and
// the Whisky driver; tests replace single members.
struct EngineServices {
    // CrossOver: whether its own tree (its Wine launcher) is installed, and Steam's executable in the
    // chosen bottle (the file may not exist).
    std::function<bool()> crossOverInstalled;
    std::function<std::filesystem::path()> steamExecutable;
    std::function<QString()> discoverBottleName;
    std::function<std::filesystem::path()> bottleFolder;
    std::function<std::vector<SteamGame>()> crossOverGames;

    // The executables that stand for a game, and one look at the process table for any of them.
    std::function<std::vector<std::string>(const SteamGame&)> processNames;
    std::function<bool(const std::vector<std::string>&)> isAnyRunning;

    // Starts a Steam game in the bottle and returns at once; `log` receives text pieces, each ending with its
    // own line break, and `onPhase` the launch phases, both from any thread. Called on the GUI thread.
    std::function<void(
        const SteamGame& game, const std::vector<std::string>& processNames, const std::vector<std::string>& extraArgs,
        std::function<void(const catalogue::LaunchPhase&)> onPhase, std::function<void(const std::string&)> log)>
        launchSteamGame;
    // Ends the game's processes (only ours: started by us or running in the chosen bottle) and any launch
    // under way; true when at least one process was asked to end.
    std::function<bool(const std::optional<SteamGame>&)> stopGame;
    // Starts Steam quietly in the bottle and returns at once. Called on the GUI thread.
    std::function<void()> openSteam;

    // The Whisky command-line tool.
    std::function<std::filesystem::path()> whiskyTool;
    std::function<std::vector<WhiskyBottle>()> whiskyBottles;
    // The tool's combined output, or absent when it could not run, timed out or printed no valid UTF-8.
    std::function<std::optional<QString>(const QStringList& arguments, std::optional<double> timeoutSeconds)> whiskyRun;
    std::function<std::optional<QString>(const QString& bottle, const QString& executable, const QStringList& args)>
        whiskyRunIn;
    std::function<bool(const WhiskyBottle&)> whiskySteamInstalled;
    std::function<std::vector<SteamGame>(const QString& bottle)> whiskyGames;
    // The run of the game's launch, which ends with the game, or at once when it fails.
    std::function<std::optional<whisky::ToolRun>(std::uint32_t appID, const QString& bottle)> whiskyLaunch;

    // Shows a folder in the desktop's file manager. Called on the GUI thread.
    std::function<void(const std::filesystem::path&)> revealFolder;

    static EngineServices system();
};

}  // namespace tolvane::app
