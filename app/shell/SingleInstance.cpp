#include "app/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace tolvane::app {

namespace {

constexpr qint64 kMaxMessageBytes = 1 << 20;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

}  // namespace

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::socketNameForUser() {
    // The home folder is part of the name, so a test run in a private home never meets the user's instance.
    const QByteArray identity = QDir::homePath().toUtf8();
    const QString tag =
        QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16));
    const QString name = QStringLiteral("tolvane-studio-") + tag;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

bool SingleInstance::handOver(const QList<QUrl>& urls, int timeoutMilliseconds) const {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(timeoutMilliseconds)) return false;
    QByteArray message;
    for (const QUrl& url : urls) message += url.toEncoded() + '\n';
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds)) return false;
    while (socket.bytesAvailable() < kAnswer.size()) {
        if (socket.waitForReadyRead(timeoutMilliseconds)) continue;
        // An instance that still holds the connection is busy, not gone: the URLs wait in the connection and it
        // takes them once it is back in its event loop. Taking over now would open them twice, in two windows.
        return socket.state() == QLocalSocket::ConnectedState;
    }
    return socket.read(kAnswer.size()) == kAnswer;
}

bool SingleInstance::listen(int timeoutMilliseconds) {
    // Listening with an access option moves the new socket over whatever has the name, a live instance's socket
    // too. So the name is claimed under a lock, and only when nobody answers on it (no socket, or a stale one).
    const QString lockPath =
        QDir::isAbsolutePath(socketName_) ? socketName_ : QDir(QDir::tempPath()).filePath(socketName_);
    QLockFile claim(lockPath + QStringLiteral(".lock"));
    if (!claim.tryLock(timeoutMilliseconds)) return false;
    QLocalSocket probe;
    probe.connectToServer(socketName_);
    if (probe.waitForConnected(timeoutMilliseconds)) return false;
    QLocalServer::removeServer(socketName_);
    return server_.listen(socketName_);
}

void SingleInstance::stopListening() {
    server_.close();
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
        if (!socket->property("done").toBool()) socket->abort();
    }
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->property("done").toBool()) return;
            const QByteArray pending = socket->peek(kMaxMessageBytes + 1);
            const qsizetype end = pending.indexOf("\n\n");
            const bool emptyList = pending.startsWith('\n');
            if (end < 0 && !emptyList) {
                if (pending.size() > kMaxMessageBytes) socket->abort();
                return;
            }
            const QByteArray message = socket->read(emptyList ? 1 : end + 2);
            QList<QUrl> urls;
            for (const QByteArray& line : message.split('\n')) {
                if (line.isEmpty()) continue;
                const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
                if (url.isValid()) urls.append(url);
            }
            socket->setProperty("done", true);
            emit received(urls);
            socket->write(kAnswer);
            socket->disconnectFromServer();
        });
    }
}

}  // namespace tolvane::app
