#include "app/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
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
        if (!socket.waitForReadyRead(timeoutMilliseconds)) return false;
    }
    return socket.read(kAnswer.size()) == kAnswer;
}

bool SingleInstance::listen() {
    if (server_.listen(socketName_)) return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    // Someone holds the name: when it answers it is a live instance, otherwise the socket is stale.
    QLocalSocket probe;
    probe.connectToServer(socketName_);
    if (probe.waitForConnected(500)) return false;
    QLocalServer::removeServer(socketName_);
    return server_.listen(socketName_);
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
