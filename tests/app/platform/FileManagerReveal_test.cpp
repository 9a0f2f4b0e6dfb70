// Showing an item in the file manager: over the session bus when a file manager answers there, else by opening
// its folder. The bus tests run in a private session bus of their own (dbus-run-session, see tests/CMakeLists.txt).
#include "app/platform/files/FileManagerReveal.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <vector>

#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using optimize::testing::eventually;
using optimize::testing::settle;

// The name serves twice: the stub registers it as its bus service and also compares it with the
// interface of a message.
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

// A file manager on a bus connection of its own: it answers ShowItems and keeps the addresses it was given.
class StubFileManager final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning false leaves any other message unhandled. For ShowItems the reply matters as much
    // as the record, because it is how the caller learns that a file manager took the request.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kService || message.member() != QLatin1String("ShowItems")) return false;
        shown.push_back(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }
    std::vector<QStringList> shown;
};

// Stands in for opening a folder: it notes the address and reports success. The recorder points
// back at this object, which therefore has to outlive each call made through it.
class Opened {
public:
    std::function<bool(const QUrl&)> recorder() {
        return [this](const QUrl& folder) {
            folders.push_back(folder);
            return true;
        };
    }
    std::vector<QUrl> folders;
};

TEST(FileManagerReveal, WithoutABusTheFolderOpensAtOnce) {
    tolvane::testing::TempDir folder;
    folder.write("Games/Lantern.exe", "MZ");
    // A bus address that leads nowhere gives a connection that is not connected, the case in which
    // no file manager can be asked.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("reveal-no-bus"));
    ASSERT_FALSE(none.isConnected());
    Opened opened;
    revealInFileManager(folder.path() / "Games/Lantern.exe", none, opened.recorder());
    revealInFileManager(folder.path() / "Games", none, opened.recorder());
    const QUrl games = QUrl::fromLocalFile(QString::fromStdString((folder.path() / "Games").string()));
    // Nothing waits before this check, so both folders must have been opened during the calls
    // themselves.
    EXPECT_EQ(opened.folders, (std::vector<QUrl>{games, games})) << "a file's folder, and a folder itself";
    QDBusConnection::disconnectFromBus(QStringLiteral("reveal-no-bus"));
}

// Run by the entry app.RevealOnSessionBus under dbus-run-session.
TEST(RevealOnSessionBus, AFileManagerOnTheBusSelectsTheItemElseTheFolderOpens) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        TOLVANE_SKIP_MISSING("a session bus (dbus-run-session)");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    tolvane::testing::TempDir folder;
    folder.write("Downloads/Star Courier.iso", "CD001");
    const std::filesystem::path image = folder.path() / "Downloads/Star Courier.iso";

    // The stub has a connection of its own, so the request really crosses the bus to another
    // participant.
    QDBusConnection stubBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stub-files"));
    StubFileManager stub;
    // The object goes up before the service name, so whoever finds the name also finds something
    // to answer.
    ASSERT_TRUE(stubBus.registerVirtualObject(kPath, &stub));
    ASSERT_TRUE(stubBus.registerService(kService));
    Opened opened;
    revealInFileManager(image, bus, opened.recorder());
    ASSERT_TRUE(eventually([&] { return !stub.shown.empty(); }));
    // The address is compared in its fully encoded form, where the space in the file name is %20.
    const QString imageURL = QUrl::fromLocalFile(QString::fromStdString(image.string())).toString(QUrl::FullyEncoded);
    EXPECT_EQ(stub.shown, std::vector<QStringList>{QStringList{imageURL}});
    EXPECT_TRUE(imageURL.endsWith(QLatin1String("Star%20Courier.iso"))) << imageURL.toStdString();
    // Gives a late fallback the time to show itself; checking at once could pass merely because
    // nothing had happened yet.
    settle();
    EXPECT_TRUE(opened.folders.empty()) << "the file manager answered";

    ASSERT_TRUE(stubBus.unregisterService(kService));
    // Waits until the bus itself reports the name as gone, as otherwise the next request could
    // still reach the stub.
    ASSERT_TRUE(eventually([&] { return !bus.interface()->isServiceRegistered(kService).value(); }));
    revealInFileManager(image, bus, opened.recorder());
    ASSERT_TRUE(eventually([&] { return !opened.folders.empty(); }));
    EXPECT_EQ(opened.folders,
              std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString((folder.path() / "Downloads").string()))});
    // Still one request: the second one went to the folder and not to the stub.
    EXPECT_EQ(stub.shown.size(), 1u);
    // The stub is a local object, so it is taken off the connection before it goes out of scope.
    stubBus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("stub-files"));
}

}  // namespace
}  // namespace tolvane::app::platform
