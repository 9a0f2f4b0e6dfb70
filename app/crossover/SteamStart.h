#pragma once

#include "app/crossover/LaunchServices.h"
#include "core/steam/SteamAction.h"

// The plain Steam starts that do not go through the launch worker, and the sync that runs before Steam starts.
namespace tolvane::app::CrossOverEngine {

// The saved HUD choice: "tolvane.hudVisible" (false unless a flag is stored) and "tolvane.hudCompact" (true
// unless a flag is stored).
bool hudVisible();
bool hudCompact();

// Whether the application counts as offline: forced by "tolvane.forceOfflineMode", else when the system has
// no route to the internet (a routing table that cannot be read counts as online).
bool isOffline();

// Before Steam starts: Steam's offline mode follows ours, and the HUD switches (with logging kept on, so the
// launch log receives the frame lines) are written into the bottle configuration. Never fails.
void preStartSync();

// Starts Steam quietly in the bottle ("-silent"), after the pre-start sync. Output goes nowhere; a failure to
// start is ignored.
void openSteam(const LaunchServices& services = LaunchServices::system());

// Hands Steam a steam:// action and, 0.9 s later on the GUI thread, brings Steam's window forward, whether or
// not the start succeeded. False when the Wine launcher is missing (nothing done) or does not start. No
// pre-start sync.
bool openSteamAction(const steam::SteamAction& action, const LaunchServices& services = LaunchServices::system());

}  // namespace tolvane::app::CrossOverEngine
