#pragma once

#include <filesystem>

// The application's support folder and its fixed places. Every location is worked out from the environment
// at the moment it is asked for (so a test that points HOME or XDG_DATA_HOME elsewhere gets its own tree);
// nothing here creates a folder or checks the disk: each writer creates what it needs.
namespace tolvane::app::Paths {

// $XDG_DATA_HOME/Tolvane, or ~/.local/share/Tolvane when XDG_DATA_HOME is unset, empty or relative
// (~/Library/Application Support/Tolvane on macOS). The home folder is HOME, else the password database.
// Throws std::runtime_error when neither names a home folder: there is nowhere safe to keep the user's data.
std::filesystem::path support();

std::filesystem::path runtime();        // Engines/wine: the imported Wine and toolkit runtime
std::filesystem::path gptkMarker();     // Engines/gptk.plist: a file, written by the toolkit importer
std::filesystem::path runtimeHost();    // RuntimeHost: the mirror of CrossOver's runtime tree
std::filesystem::path bottle();         // Bottles/Default: the built-in bottle
std::filesystem::path driveC();         // Bottles/Default/drive_c
std::filesystem::path logs();           // Logs
std::filesystem::path lastLaunchLog();  // Logs/last-launch.log: Wine's output of the last launch
std::filesystem::path frameLogs();      // Logs/MangoHud: the frame logs MangoHud writes of the games it draws over
std::filesystem::path downloads();      // Downloads

// The emulation library's folder beside the support folder: $XDG_DATA_HOME/Zentaris by the same rule
// (~/Library/Application Support/Zentaris on macOS), where the library keeps its cores and engines.
std::filesystem::path zentaris();
std::filesystem::path zentarisSaveStates();  // Zentaris/SaveStates: one file a game's snapshot
std::filesystem::path zentarisCores();       // Zentaris/Cores: the libretro cores the user adds
std::filesystem::path zentarisEngines();     // Zentaris/Engines: the emulator programs the user adds

}  // namespace tolvane::app::Paths
