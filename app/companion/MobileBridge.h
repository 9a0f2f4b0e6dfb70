#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/companion/BridgeServer.h"
#include "app/companion/SnapshotContext.h"
#include "app/platform/network/ServiceAnnouncer.h"
#include "core/bridge/BridgeHttp.h"
#include "core/bridge/TokenThrottle.h"

namespace tolvane::app {

// The companion bridge: a small HTTP/1.1 server on the local network through which a paired phone reads the
// library and asks this machine to launch or stop a game or to measure itself. Only private peers are served, and
// every request that changes something needs the six-digit pairing code shown on the remote page.
//
// Threads: the sockets live on the bridge's network thread (BridgeServer); the router, the pairing state and the
// published properties here, on the GUI thread; the status document and the benchmark on the background pool.
// Answers whose start or stop came between hand-off and answer (a newer generation) are dropped.
//
// The pairing code is held in memory only: it is never logged, stored or sent anywhere but the remote page.
class MobileBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(int port READ port NOTIFY portChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QString pairingToken READ pairingToken NOTIFY pairingTokenChanged)
    Q_PROPERTY(QString bonjourName READ bonjourName NOTIFY bonjourNameChanged)
    Q_PROPERTY(QString bonjourError READ bonjourError NOTIFY bonjourNameChanged)
    Q_PROPERTY(int failedAttempts READ failedAttempts NOTIFY pairingStateChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY pairingStateChanged)

public:
    // Success, or the error's description.
    using ActionResult = std::optional<std::string>;
    using SnapshotInputs = std::function<SnapshotContext()>;
    // Starts a game (an id, or none for the store's choice) and calls back on the GUI thread when it has started
    // or failed.
    using LaunchAction = std::function<void(std::optional<std::uint32_t> appID, std::function<void(ActionResult)>)>;
    // Ends the running game and calls back on the GUI thread with the outcome (ending it may take a while).
    using StopAction = std::function<void(std::function<void(ActionResult)>)>;
    // Measures the machine; runs on the background pool. None when nothing could be measured.
    using BenchmarkAction = std::function<std::optional<std::string>()>;
    // The status document of one snapshot request, as pieces sent one after the other; runs on the background pool.
    using DocumentWriter = std::function<QByteArrayList(const SnapshotContext&, const SnapshotRequest&)>;

    struct Sources {
        BridgeLimits limits;
        // The machine's host name (for the Bonjour name and the Host rule).
        std::function<QString()> hostName;
        // The machine's address on the local network, when it has one.
        std::function<std::optional<QString>()> localAddress;
        DocumentWriter document;
        // Whether a listener is announced on the local network (through the avahi daemon).
        bool announce = false;
        static Sources system();
    };

    static constexpr std::uint16_t kDefaultPort = 8765;

    static MobileBridge& shared();

    explicit MobileBridge(Sources sources, QObject* parent = nullptr);
    ~MobileBridge() override;

    bool isRunning() const { return isRunning_; }
    int port() const { return port_; }
    QString lastError() const { return lastError_; }
    QString pairingToken() const { return pairingToken_; }
    // The name the running listener is announced under (another one when the first was taken); empty while
    // stopped and while it is not announced.
    QString bonjourName() const { return announcer_.name(); }
    // Why a running listener is not announced ("the avahi daemon is not running", for one); empty while it is
    // and while the bridge is stopped. The bridge serves all the same.
    QString unannouncedReason() const;
    // The same as a sentence: "Not announced over Bonjour: " and the reason.
    QString bonjourError() const;
    int failedAttempts() const;
    bool isLocked() const { return throttle_.isLocked(); }
    // The address a user types on the phone: the local network address (else 127.0.0.1), then the port (8765
    // while none is known).
    Q_INVOKABLE QString hostAndPort() const;

    // Binds the callbacks; starts a listener only when none runs (a running one keeps its port and code).
    void start(std::uint16_t port, SnapshotInputs snapshotInputs, LaunchAction onLaunch, StopAction onStop);
    Q_INVOKABLE void stop();
    // A fresh code, which also lifts a lock; the listener and its connections are left as they are.
    Q_INVOKABLE void regenerateCode();
    void setBenchmarkAction(BenchmarkAction onBenchmark) { onBenchmark_ = std::move(onBenchmark); }

signals:
    void isRunningChanged();
    void portChanged();
    void lastErrorChanged();
    void pairingTokenChanged();
    void bonjourNameChanged();
    void pairingStateChanged();

private:
    void answer(quint64 generation, quint64 connection, const QByteArray& bytes);
    // False (and answered 403) for a request another site could have made through the user's browser.
    bool refuseCrossSite(quint64 connection, const bridge::HttpRequest& request);
    // The pairing gate of the changing routes; false when it answered.
    bool passesCodeGate(quint64 connection, const bridge::HttpRequest& request);
    void answerSnapshot(quint64 connection, const bridge::HttpRequest& request);
    void answerLaunch(quint64 connection, const bridge::HttpRequest& request);
    void answerStop(quint64 connection);
    void answerBenchmark(quint64 connection);
    void respond(quint64 connection, const QByteArray& status, const QByteArray& body);
    // An answer whose body is sent in pieces, one after the other.
    void respond(quint64 connection, const QByteArray& status, const QByteArrayList& body);
    // Writes an answer that was handed to other work, unless a stop or start came in between.
    void respondIfCurrent(std::uint64_t generation, quint64 connection, const QByteArray& status,
                          const QByteArrayList& body);
    void respondIfCurrent(std::uint64_t generation, quint64 connection, const QByteArray& status,
                          const QByteArray& body);
    void setPairingToken(const QString& token);
    void syncThrottlePublishedState();
    void setRunning(bool running);
    void setLastError(const QString& error);

    Sources sources_;
    QThread network_;
    BridgeServer* server_ = nullptr;
    std::uint64_t generation_ = 0;
    bool isRunning_ = false;
    int port_ = 0;
    QString lastError_;
    QString pairingToken_;
    // The name the last start chose; the status document's machine name even after a stop.
    QString cachedMacName_;
    platform::ServiceAnnouncer announcer_;
    bool benchmarkInFlight_ = false;
    bridge::TokenThrottle throttle_;
    int publishedFailures_ = 0;
    bool publishedLocked_ = false;
    SnapshotInputs snapshotInputs_;
    LaunchAction onLaunch_;
    StopAction onStop_;
    BenchmarkAction onBenchmark_;
};

}  // namespace tolvane::app
