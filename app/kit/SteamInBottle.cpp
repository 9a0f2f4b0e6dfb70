// The chosen bottle's Steam as the shortcut sync sees it.
#include "app/kit/SteamShortcutSync.h"

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"

namespace tolvane::app::kit {

SteamInBottle SteamInBottle::chosen() {
    const std::filesystem::path bottle = CrossOverEngine::bottleURL();
    return {bottlesteam::steamRootInBottle(bottle), bottle / "drive_c",
            [identity = CrossOverEngine::BottleIdentity::chosen()] {
                return CrossOverEngine::steamMightRun(CrossOverEngine::systemProcesses(), identity);
            }};
}

}  // namespace tolvane::app::kit
