#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace tolvane::app::platform {
class RouteEvents;
}

namespace tolvane::app {

// Whether the application may use the network: the machine's default route, unless the user forced the
// application offline ("tolvane.forceOfflineMode", kept across runs). The route is read again after every link,
// address or route change the kernel reports; both properties change on the GUI thread only.
class NetworkMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(bool forceOfflineMode READ forceOfflineMode WRITE setForceOfflineMode NOTIFY forceOfflineModeChanged)

public:
    struct Sources {
        // Whether the machine can reach the network now; called on the watcher's thread and at creation.
        std::function<bool()> routeReachable;
        // Aligns the bottle's Steam with the wanted offline state; runs on the background pool.
        std::function<void(bool isOffline)> alignSteam;
        // Follow the kernel's route events (tests that drive the path by hand leave it off).
        bool watchRoutes = true;

        static Sources system();
    };

    // The process's one monitor, created and started at the first use (on the GUI thread).
    static NetworkMonitor& shared();

    explicit NetworkMonitor(Sources sources, QObject* parent = nullptr);
    ~NetworkMonitor() override;

    bool isOnline() const { return isOnline_; }
    bool forceOfflineMode() const { return forceOfflineMode_; }
    // Every write, also one that repeats the value, stores the key and hands the Steam alignment to the
    // background pool once.
    void setForceOfflineMode(bool forced);
    // A new reading of the network path (GUI thread).
    void pathUpdated(bool reachable);

signals:
    void isOnlineChanged();
    void forceOfflineModeChanged();

private:
    void publishOnline();

    Sources sources_;
    bool forceOfflineMode_ = false;
    bool rawPathOnline_ = true;
    bool isOnline_ = true;
    std::unique_ptr<platform::RouteEvents> routeEvents_;
};

}  // namespace tolvane::app
