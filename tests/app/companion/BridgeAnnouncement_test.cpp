/*
 * Starts the bridge with announcing switched on and checks what it reports about itself against
 * what a separate browse of the network finds. One test cuts the bridge off from the daemon; the
 * other two need a live daemon and the default port free. Announcing completes some time after
 * start(), so those tests wait for a name before they look further, and stop() has to withdraw the
 * service again.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "app/companion/MobileBridge.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/platform/network/AvahiBrowse.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

using testsupport::BridgeClient;
using testsupport::browseUntil;
using testsupport::holds;
using testsupport::request;

const QString kType = QStringLiteral("_tolvane._tcp");

// The host name's first label, "studio-box", becomes the service name. The stub document is enough
// for a GET to be answered 200.
MobileBridge::Sources announcing() {
    MobileBridge::Sources sources;
    sources.hostName = [] { return QStringLiteral("studio-box.example.lan"); };
    sources.document = [](const SnapshotContext&, const SnapshotRequest&) { return QByteArrayList{"{}"}; };
    sources.announce = true;
    return sources;
}

TEST(BridgeAnnouncement, WithoutADaemonTheBridgeServesAndSaysItIsNotAnnounced) {
    // Set before the bridge is built, so that its connection to the system bus goes to a path
    // where nothing listens.
    const testing::ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/avahi-test-bus");
    MobileBridge companion(announcing());
    const std::uint16_t port = testsupport::freePort();
    companion.start(port, {}, {}, {});
    ASSERT_TRUE(companion.isRunning());
    // A failed announcement is kept apart from lastError(): the listener itself is up, and phones
    // can still reach it by address.
    EXPECT_TRUE(companion.lastError().isEmpty());
    EXPECT_TRUE(companion.bonjourName().isEmpty());
    EXPECT_EQ(companion.unannouncedReason(), QStringLiteral("the avahi daemon is not running"));
    EXPECT_EQ(companion.bonjourError(), QStringLiteral("Not announced over Bonjour: the avahi daemon is not running."));
    const auto answer = BridgeClient(port).exchange(request("GET", "/tolvane.json"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    companion.stop();
    // Once stopped, the bridge has nothing left to announce, so the old reason must not linger.
    EXPECT_TRUE(companion.unannouncedReason().isEmpty());
    EXPECT_TRUE(companion.bonjourError().isEmpty());
}

// Runs beside an avahi daemon of its own (CTest starts it through tests/scripts/avahi_session.sh in a network
// namespace of its own, where the port is free).
TEST(AvahiDaemonBridge, TheListenerIsAnnouncedWhileItRuns) {
    MobileBridge companion(announcing());
    companion.start(MobileBridge::kDefaultPort, {}, {}, {});
    ASSERT_TRUE(companion.isRunning()) << companion.lastError().toStdString();
    // The wait runs the event loop, through which the daemon's reply can arrive; the name stays
    // empty until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !companion.bonjourName().isEmpty(); }, 10000))
        << companion.bonjourError().toStdString();
    EXPECT_EQ(companion.bonjourName(), QStringLiteral("studio-box"));
    EXPECT_TRUE(companion.bonjourError().isEmpty());
    // Browsing confirms from outside what bonjourName() claims, including the port.
    EXPECT_TRUE(holds(browseUntil(kType, [](const auto& services) { return !services.empty(); }),
                      QStringLiteral("studio-box"), 8765));

    companion.stop();
    EXPECT_TRUE(companion.bonjourName().isEmpty());
    // The bridge forgets its name at once, but browsers learn of the removal later, so this polls
    // until the list is empty.
    EXPECT_TRUE(browseUntil(kType, [](const auto& services) { return services.empty(); }).empty());
}

TEST(AvahiDaemonBridge, ANameTakenFirstYieldsAnother) {
    // Holds the name for as long as the process runs. Port 9 tells its service apart from the
    // bridge's 8765.
    QProcess holder;
    holder.start(QStringLiteral("avahi-publish"),
                 {QStringLiteral("-s"), QStringLiteral("studio-box"), kType, QStringLiteral("9")});
    ASSERT_TRUE(holder.waitForStarted());
    // A started process has not necessarily published yet. Without this wait the bridge could
    // claim the name first and no conflict would arise.
    ASSERT_TRUE(holds(browseUntil(kType, [](const auto& services) { return !services.empty(); }),
                      QStringLiteral("studio-box"), 9));

    MobileBridge companion(announcing());
    companion.start(MobileBridge::kDefaultPort, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !companion.bonjourName().isEmpty(); }, 10000))
        << companion.bonjourError().toStdString();
    EXPECT_EQ(companion.bonjourName(), QStringLiteral("studio-box #2"));
    // Waiting for a non-empty list would end at once here, as the holder's service is already in
    // it; the condition therefore asks for the new name and port.
    EXPECT_TRUE(holds(
        browseUntil(kType, [](const auto& services) { return holds(services, QStringLiteral("studio-box #2"), 8765); }),
        QStringLiteral("studio-box #2"), 8765));
    // The bridge answers under its new name as it did under the old one.
    const auto answer = BridgeClient(MobileBridge::kDefaultPort).exchange(request("GET", "/tolvane.json"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // A client that names the bridge by the service name it found is served too.
    const auto named = BridgeClient(MobileBridge::kDefaultPort)
                           .exchange("GET /tolvane.json HTTP/1.1\r\nHost: studio-box #2:8765\r\n\r\n");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, 200);

    holder.terminate();
    holder.waitForFinished();
}

}  // namespace
}  // namespace tolvane::app
