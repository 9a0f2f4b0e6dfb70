#include "app/crossover/SteamStart.h"

#include <QTimer>

#include <thread>

#include "app/crossover/Bottles.h"
#include "app/crossover/LaunchWorker.h"
#include "app/platform/process/Executable.h"
#include "app/platform/process/NetworkRoutes.h"
#include "app/settings/Defaults.h"
#include "core/patchers/BottleConfigPatcher.h"

namespace tolvane::app::CrossOverEngine {

bool hudVisible() { return Defaults::flag("tolvane.hudVisible", false); }

bool hudCompact() { return Defaults::flag("tolvane.hudCompact", true); }

bool isOffline() {
    if (Defaults::flag("tolvane.forceOfflineMode", false)) return true;
    const auto route = platform::hasDefaultRoute();
    return route.has_value() && !*route;
}

void preStartSync() {
    try {
        patchers::BottleConfigPatcher::applyEnvironmentVariables(
            patchers::BottleConfigPatcher::hudVariables(hudVisible(), hudCompact(), true), bottleConfigURL(), false,
            "the game");
    } catch (const std::exception&) {
        // A bottle without a configuration, or one that did not read back: the launch goes on as it is.
    }
}

void openSteam(const LaunchServices& services) {
    services.preStartSync();
    services.starter->start({services.hostedWine().string(), {kSteamWindowsPath, "-silent"}, services.environment(), -1});
}

void openSteamAction(const steam::SteamAction& action, const LaunchServices& services) {
    const std::filesystem::path wine = services.hostedWine();
    if (!platform::isExecutableFile(wine)) return;
    services.starter->start({wine.string(), {kSteamWindowsPath, action.uri()}, services.environment(), -1});
    std::shared_ptr<WineWindows> windows = services.windows;
    if (windows == nullptr) return;
    services.runOnMainThread([windows] {
        QTimer::singleShot(std::chrono::milliseconds(900), [windows] { windows->bringForward({"Steam", "CrossOver", "wine"}); });
    });
}

}  // namespace tolvane::app::CrossOverEngine
