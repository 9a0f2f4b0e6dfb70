// The chosen bottle's Steam as the shortcut sync sees it.
#include "app/kit/SteamShortcutSync.h"

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/optimize/steam/SteamFolders.h"

namespace tolvane::app::kit {

SteamInBottle SteamInBottle::chosen() {
    const std::filesystem::path bottle = CrossOverEngine::bottleURL();
    return {optimize::steamRootInBottle(bottle), bottle / "drive_c",
            [identity = CrossOverEngine::BottleIdentity::chosen()] {
                CrossOverEngine::ProcessControl& processes = CrossOverEngine::systemProcesses();
                const auto listing = processes.list();
                // A table that cannot be read may hide a running Steam.
                return !listing ||
                       CrossOverEngine::bottleRuns(*listing, CrossOverEngine::kSteamProcess, identity, processes);
            }};
}

}  // namespace tolvane::app::kit
