#pragma once

#include <sys/socket.h>
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <optional>

#include "core/bridge/BridgeHttp.h"

namespace tolvane::app::testsupport {

// A port nothing listens on at the moment of asking.
inline std::uint16_t freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// A request as a phone sends it, with the pairing code when one is given.
inline QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& code = {},
                          const QByteArray& extraHeaders = {}, const QByteArray& body = {}) {
    QByteArray out = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:8765\r\n";
    if (!code.isEmpty()) out += "X-Tolvane-Token: " + code + "\r\n";
    out += extraHeaders;
    if (!body.isEmpty()) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// One raw connection to the bridge, driven from the test's (GUI) thread: every wait runs the event loop, so the
// bridge's router can answer meanwhile.
class BridgeClient {
public:
    explicit BridgeClient(std::uint16_t port, const QHostAddress& host = QHostAddress::LocalHost,
                          const QHostAddress& from = QHostAddress()) {
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(),
                         [this] { received_ += socket_->readAll(); });
        if (!from.isNull()) socket_->bind(from);
        socket_->connectToHost(host, port);
    }

    bool connected() {
        return QTest::qWaitFor([this] { return socket_->state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void send(const QByteArray& bytes) {
        socket_->write(bytes);
        socket_->flush();
    }
    // Ends the sending side only, as a peer that has said all it has.
    void finishSending() { ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR); }
    // Waits until the bridge closes the connection; false when it stays open past `ms`.
    bool closedWithin(int ms) {
        return QTest::qWaitFor([this] { return socket_->state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    const QByteArray& received() const { return received_; }
    std::optional<bridge::HttpResponse> response() const {
        return bridge::parseResponse(
            std::string_view(received_.constData(), static_cast<std::size_t>(received_.size())));
    }

    // Sends a whole request and waits for the answer and the close.
    std::optional<bridge::HttpResponse> exchange(const QByteArray& request, int ms = 10000) {
        if (!connected()) return std::nullopt;
        send(request);
        if (!closedWithin(ms)) return std::nullopt;
        return response();
    }

private:
    std::unique_ptr<QTcpSocket> socket_ = std::make_unique<QTcpSocket>();
    QByteArray received_;
};

}  // namespace tolvane::app::testsupport
