#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/streaming/StreamingProbe.h"
#include "core/bridge/StreamingStatus.h"

namespace tolvane::app {

// What the pages see of the streaming host: the last probed status, whether a start is under way and how the last
// start ended. Probes run on the background pool; everything published changes on the GUI thread. Creating the
// model probes nothing: the status stays empty until the first refresh.
//
// A host started here runs on its own: the application never stops it.
class StreamingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hostInstalled READ hostInstalled NOTIFY statusChanged)
    Q_PROPERTY(bool hostRunning READ hostRunning NOTIFY statusChanged)
    Q_PROPERTY(bool controlPageListening READ controlPageListening NOTIFY statusChanged)
    // The addresses, empty when the machine has none.
    Q_PROPERTY(QString localAddress READ localAddress NOTIFY statusChanged)
    Q_PROPERTY(QString tailscaleAddress READ tailscaleAddress NOTIFY statusChanged)
    // "ready", "hostStarting", "noAddress", "hostStopped" or "hostMissing".
    Q_PROPERTY(QString readiness READ readiness NOTIFY statusChanged)
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    // None given: nothing is probed and no host is found.
    struct Sources {
        // One full probe of the host and the machine's addresses.
        std::function<bridge::StreamingStatus()> snapshot;
        // Whether both of the host's ports accept connections on the loopback address.
        std::function<bool()> portsAnswer;
        // The host's program, when one is installed.
        std::function<std::optional<std::string>()> hostProgram;
        // The pause before each test of the ports while waiting for a started host.
        std::chrono::milliseconds attemptInterval{400};
        static Sources system(std::uint16_t streamPort = StreamingProbe::kStreamPort,
                              std::uint16_t controlPagePort = StreamingProbe::kControlPagePort);
    };

    // Tests of the ports after a start before the model gives up on the host.
    static constexpr int kWaitAttempts = 20;

    explicit StreamingModel(Sources sources, QObject* parent = nullptr);

    const bridge::StreamingStatus& status() const { return status_; }
    bool hostInstalled() const { return status_.hostInstalled; }
    bool hostRunning() const { return status_.hostRunning; }
    bool controlPageListening() const { return status_.controlPageListening; }
    QString localAddress() const;
    QString tailscaleAddress() const;
    QString readiness() const;
    bool starting() const { return starting_; }
    QString message() const { return message_; }

    // Probes the host in the background and publishes what it finds; a refresh already running publishes instead.
    Q_INVOKABLE void refresh();
    // Starts the installed host (detached, without input or output) and waits for its ports; ignored while a start
    // is under way.
    Q_INVOKABLE void startHost();

signals:
    void statusChanged();
    void startingChanged();
    void messageChanged();

private:
    void waitForHost();
    void testPortsAfterPause(std::uint64_t wait, int attempt);
    // Takes a last snapshot and ends the wait with it and `message`, unless a newer wait began.
    void endWait(std::uint64_t wait, const QString& message);
    void setStatus(const bridge::StreamingStatus& status);
    void setStarting(bool starting);
    void setMessage(const QString& message);

    Sources sources_;
    bridge::StreamingStatus status_;
    bool starting_ = false;
    QString message_;
    bool refreshInFlight_ = false;
    // Each wait for the host has its number; the work of an older one is dropped.
    std::uint64_t wait_ = 0;
};

}  // namespace tolvane::app
