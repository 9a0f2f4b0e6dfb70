/*
 * Checks on private X servers that a Ctrl+Alt+S grab reports presses through its pressed signal,
 * and that a grab which cannot be had comes back as null. Keys come from xdotool as a separate
 * client, and a QSignalSpy counts the signals while the test runs the Qt event loop.
 */
#include "app/platform/windows/GlobalHotKey.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "app/platform/windows/X11WindowService.h"
#include "tests/app/platform/windows/TestXSession.h"

namespace tolvane::app::platform {
namespace {

using testing::TestXSession;

// Presses keys on the test server as a user would, then lets the event loop deliver what arrived.
void press(TestXSession& session, const std::string& keys) { session.output({"xdotool", "key", keys}); }

TEST(GlobalHotKeyTest, NoServerNoHotKey) { EXPECT_EQ(GlobalHotKey::grabCtrlAltS(":9973"), nullptr); }

TEST(GlobalHotKeyTest, CtrlAltSReachesUsWhicheverWindowHasTheFocusAndWhateverTheLockKeys) {
    TestXSession session;
    ASSERT_TRUE(session.start(true));
    session.spawn({"xterm", "-T", "focused elsewhere"});
    X11WindowService service(session.display());
    ASSERT_TRUE(TestXSession::awaitWindow(service, [](auto& w) { return w.title == "focused elsewhere"; }));

    std::unique_ptr<GlobalHotKey> hotKey = GlobalHotKey::grabCtrlAltS(session.display());
    ASSERT_NE(hotKey, nullptr);
    QSignalSpy pressed(hotKey.get(), &GlobalHotKey::pressed);

    press(session, "ctrl+alt+s");
    // The count rises only while qWaitFor runs the event loop; it returns as soon as the signal
    // arrives, or gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 5000));
    press(session, "ctrl+s");
    press(session, "alt+s");
    press(session, "s");
    // An absent signal cannot be waited for, so the loop runs a fixed 300 ms in which a wrong
    // match would raise the count to 2.
    QTest::qWait(300);
    EXPECT_EQ(pressed.count(), 1) << "only the whole combination counts";

    // NumLock on: the combination still arrives.
    press(session, "Num_Lock");
    // X matches a grab's modifiers exactly, and NumLock counts as one, so a grab of Ctrl+Alt alone
    // would miss this press.
    press(session, "ctrl+alt+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 2; }, 5000));
    press(session, "Num_Lock");

    // Released with the object: another program may take it now.
    hotKey.reset();
    EXPECT_NE(GlobalHotKey::grabCtrlAltS(session.display()), nullptr);
}

TEST(GlobalHotKeyTest, ACombinationHeldElsewhereGivesNoHotKeyAndLeavesTheHolderAlone) {
    TestXSession session;
    ASSERT_TRUE(session.start(true));
    std::unique_ptr<GlobalHotKey> holder = GlobalHotKey::grabCtrlAltS(session.display());
    ASSERT_NE(holder, nullptr);
    QSignalSpy pressed(holder.get(), &GlobalHotKey::pressed);

    EXPECT_EQ(GlobalHotKey::grabCtrlAltS(session.display()), nullptr);

    // The refused second grab must not have cost the holder its own.
    press(session, "ctrl+alt+s");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 5000));
}

}  // namespace
}  // namespace tolvane::app::platform
