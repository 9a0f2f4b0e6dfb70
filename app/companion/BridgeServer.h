#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

class QTcpServer;
class QTimer;

namespace tolvane::app {

class BridgeConnection;

// The limits of the companion bridge's listener.
struct BridgeLimits {
    // Admitted connections at once; a private peer beyond them is answered 503.
    int maxConnections = 16;
    // Refusals (403, 503) being written at once; a peer beyond them is closed without an answer.
    int maxPendingRejects = 16;
    // Bytes buffered for one request, head and body together; also the largest Content-Length taken.
    qsizetype maxRequestBytes = 20480;
    std::chrono::milliseconds requestTimeout{5000};
    std::chrono::milliseconds sendGuard{3000};
    std::chrono::milliseconds rejectGuard{2000};
};

// The bridge's sockets: it listens on every address (IPv4 peers arrive as ::ffff:a.b.c.d), admits private peers
// only and at most `maxConnections` at once, buffers each request until it is whole, and writes the answer it is
// handed, one request per connection. It lives on the bridge's network thread; every socket, timer and buffer is
// touched there only. A request that is whole leaves as `requestReceived` (queued to the bridge on the GUI thread),
// which answers it later with `respond` or gives it up with `drop`. The refusals of the framing itself (403, 503,
// 408, 413, 431) are written here.
class BridgeServer : public QObject {
    Q_OBJECT

public:
    BridgeServer(std::uint64_t generation, BridgeLimits limits);
    ~BridgeServer() override;

    // Listens on the port; the error text when it cannot. Network thread.
    std::optional<QString> listen(std::uint16_t port);
    std::uint16_t port() const;
    int admittedCount() const { return static_cast<int>(connections_.size()); }

    // Writes one answer ("200 OK" and a JSON body, given as pieces sent one after the other) and closes the
    // connection; its slot is given back at once. A connection that is gone is left alone.
    Q_INVOKABLE void respond(quint64 connection, const QByteArray& status, const QByteArrayList& body);
    // Closes a connection whose answer is no longer wanted.
    Q_INVOKABLE void drop(quint64 connection);

    // The answer's pieces: the status line with the three headers, then the body's pieces.
    static QByteArrayList responsePieces(const QByteArray& status, const QByteArrayList& body);

signals:
    void requestReceived(quint64 generation, quint64 connection, const QByteArray& bytes);

private:
    struct Connection {
        BridgeConnection* socket = nullptr;
        QTimer* timer = nullptr;
        // The request was handed on, or the connection was answered here: nothing more is read.
        bool finished = false;
    };

    void admit(qintptr descriptor);
    void reject(BridgeConnection* socket, const QByteArray& status, const QByteArray& body);
    void receive(quint64 id);
    void peerEnded(quint64 id);
    void timedOut(quint64 id);
    void answerHere(quint64 id, const QByteArray& status, const QByteArray& body);
    // Takes the connection out of the slots; nothing when it is not there.
    BridgeConnection* release(quint64 id);
    bool isPrivatePeer(const QHostAddress& address) const;

    std::uint64_t generation_;
    BridgeLimits limits_;
    QTcpServer* server_;
    std::map<quint64, Connection> connections_;
    quint64 nextID_ = 1;
    int pendingRejects_ = 0;
};

}  // namespace tolvane::app
