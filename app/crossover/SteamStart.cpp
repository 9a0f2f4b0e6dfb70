#include "app/crossover/SteamStart.h"

#include <QTimer>

#include <thread>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/HUDSettings.h"
#include "app/crossover/LaunchWorker.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/platform/process/Executable.h"
#include "app/platform/process/NetworkRoutes.h"
#include "app/settings/Defaults.h"

namespace tolvane::app::CrossOverEngine {

bool hudVisible() { return Defaults::read(prefs::kHUDVisible); }

bool hudCompact() { return Defaults::read(prefs::kHUDCompact); }

bool isOffline() { return Defaults::read(prefs::kForceOfflineMode) || !platform::defaultRouteReachable(); }

void preStartSync() {
    // Only the bottle's own Steam writes its login users file back when it exits, so only the bottle's
    // processes keep the sync from writing (a Steam in another prefix does not).
    const BottleIdentity bottle = BottleIdentity::chosen();
    const auto commandLines = [&bottle] { return ourCommandLines(bottle); };
    bottlesteam::syncSteamOfflineModeIfNeeded(bottlesteam::steamRootInBottle(bottle.prefix), isOffline(), commandLines);
    // A bottle without a configuration, or one that did not read back: the launch goes on as it is.
    writeHUDVariables(bottleConfigURL(), hudVisible(), hudCompact());
}

void openSteam(const LaunchServices& services) {
    services.preStartSync();
    services.starter->start(
        {services.hostedWine().string(), {kSteamWindowsPath, "-silent"}, services.environment(), -1});
}

bool openSteamAction(const steam::SteamAction& action, const LaunchServices& services) {
    const std::filesystem::path wine = services.hostedWine();
    if (!platform::isExecutableFile(wine)) return false;
    const bool started =
        services.starter->start({wine.string(), {kSteamWindowsPath, action.uri()}, services.environment(), -1})
            .started();
    // A start that reports failure may still have reached a Steam that was already running (the launcher
    // hands the action over and exits), so its window is brought forward either way.
    std::shared_ptr<WineWindows> windows = services.windows;
    if (windows != nullptr) {
        services.runOnMainThread([windows] {
            QTimer::singleShot(std::chrono::milliseconds(900), [windows] {
                windows->bringForward({"Steam", "CrossOver", "wine"});
            });
        });
    }
    return started;
}

}  // namespace tolvane::app::CrossOverEngine
