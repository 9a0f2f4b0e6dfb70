/*
 * Builds the application's folder paths from one per-user data folder, each function extending the
 * path of its parent. With XDG_DATA_HOME set to /data on Linux, frameLogs() gives
 * /data/Tolvane/Logs/MangoHud. A change to support() therefore moves everything below it, but not
 * the Zentaris folders, which hang on the data folder itself.
 */
#include "app/paths/Paths.h"

#include <cstdlib>
#include <stdexcept>

#include "core/host/SystemFacts.h"

namespace tolvane::app::Paths {

namespace fs = std::filesystem;

namespace {

// An empty home would turn the results into relative paths that depend on the current directory,
// so it is an error.
fs::path homeOrThrow() {
    fs::path home = host::homeFolder();
    if (home.empty()) throw std::runtime_error("Tolvane Studio cannot find the user's home folder");
    return home;
}

// The per-user data folder that holds the support folder.
fs::path userDataFolder() {
#ifdef __APPLE__
    return homeOrThrow() / "Library" / "Application Support";
#else
    // XDG folders are absolute by definition: a relative value is ignored, as other desktop programs do.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
    // The home folder is needed only here, so a usable XDG_DATA_HOME works without one.
    return homeOrThrow() / ".local" / "share";
#endif
}

}  // namespace

fs::path support() { return userDataFolder() / "Tolvane"; }
fs::path runtime() { return support() / "Engines" / "wine"; }
fs::path gptkMarker() { return support() / "Engines" / "gptk.plist"; }
fs::path runtimeHost() { return support() / "RuntimeHost"; }
fs::path bottle() { return support() / "Bottles" / "Default"; }
fs::path driveC() { return bottle() / "drive_c"; }
fs::path logs() { return support() / "Logs"; }
fs::path lastLaunchLog() { return logs() / "last-launch.log"; }
fs::path frameLogs() { return logs() / "MangoHud"; }
fs::path downloads() { return support() / "Downloads"; }
fs::path zentaris() { return userDataFolder() / "Zentaris"; }
fs::path zentarisSaveStates() { return zentaris() / "SaveStates"; }
fs::path zentarisCores() { return zentaris() / "Cores"; }
fs::path zentarisEngines() { return zentaris() / "Engines"; }

}  // namespace tolvane::app::Paths
