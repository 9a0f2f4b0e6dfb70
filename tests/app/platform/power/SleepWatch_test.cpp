// The machine's suspend as logind announces it, on a private session bus of the test's own standing in for the
// system bus (dbus-run-session, see tests/CMakeLists.txt): the open play session is on disk before the machine
// stops.
#include "app/platform/power/SleepWatch.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "app/launch/PlaytimeTracker.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using namespace std::chrono_literals;
using optimize::testing::eventually;
using optimize::testing::settle;

const QString kLogin = QStringLiteral("org.freedesktop.login1");

// Sends logind's PrepareForSleep signal, true before a suspend and false after waking. The result
// says that the message was queued, not that anyone received it.
bool announceSleep(QDBusConnection& from, bool sleeping) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    return from.send(signal);
}

// Reads the file afresh instead of asking the tracker. A missing record gives -1, which keeps it
// apart from a session stored with 0 seconds.
std::int64_t storedSeconds(const std::filesystem::path& file, const std::string& key) {
    const launch::PlaytimeRecords records = launch::loadPlaytime(file);
    const auto found = records.find(key);
    return found == records.end() ? -1 : found->second.totalSeconds;
}

// Run by the entry app.SleepOnBus under dbus-run-session.
TEST(SleepOnBus, LogindAnnouncingASuspendPutsTheOpenSessionOnDisk) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        TOLVANE_SKIP_MISSING("a session bus (dbus-run-session)");
    // Two separate connections to one bus, so the signal can come from two senders. Only the first
    // goes on to own logind's service name; the watch listens on a third, the default session bus
    // connection.
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logind"));
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    ASSERT_TRUE(logind.isConnected()) << logind.lastError().message().toStdString();
    ASSERT_TRUE(logind.registerService(kLogin));

    tolvane::testing::TempDir folder;
    const std::filesystem::path file = folder.path() / launch::kPlaytimeFile;
    tolvane::testing::VirtualClock clock;
    {
        // The inner block ends the watch and the tracker before the bus connections are closed and
        // the folder goes.
        launch::PlaytimeTracker playtime(file, clock.clock());
        int announced = 0;
        const SleepWatch watch(
            QDBusConnection::sessionBus(),
            [&] {
                ++announced;
                playtime.checkpoint(true);
            },
            nullptr);
        ASSERT_TRUE(watch.listening());
        playtime.beginSession("steam:220");
        clock.advance(45s);  // short of the first minute's checkpoint

        ASSERT_TRUE(announceSleep(other, true));
        ASSERT_TRUE(announceSleep(logind, false));
        settle();
        EXPECT_EQ(announced, 0) << "waking, or a sender that is not logind, is no suspend";
        // Any write still pending is forced out first, so the 0 below shows that the 45 seconds
        // were not stored, rather than not yet written. It also shows that beginning a session
        // already leaves a record.
        playtime.flushWrites();
        EXPECT_EQ(storedSeconds(file, "steam:220"), 0);

        ASSERT_TRUE(announceSleep(logind, true));
        // No flushWrites() comes before the next read: checkpoint(true) must have finished the
        // write by the time the callback returns, since a suspending machine grants no later
        // chance.
        ASSERT_TRUE(eventually([&] { return announced == 1; }));
        // The machine never wakes: what is on disk now is what a restart finds.
        EXPECT_EQ(storedSeconds(file, "steam:220"), 45);
        EXPECT_EQ(playtime.activeSessionKey(), "steam:220") << "the session goes on after waking";
    }
    // Qt keeps a named connection until it is disconnected by that name, even after the
    // QDBusConnection objects are gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST(SleepWatch, WithoutABusNothingListens) {
    // Nothing exists at this socket path, so the connection fails on any machine, and the watch
    // must accept it and report that it is not listening.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("sleep-no-bus"));
    ASSERT_FALSE(none.isConnected());
    const SleepWatch watch(
        none, [] { FAIL() << "no bus announces a suspend"; }, nullptr);
    EXPECT_FALSE(watch.listening());
    QDBusConnection::disconnectFromBus(QStringLiteral("sleep-no-bus"));
}

}  // namespace
}  // namespace tolvane::app::platform
