#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSignalSpy>

#include "app/shell/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

// How long a wait for the other side may take at most; the outcomes below never depend on it.
constexpr int kPatience = 10000;

QString socketIn(const testing::TempDir& folder) {
    return QString::fromStdString((folder.path() / "studio-socket").string());
}

const QList<QUrl> kFiles = {QUrl::fromLocalFile("/games/first.nes"), QUrl::fromLocalFile("/games/second game.gb"),
                            QUrl(QStringLiteral("https://example.org/a%20game.zip"))};

// Connects `client` the way a later start does and sends `urls`, leaving the answer to the caller.
void sendFrom(QLocalSocket& client, const QString& socketName, const QList<QUrl>& urls) {
    client.connectToServer(socketName);
    ASSERT_TRUE(client.waitForConnected(kPatience));
    QByteArray message;
    for (const QUrl& url : urls) message += url.toEncoded() + '\n';
    client.write(message + '\n');
    ASSERT_TRUE(client.waitForBytesWritten(kPatience));
}

// An instance listening on a socket of its own, and what it received.
class RunningInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(running.listen()); }

    // The instance takes `urls` in one piece, once.
    void expectReceivedOnce(const QList<QUrl>& urls) {
        ASSERT_TRUE(received.wait(kPatience));
        EXPECT_EQ(received.takeFirst().at(0).value<QList<QUrl>>(), urls);
        QCoreApplication::processEvents();
        EXPECT_TRUE(received.isEmpty());
    }

    const testing::TempDir folder;
    SingleInstance running{socketIn(folder)};
    QSignalSpy received{&running, &SingleInstance::received};
};

TEST_F(RunningInstance, AnsweringInstanceTakesTheFilesOnceInOrder) {
    // The newcomer is another process in the application; here it is a client that lets the instance answer.
    QLocalSocket newcomer;
    ASSERT_NO_FATAL_FAILURE(sendFrom(newcomer, running.socketName(), kFiles));
    expectReceivedOnce(kFiles);
    const QDeadlineTimer deadline(kPatience);
    while (newcomer.bytesAvailable() < 3 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        newcomer.waitForReadyRead(10);
    }
    EXPECT_EQ(newcomer.readAll(), "ok\n");
}

TEST_F(RunningInstance, BusyInstanceKeepsTheNewcomerFromTakingOver) {
    // The running instance cannot answer while this thread waits in the hand-over: it is as busy as can be.
    SingleInstance newcomer(running.socketName());
    EXPECT_TRUE(newcomer.handOver(kFiles, 100)) << "a busy instance is no missing one";
    EXPECT_FALSE(newcomer.listen(100)) << "the busy instance keeps the socket";
    // Back in its event loop the instance takes the files the newcomer left.
    expectReceivedOnce(kFiles);
}

TEST(SingleInstance, NewcomerTakesOverWhenNoInstanceListens) {
    const testing::TempDir folder;
    SingleInstance newcomer(socketIn(folder));
    EXPECT_FALSE(newcomer.handOver(kFiles, 100));
    EXPECT_TRUE(newcomer.listen(100));
}

TEST_F(RunningInstance, QuittingInstanceLeavesUnansweredNewcomersToTakeOver) {
    QLocalSocket waiting;
    ASSERT_NO_FATAL_FAILURE(sendFrom(waiting, running.socketName(), kFiles));

    running.stopListening();
    if (waiting.state() == QLocalSocket::ConnectedState) {
        EXPECT_TRUE(waiting.waitForDisconnected(kPatience));
    }
    EXPECT_EQ(waiting.bytesAvailable(), 0) << "no answer from a quitting instance";
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());

    SingleInstance later(running.socketName());
    EXPECT_FALSE(later.handOver(kFiles, 100));
    EXPECT_TRUE(later.listen(100));
}

}  // namespace
}  // namespace tolvane::app
