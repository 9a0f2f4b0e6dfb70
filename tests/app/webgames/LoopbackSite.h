#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace tolvane::app::webgames::testing {

// A small web site on the loopback interface: fixed bodies by path, every request's path and head recorded,
// 404 for anything else. Lives on the thread that made it.
class LoopbackSite {
public:
    struct Request {
        QString path;
        QByteArray head;
    };

    // On a free port of the system's choosing, or on `port` (a test in a network namespace of its own, whose
    // screenshots show the address).
    explicit LoopbackSite(quint16 port = 0) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
        server_.listen(QHostAddress::LocalHost, port);
    }

    void put(const QString& path, QByteArray body, QByteArray type) {
        pages_[path] = {std::move(body), std::move(type)};
    }

    // The same site under two names: 127.0.0.1 and localhost are different sites to the browser.
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path)); }
    QUrl otherSiteURL(const QString& path) const {
        return QUrl(QStringLiteral("http://localhost:%1%2").arg(port()).arg(path));
    }
    quint16 port() const { return server_.serverPort(); }

    const QList<Request>& requests() const { return requests_; }
    QStringList paths() const {
        QStringList all;
        for (const Request& request : requests_) all.push_back(request.path);
        return all;
    }
    void forget() { requests_.clear(); }

private:
    struct Page {
        QByteArray body;
        QByteArray type;
    };

    void serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer->left(end);
            buffer->clear();
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
            requests_.push_back({path, head});
            const auto page = pages_.constFind(QUrl(path).path());
            QByteArray answer;
            if (page == pages_.constEnd()) {
                answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                answer = "HTTP/1.1 200 OK\r\nContent-Type: " + page->type + "\r\nAccess-Control-Allow-Origin: *\r\n" +
                         "Cache-Control: no-store\r\nContent-Length: " + QByteArray::number(page->body.size()) +
                         "\r\nConnection: close\r\n\r\n" + page->body;
            }
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QMap<QString, Page> pages_;
    QList<Request> requests_;
};

}  // namespace tolvane::app::webgames::testing
