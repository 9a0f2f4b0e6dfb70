#include <gtest/gtest.h>

#include <csignal>

#include <QUrl>

#include <filesystem>

#include "tests/app/shell/StudioProcess.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

using namespace std::chrono_literals;

QByteArray openedLine(const std::filesystem::path& file) {
    return "opened with the application: " + QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toUtf8();
}

TEST(SecondInstance, RunningInstanceReceivesEveryFileOnceInOrder) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    const auto first = home.path() / "Games/first.nes";
    const auto second = home.path() / "Games/second game.gb";
    const auto third = home.path() / "Games/third.iso";

    StudioProcess running(home.path(), runtime.path(), "offscreen");
    running.start(StudioProcess::programPath(), {QString::fromStdString(first.string()),
                                                 QString::fromStdString(second.string())});
    ASSERT_TRUE(running.waitForError(openedLine(second), 30s)) << running.errorOutput().toStdString();

    StudioProcess later(home.path(), runtime.path(), "offscreen");
    later.start(StudioProcess::programPath(), {QString::fromStdString(third.string())});
    ASSERT_TRUE(later.process().waitForFinished(30000));
    EXPECT_EQ(later.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.process().exitCode(), 0) << later.errorOutput().toStdString();
    EXPECT_FALSE(later.errorOutput().contains("first frame")) << "the later start shows no window";

    ASSERT_TRUE(running.waitForError(openedLine(third), 30s)) << running.errorOutput().toStdString();
    const QByteArray log = running.errorOutput();
    const qsizetype atFirst = log.indexOf(openedLine(first));
    const qsizetype atSecond = log.indexOf(openedLine(second));
    const qsizetype atThird = log.indexOf(openedLine(third));
    ASSERT_GE(atFirst, 0);
    EXPECT_LT(atFirst, atSecond);
    EXPECT_LT(atSecond, atThird);
    for (const auto& file : {first, second, third}) EXPECT_EQ(log.count(openedLine(file)), 1) << file;
}

TEST(FirstFrame, EmptyHomeReachesTheFirstFrameUnderXvfb) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    StudioProcess studio(home.path(), runtime.path(), "xcb");
    // The shell reports the program's own pid, so the test ends exactly the process it started.
    studio.start(QStringLiteral("xvfb-run"),
                 {"-a", "sh", "-c", "\"$0\" & echo \"studio pid $!\" >&2; wait", StudioProcess::programPath()});
    ASSERT_TRUE(studio.waitForError("first frame shown", 60s)) << studio.errorOutput().toStdString();
    const QByteArray log = studio.errorOutput();
    const qsizetype at = log.indexOf("studio pid ");
    ASSERT_GE(at, 0);
    const qint64 pid = log.mid(at + 11, log.indexOf('\n', at) - at - 11).toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    EXPECT_TRUE(studio.process().waitForFinished(30000));
    EXPECT_FALSE(studio.errorOutput().contains(".qml:")) << "QML warnings on start-up: " << log.toStdString();
}

}  // namespace
}  // namespace tolvane::testing
