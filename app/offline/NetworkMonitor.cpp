/*
 * Combines the default route's state with the user's offline switch into one online flag. Route
 * events are read on the watcher's thread and posted to the GUI thread, where pathUpdated and
 * setForceOfflineMode both end in publishOnline, the one place that announces the flag after
 * construction.
 */
#include "app/offline/NetworkMonitor.h"

#include <QPointer>

#include "app/crossover/steam/ChosenBottleSteam.h"
#include "app/offline/GuiThread.h"
#include "app/platform/network/RouteEvents.h"
#include "app/platform/process/NetworkRoutes.h"
#include "app/settings/Defaults.h"
#include "app/threads/Background.h"

namespace tolvane::app {

NetworkMonitor::Sources NetworkMonitor::Sources::system() {
    return {.routeReachable = [] { return platform::defaultRouteReachable(); },
            .alignSteam = [](bool isOffline) { CrossOverEngine::syncSteamOfflineModeIfNeeded(isOffline); },
            .watchRoutes = true};
}

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor* monitor = onGuiThread(new NetworkMonitor(Sources::system()));
    return *monitor;
}

NetworkMonitor::NetworkMonitor(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    forceOfflineMode_ = Defaults::read(prefs::kForceOfflineMode);
    // A first reading at once, before any event arrives.
    rawPathOnline_ = sources_.routeReachable();
    // Set directly, without a signal, as nothing can be connected yet. A reachable route with the
    // switch on gives false.
    isOnline_ = rawPathOnline_ && !forceOfflineMode_;
    if (!sources_.watchRoutes) return;
    QPointer<NetworkMonitor> guard(this);
    std::function<bool()> reachable = sources_.routeReachable;
    // The callback holds a copy of the reader and a guarded pointer instead of `this`, so a
    // reading that arrives after the monitor is gone is dropped on the GUI thread.
    routeEvents_ = std::make_unique<platform::RouteEvents>([guard, reachable] {
        const bool now = reachable();
        postToOwner(guard, [now](NetworkMonitor& monitor) { monitor.pathUpdated(now); });
    });
}

// Defined here because the header only forward-declares RouteEvents, and unique_ptr needs the
// whole type to delete it.
NetworkMonitor::~NetworkMonitor() = default;

void NetworkMonitor::pathUpdated(bool reachable) {
    rawPathOnline_ = reachable;
    publishOnline();
}

void NetworkMonitor::setForceOfflineMode(bool forced) {
    const bool changed = forceOfflineMode_ != forced;
    forceOfflineMode_ = forced;
    Defaults::write(prefs::kForceOfflineMode, forced);
    if (changed) emit forceOfflineModeChanged();
    // Must come before the alignment below, which reads isOnline_. Lifting the switch while no
    // route exists therefore still hands over offline = true.
    publishOnline();
    if (sources_.alignSteam) {
        const bool offline = !isOnline_;
        // The task owns copies of the function and the flag, so it does not depend on the
        // monitor's lifetime.
        backgroundPool().start([align = sources_.alignSteam, offline] { align(offline); });
    }
}

void NetworkMonitor::publishOnline() {
    const bool online = rawPathOnline_ && !forceOfflineMode_;
    if (online == isOnline_) return;
    isOnline_ = online;
    emit isOnlineChanged();
}

}  // namespace tolvane::app
