// The countdown's auto-minimise on a real X server with a real window manager: our ordinary window becomes
// iconic (WM_STATE as xprop reads it), while a tool window and a full-screen window stay as they are; when the
// game has ended, bringing the application forward maps it again, and it can be taken full screen. The windows must
// belong to a program on that server, so the test runs a second copy of this program there.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cinema/StudioWindow.h"
#include "app/launch/LaunchCountdownController.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::launch {
namespace {

constexpr char kReportVariable[] = "TOLVANE_TEST_MINIMISE_REPORT";

// "Normal", "Iconic" or "Withdrawn" as xprop reads the window's WM_STATE; empty while it has none.
QString wmState(const QWindow& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_STATE")});
    if (!xprop.waitForFinished(5000)) return {};
    const QString text = QString::fromUtf8(xprop.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("window state: "));
    if (at < 0) return {};
    return text.mid(at + 14).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Whether the window manager lists the window as full screen in its _NET_WM_STATE, waiting up to 10 s for it.
bool awaitFullScreen(const QWindow& window) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
        if (xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("_NET_WM_STATE_FULLSCREEN")) {
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

// Waits, with the event loop running, until the window's state is `wanted` or 10 s have passed; the last state.
QString awaitState(const QWindow& window, const QString& wanted) {
    QElapsedTimer clock;
    clock.start();
    QString state = wmState(window);
    while (state != wanted && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        state = wmState(window);
    }
    return state;
}

// The second copy's part, run only by the test below on its X display (kept out of the suite run): shows the three
// windows, minimises through the countdown's own source and writes what the window manager made of each.
TEST(AutoMinimiseWindowsOnTheDisplay, ShowsMinimisesAndReports) {
    const char* report = std::getenv(kReportVariable);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWindow main;
    main.setTitle(QStringLiteral("Tolvane Studio"));
    main.resize(480, 320);
    main.show();
    QWindow tool;
    tool.setFlags(Qt::Tool);
    tool.setTitle(QStringLiteral("Tolvane Tool"));
    tool.resize(200, 120);
    tool.show();
    QWindow fullScreen;
    fullScreen.setTitle(QStringLiteral("Tolvane Cinema"));
    fullScreen.showFullScreen();
    ASSERT_EQ(awaitState(main, QStringLiteral("Normal")), QStringLiteral("Normal"));
    ASSERT_EQ(awaitState(tool, QStringLiteral("Normal")), QStringLiteral("Normal"));
    ASSERT_EQ(awaitState(fullScreen, QStringLiteral("Normal")), QStringLiteral("Normal"));

    LaunchCountdownController countdown(LaunchCountdownController::Sources::system());
    countdown.minimizeTolvaneNow();

    const QString mainState = awaitState(main, QStringLiteral("Iconic"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    const QString toolState = wmState(tool);
    const QString fullScreenState = wmState(fullScreen);
    // The game is over: the full-screen window goes, and the main window is the one brought forward again.
    fullScreen.close();
    cinema::ApplicationStudioWindow studio;
    studio.bringForward();
    const QString broughtForward = awaitState(main, QStringLiteral("Normal"));
    // A console game opened from the library takes the main window full screen.
    studio.setFullScreen(true);
    std::ofstream(report) << "main " << mainState.toStdString() << "\ntool " << toolState.toStdString()
                          << "\nfullScreen " << fullScreenState.toStdString() << "\nbrought forward "
                          << broughtForward.toStdString() << "\nmain full screen "
                          << (awaitFullScreen(main) ? "yes" : "no") << "\n";
}

TEST(AutoMinimiseOnX11, OurOrdinaryWindowBecomesIconicUnderOpenbox) {
    tolvane::testing::TestXSession session;
    ASSERT_TRUE(session.start(true)) << "Xvfb with openbox did not come up";
    const tolvane::testing::TempDir folder;
    const auto states = session.runOwnTest("AutoMinimiseWindowsOnTheDisplay.*", kReportVariable, folder.path());
    ASSERT_TRUE(states) << "the windows' program failed";
    EXPECT_EQ(*states, "main Iconic\ntool Normal\nfullScreen Normal\nbrought forward Normal\nmain full screen yes\n");
}

}  // namespace
}  // namespace tolvane::app::launch
