/*
 * Follows a service announcement through its states: no daemon to reach, waiting for the daemon's
 * answer, announced under a name, and withdrawn. The daemon tests look from both sides, asking the
 * announcer for its state and a separate avahi-browse process for what the network sees.
 * Registration finishes after announce() returns, so they wait for a non-empty name before
 * checking anything that depends on it.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/platform/network/ServiceAnnouncer.h"
#include "tests/app/platform/network/AvahiBrowse.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app::platform {
namespace {

using testsupport::BrowsedService;
using testsupport::browseUntil;
using testsupport::holds;

TEST(AlternativeServiceName, CountsUpFromTwo) {
    struct Case {
        const char* name;
        const char* next;
    };
    // The step from #9 to #10 shows that the suffix is counted as a number, not changed as a
    // single last digit.
    for (const Case& c : {Case{"studio-box", "studio-box #2"}, Case{"studio-box #2", "studio-box #3"},
                          Case{"studio-box #9", "studio-box #10"}, Case{"Tolvane", "Tolvane #2"}}) {
        EXPECT_EQ(alternativeServiceName(QString::fromUtf8(c.name)), QString::fromUtf8(c.next)) << c.name;
    }
}

TEST(ServiceAnnouncerWithoutDaemon, SaysSoAndAnnouncesNothing) {
    // No system bus at that address, so no daemon can be reached whatever this machine runs.
    const testing::ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/avahi-test-bus");
    ServiceAnnouncer announcer;
    QSignalSpy changed(&announcer, &ServiceAnnouncer::changed);
    EXPECT_FALSE(announcer.announce({QStringLiteral("studio-box"), QStringLiteral("_tolvane._tcp"), 8765, {}}));
    // A missing daemon has a state of its own and leaves error() empty, so a caller must look at
    // the state to tell why announce() returned false.
    EXPECT_EQ(announcer.state(), ServiceAnnouncer::State::daemonMissing);
    EXPECT_TRUE(announcer.error().isEmpty());
    EXPECT_TRUE(announcer.name().isEmpty());
    EXPECT_EQ(changed.size(), 1);
    announcer.withdraw();
    EXPECT_EQ(announcer.state(), ServiceAnnouncer::State::idle);
    // The count runs on from the announcement: one signal for daemonMissing, a second for the
    // return to idle.
    EXPECT_EQ(changed.size(), 2);
}

// Runs beside an avahi daemon of its own (CTest starts it through tests/scripts/avahi_session.sh in a network
// namespace of its own).
TEST(AvahiDaemonAnnouncer, PublishesNamePortAndTextRecordsUntilWithdrawn) {
    const QString type = QStringLiteral("_tolvanecheck._tcp");
    ServiceAnnouncer announcer;
    ASSERT_TRUE(announcer.announce(
        {QStringLiteral("check box"), type, 4321, {QStringLiteral("version=2"), QStringLiteral("path=/games")}}));
    // A true result means only that the request is under way. The name stays empty until the
    // daemon has accepted it, which is why the wait below is on name().
    EXPECT_EQ(announcer.state(), ServiceAnnouncer::State::waiting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announcer.name().isEmpty(); }, 10000));
    EXPECT_EQ(announcer.name(), QStringLiteral("check box"));
    EXPECT_EQ(announcer.state(), ServiceAnnouncer::State::announced);

    const auto seen = browseUntil(type, [](const auto& services) { return !services.empty(); });
    ASSERT_TRUE(holds(seen, QStringLiteral("check box"), 4321));
    // avahi-browse prints each text record in double quotes, so the quotes belong to the expected
    // text and rule out a match inside a longer record.
    EXPECT_TRUE(seen.front().txt.contains(QStringLiteral("\"version=2\""))) << seen.front().txt.toStdString();
    EXPECT_TRUE(seen.front().txt.contains(QStringLiteral("\"path=/games\""))) << seen.front().txt.toStdString();

    announcer.withdraw();
    EXPECT_TRUE(announcer.name().isEmpty());
    EXPECT_EQ(announcer.state(), ServiceAnnouncer::State::idle);
    // Browsers may still list the service for a moment after the withdrawal, hence polling until
    // the list is empty.
    EXPECT_TRUE(browseUntil(type, [](const auto& services) { return services.empty(); }).empty());
}

TEST(AvahiDaemonAnnouncer, ATakenNameMovesOnToTheNext) {
    const QString type = QStringLiteral("_tolvanecheck._tcp");
    QProcess holder;
    holder.start(QStringLiteral("avahi-publish"),
                 {QStringLiteral("-s"), QStringLiteral("studio-box"), type, QStringLiteral("9")});
    ASSERT_TRUE(holder.waitForStarted());
    // The name has to be visibly taken before the announcer asks for it; otherwise the announcer
    // could win it and no collision would happen. Port 9 against 4321 tells the two services
    // apart.
    ASSERT_TRUE(holds(browseUntil(type, [](const auto& services) { return holds(services, "studio-box", 9); }),
                      QStringLiteral("studio-box"), 9));

    ServiceAnnouncer announcer;
    ASSERT_TRUE(announcer.announce({QStringLiteral("studio-box"), type, 4321, {}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announcer.name().isEmpty(); }, 10000)) << announcer.error().toStdString();
    EXPECT_EQ(announcer.name(), QStringLiteral("studio-box #2"));
    const auto seen = browseUntil(type, [](const auto& services) { return holds(services, "studio-box #2", 4321); });
    EXPECT_TRUE(holds(seen, QStringLiteral("studio-box #2"), 4321));
    EXPECT_TRUE(holds(seen, QStringLiteral("studio-box"), 9));

    holder.terminate();
    holder.waitForFinished();
}

}  // namespace
}  // namespace tolvane::app::platform
