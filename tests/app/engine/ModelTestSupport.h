#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <filesystem>
#include <string>

#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testsupport {

// A small Windows program built with the MinGW-w64 cross compiler: a real PE image, as Steam's installer is.
inline QByteArray buildWindowsProgram(const testing::TempDir& dir) {
    dir.write("setup.c", "int main(void) { return 0; }\n");
    const int status =
        testing::runTool({"x86_64-w64-mingw32-gcc", "-O1", "-s", "-o", "setup.exe", "setup.c"}, dir.path());
    if (status != 0) return {};
    return QByteArray::fromStdString(testing::readFile(dir.path() / "setup.exe"));
}

// A one-file HTTP server on the loopback interface, answering every request on the thread it lives on.
class LoopbackHttpServer {
public:
    enum class Answer {
        whole,              // the file with its length
        cutWithLength,      // announces the whole length, sends half, closes
        cutWithoutLength,   // no length, sends half, closes
        redirectElsewhere,  // redirects to a plain http address off this machine
    };

    explicit LoopbackHttpServer(QByteArray body) : body_(std::move(body)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    void setAnswer(Answer answer) { answer_ = answer; }
    int requests() const { return requests_; }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/client/installer/SteamSetup.exe").arg(server_.serverPort()));
    }

private:
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request_ += socket->readAll();
            if (!request_.contains("\r\n\r\n")) return;
            request_.clear();
            ++requests_;
            const QByteArray half = body_.left(body_.size() / 2);
            switch (answer_) {
            case Answer::whole:
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                break;
            case Answer::cutWithLength:
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\n\r\n" + half);
                break;
            case Answer::cutWithoutLength: socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + half); break;
            case Answer::redirectElsewhere:
                socket->write(
                    "HTTP/1.1 302 Found\r\nConnection: close\r\nContent-Length: 0\r\n"
                    "Location: http://192.0.2.7/SteamSetup.exe\r\n\r\n");
                break;
            }
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QByteArray body_;
    QByteArray request_;
    Answer answer_ = Answer::whole;
    int requests_ = 0;
};

}  // namespace tolvane::app::testsupport
