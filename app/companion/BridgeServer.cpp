/*
 * Accepts companion connections, admits private peers within the limits and passes each request on
 * as a signal carrying the generation and a connection id. The answer comes back through respond()
 * or drop() with that id. An admitted connection stays in connections_ until release() takes it
 * out; its finished flag marks that the request was handed on or is being answered here, so no
 * second request or timeout follows. Ids rather than pointers link the two sides, so a late answer
 * for a connection that has gone finds nothing.
 */
#include "app/companion/BridgeServer.h"

#include <QTcpServer>
#include <QTimer>

#include <array>
#include <functional>

#include "app/companion/BridgeConnection.h"
#include "core/bridge/BridgeHttp.h"
#include "core/bridge/PrivateNetwork.h"

namespace tolvane::app {
namespace {

// A view without a copy: valid only while the byte array lives unchanged.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A listener that hands over each accepted socket as it stands, so the bridge drives it itself.
class Listener : public QTcpServer {
public:
    Listener(std::function<void(qintptr)> accepted, QObject* parent)
        : QTcpServer(parent), accepted_(std::move(accepted)) {}

protected:
    // Overriding this keeps QTcpServer from wrapping the descriptor in a QTcpSocket, so whoever
    // receives it must close it.
    void incomingConnection(qintptr descriptor) override { accepted_(descriptor); }

private:
    std::function<void(qintptr)> accepted_;
};

}  // namespace

BridgeServer::BridgeServer(std::uint64_t generation, BridgeLimits limits)
    : generation_(generation),
      limits_(limits),
      server_(new Listener([this](qintptr descriptor) { admit(descriptor); }, this)) {}

BridgeServer::~BridgeServer() {
    // Whatever is still open (children of this server) is closed with it.
    server_->close();
}

// No value means success; otherwise the text is the error. With port 0 the system picks a free
// port, which port() then reports.
std::optional<QString> BridgeServer::listen(std::uint16_t port) {
    if (server_->listen(QHostAddress::Any, port)) return std::nullopt;
    return server_->errorString();
}

std::uint16_t BridgeServer::port() const { return server_->serverPort(); }

// The length is summed over the pieces, which stay separate so a large body is not joined into a
// new buffer. The body {"error":"request timed out"} gives Content-Length: 29.
QByteArrayList BridgeServer::responsePieces(const QByteArray& status, const QByteArrayList& body) {
    qsizetype length = 0;
    for (const QByteArray& piece : body) length += piece.size();
    QByteArrayList pieces{"HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(length) + "\r\nConnection: close\r\n\r\n"};
    pieces.append(body);
    return pieces;
}

bool BridgeServer::isPrivatePeer(const QHostAddress& address) const {
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        return bridge::isPrivateIpv6Bytes(bytes.c, 16);
    }
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 value = address.toIPv4Address();
        const std::array<std::uint8_t, 4> bytes{
            static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
        return bridge::isPrivateIpv4Bytes(bytes.data(), bytes.size());
    }
    // A null address, left when the peer couldn't be read, ends here and is refused.
    return false;
}

// Refused sockets never enter connections_, so they have no request timer and nothing is read from
// them before their answer.
void BridgeServer::admit(qintptr descriptor) {
    auto* socket = new BridgeConnection(descriptor, this);
    if (!isPrivatePeer(socket->peerAddress())) {
        reject(socket, "403 Forbidden", R"({"error":"private network only"})");
        return;
    }
    if (admittedCount() >= limits_.maxConnections) {
        reject(socket, "503 Service Unavailable", R"({"error":"too many concurrent requests"})");
        return;
    }
    const quint64 id = nextID_++;
    // A child of the socket, so it goes when the connection does.
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connections_[id] = Connection{socket, timer, false};
    connect(timer, &QTimer::timeout, this, [this, id] { timedOut(id); });
    connect(socket, &BridgeConnection::arrived, this, [this, id] { receive(id); });
    connect(socket, &BridgeConnection::peerEnded, this, [this, id] { peerEnded(id); });
    connect(socket, &BridgeConnection::failed, this, [this, id] {
        // A connection that breaks before its answer gives its slot back; nothing is answered.
        if (BridgeConnection* gone = release(id)) gone->abort();
    });
    // Started once, not renewed by new bytes: it bounds the whole request, so a peer sending a
    // byte at a time gains no extra time.
    timer->start(limits_.requestTimeout);
    socket->startReading(limits_.maxRequestBytes);
}

void BridgeServer::reject(BridgeConnection* socket, const QByteArray& status, const QByteArray& body) {
    // Refusals are bounded too: a flood of them is closed without a word rather than queued.
    if (pendingRejects_ >= limits_.maxPendingRejects) {
        socket->abort();
        return;
    }
    ++pendingRejects_;
    // Counted down when the socket is destroyed rather than when the refusal is sent, so a
    // connection still draining keeps counting.
    connect(socket, &QObject::destroyed, this, [this] { --pendingRejects_; });
    socket->sendAndClose(responsePieces(status, {body}), limits_.rejectGuard);
}

// Runs on each arrival and parses the buffer from its start again. Until the head is readable or
// the buffer is full, it just waits for more.
void BridgeServer::receive(quint64 id) {
    const auto found = connections_.find(id);
    if (found == connections_.end() || found->second.finished) return;
    const QByteArray& buffer = found->second.socket->received();
    const std::optional<bridge::RequestHead> head = bridge::readRequestHead(view(buffer));
    if (head) {
        if (head->contentLength && !head->unreadable &&
            *head->contentLength > static_cast<std::uint64_t>(limits_.maxRequestBytes)) {
            answerHere(id, "413 Payload Too Large", R"({"error":"request body too large"})");
            return;
        }
        const std::optional<std::uint64_t> whole = head->requestBytes();
        // Without a known total there is nothing to wait for, so the request is handed on as it
        // is.
        if (!whole || static_cast<std::uint64_t>(buffer.size()) >= *whole) {
            found->second.finished = true;
            // Only the wait for the request is timed here. The entry stays, holding its slot until
            // respond(), drop() or a broken connection releases it.
            found->second.timer->stop();
            emit requestReceived(generation_, id, buffer);
            return;
        }
        // With a limit of 65536, a declared body of 65500 passes the check above, but a head of
        // 300 bytes makes 65800 in all and is refused here.
        if (*whole > static_cast<std::uint64_t>(limits_.maxRequestBytes)) {
            // Head and declared body together can never fit the buffer.
            answerHere(id, "431 Request Header Fields Too Large", R"({"error":"request too large"})");
            return;
        }
    }
    if (buffer.size() >= limits_.maxRequestBytes) {
        answerHere(id, "431 Request Header Fields Too Large", R"({"error":"request too large"})");
    }
}

void BridgeServer::peerEnded(quint64 id) {
    // The last bytes may complete the request or get it refused, which can erase the entry, so it
    // is looked up again afterwards.
    receive(id);
    const auto found = connections_.find(id);
    if (found == connections_.end() || found->second.finished) return;
    // The peer closed its side: the request is what it sent (a body cut short is refused by the router).
    found->second.finished = true;
    found->second.timer->stop();
    emit requestReceived(generation_, id, found->second.socket->received());
}

void BridgeServer::timedOut(quint64 id) {
    const auto found = connections_.find(id);
    if (found == connections_.end() || found->second.finished) return;
    answerHere(id, "408 Request Timeout", R"({"error":"request timed out"})");
}

void BridgeServer::answerHere(quint64 id, const QByteArray& status, const QByteArray& body) {
    // Callers have just found the entry; at() would throw for an unknown id.
    connections_.at(id).finished = true;
    respond(id, status, {body});
}

// Does nothing for an id already released, such as one whose connection broke while the answer was
// being prepared.
void BridgeServer::respond(quint64 connection, const QByteArray& status, const QByteArrayList& body) {
    if (BridgeConnection* socket = release(connection)) {
        socket->sendAndClose(responsePieces(status, body), limits_.sendGuard);
    }
}

void BridgeServer::drop(quint64 connection) {
    if (BridgeConnection* socket = release(connection)) socket->abort();
}

// Takes the connection out of the server's books and cuts its signals to the server. The caller
// must then send or abort, because nothing here tracks or times the socket any more.
BridgeConnection* BridgeServer::release(quint64 id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return nullptr;
    BridgeConnection* socket = found->second.socket;
    found->second.timer->stop();
    connections_.erase(found);
    disconnect(socket, nullptr, this, nullptr);
    return socket;
}

}  // namespace tolvane::app
