// Immersive mode on a real X server with a real window manager: entering it puts the studio's window into full
// screen (_NET_WM_STATE as xprop reads it), and both ways out, Escape and the bar's Exit, take it out again. The
// window must belong to a program on that server, so the test runs a second copy of this program there.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cinema/GameFullScreenController.h"
#include "app/webgames/WebGamesWorkspaceModel.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::webgames {
namespace {

constexpr char kReportVariable[] = "TOLVANE_TEST_IMMERSIVE_REPORT";

// Whether the window manager has the window in full screen, as xprop reads its _NET_WM_STATE.
bool fullScreenAsTheManagerSays(const QWindow& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(5000)) return false;
    return QString::fromUtf8(xprop.readAllStandardOutput()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
}

// Waits, with the event loop running, until the manager's full screen is `wanted` or 10 s have passed.
bool awaitFullScreen(const QWindow& window, bool wanted) {
    QElapsedTimer clock;
    clock.start();
    while (fullScreenAsTheManagerSays(window) != wanted && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Settle: a state the manager reports and then takes back would show here.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    return fullScreenAsTheManagerSays(window);
}

// The second copy's part, run only on the test's X display: the studio's window, immersive mode entered from the
// toolbar and left by Escape, then entered again and left by the bar's Exit; what the manager said after each.
TEST(ImmersiveOnOpenboxWindow, TheStudiosWindow) {
    const char* report = std::getenv(kReportVariable);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWindow window;
    window.setTitle(QStringLiteral("Tolvane Studio"));
    window.resize(960, 640);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));

    cinema::GameFullScreenController fullScreen(cinema::CinemaServices::system());
    WebGameBrowserController browser;
    WebGamesWorkspaceModel model(browser, nullptr, nullptr, &fullScreen);
    model.appear();
    std::ostringstream states;
    const auto enter = [&] {
        model.enterImmersiveFullScreen();
        states << "entered " << awaitFullScreen(window, true) << "\n";
    };
    enter();
    QTest::keyClick(&window, Qt::Key_Escape);
    states << "escape " << awaitFullScreen(window, false) << " immersive " << browser.isImmersiveFullScreen() << "\n";
    enter();
    model.exitImmersiveFullScreen();
    states << "exit " << awaitFullScreen(window, false) << " immersive " << browser.isImmersiveFullScreen() << "\n";
    model.disappear();
    std::ofstream(report) << states.str();
}

TEST(ImmersiveOnOpenbox, EscapeAndExitTakeTheWindowOutOfFullScreen) {
    tolvane::testing::TestXSession session;
    ASSERT_TRUE(session.start(true)) << "Xvfb with openbox did not come up";
    const tolvane::testing::TempDir folder;
    const auto states = session.runOwnTest("ImmersiveOnOpenboxWindow.TheStudiosWindow", kReportVariable, folder.path());
    ASSERT_TRUE(states) << "the window's program failed";
    EXPECT_EQ(*states, "entered 1\nescape 0 immersive 0\nentered 1\nexit 0 immersive 0\n");
}

}  // namespace
}  // namespace tolvane::app::webgames
