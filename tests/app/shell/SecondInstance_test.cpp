/*
 * Starts the real program as separate processes and checks start-up behaviour that shows only from
 * outside: handing files to an instance already running, taking over after a killed one, work done
 * in the background, libraries loaded and the first frame on a virtual display. Instances meet
 * because they are given the same home and runtime directories, while each test has its own pair.
 * The tests follow progress through the program's error output and wait for a line there before
 * they take the next step.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QFile>
#include <QThread>
#include <QUrl>

#include <filesystem>

#include "tests/app/shell/StudioProcess.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

QByteArray openedLine(const std::filesystem::path& file) {
    return "opened with the application: " +
           QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toUtf8();
}

TEST(SecondInstance, RunningInstanceReceivesEveryFileOnceInOrder) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    // None of these files is created; the test only passes the paths and looks for them in the
    // log. One name has a space, to show that it arrives as a single argument.
    const auto first = home.path() / "Games/first.nes";
    const auto second = home.path() / "Games/second game.gb";
    const auto third = home.path() / "Games/third.iso";

    StudioProcess running(home.path(), runtime.path(), "offscreen");
    running.start(StudioProcess::programPath(),
                  {QString::fromStdString(first.string()), QString::fromStdString(second.string())});
    // The later start must come after this wait, or the order of the third file against the first
    // two would be left to chance.
    ASSERT_TRUE(running.waitForError(openedLine(second), kStudioStartLimit)) << running.errorOutput().toStdString();

    StudioProcess later(home.path(), runtime.path(), "offscreen");
    later.start(StudioProcess::programPath(), {QString::fromStdString(third.string())});
    // waitForFinished takes an int of milliseconds, so the limit is converted from its chrono
    // type.
    ASSERT_TRUE(
        later.process().waitForFinished(static_cast<int>(std::chrono::milliseconds(kStudioStartLimit).count())));
    EXPECT_EQ(later.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.process().exitCode(), 0) << later.errorOutput().toStdString();
    EXPECT_FALSE(later.errorOutput().contains("first frame")) << "the later start shows no window";

    // The end of the later process does not prove that the running one has logged the file yet, so
    // the log is copied only after this wait.
    ASSERT_TRUE(running.waitForError(openedLine(third), kStudioStartLimit)) << running.errorOutput().toStdString();
    const QByteArray log = running.errorOutput();
    const qsizetype atFirst = log.indexOf(openedLine(first));
    const qsizetype atSecond = log.indexOf(openedLine(second));
    const qsizetype atThird = log.indexOf(openedLine(third));
    // indexOf gives -1 for a missing line, and -1 would pass as smaller than the next position.
    // With the first at 0 or above, the two strict comparisons also prove that the others were
    // found.
    ASSERT_GE(atFirst, 0);
    EXPECT_LT(atFirst, atSecond);
    EXPECT_LT(atSecond, atThird);
    for (const auto& file : {first, second, third}) EXPECT_EQ(log.count(openedLine(file)), 1) << file;
}

TEST(SecondInstance, SocketLeftByAKilledInstanceIsTakenOver) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    const auto file = home.path() / "later.nes";
    {
        StudioProcess crashed(home.path(), runtime.path(), "offscreen");
        crashed.start(StudioProcess::programPath(), {});
        ASSERT_TRUE(crashed.waitForError("first frame shown", kStudioStartLimit))
            << crashed.errorOutput().toStdString();
        // SIGKILL cannot be caught, so the program gets no chance to remove its socket.
        ASSERT_EQ(::kill(static_cast<pid_t>(crashed.process().processId()), SIGKILL), 0);
        ASSERT_TRUE(crashed.process().waitForFinished(10000));
    }
    bool socketLeft = false;
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test.
        socketLeft = socketLeft || entry.path().filename().string().rfind("tolvane-studio-", 0) == 0;
    }
    ASSERT_TRUE(socketLeft) << "a killed instance leaves its socket behind";

    StudioProcess next(home.path(), runtime.path(), "offscreen");
    next.start(StudioProcess::programPath(), {QString::fromStdString(file.string())});
    ASSERT_TRUE(next.waitForError(openedLine(file), kStudioStartLimit)) << next.errorOutput().toStdString();
    // A start that hands its file to another instance ends by itself, as the first test shows;
    // still running means this one kept the file.
    EXPECT_EQ(next.process().state(), QProcess::Running) << "it became the running instance";
}

TEST(StudioStart, BuildsTheRuntimeHostMirrorInTheBackground) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    const auto wine = home.write("cxoffice/bin/wine", "#!/bin/sh\n");
    std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
    home.write(".config/Tolvane/Tolvane Studio.conf",
               "[General]\ntolvane.crossOverRoot=" + (home.path() / "cxoffice").string() + "\n");
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.waitForError("first frame shown", kStudioStartLimit)) << studio.errorOutput().toStdString();
    const auto mirror = home.path() / ".local/share/Tolvane/RuntimeHost";
    // The mirror may appear after the first frame, so it is polled for up to ten seconds. The
    // check after the loop looks once more, and asks only that the path exists.
    QDeadlineTimer deadline(10000);
    while (!std::filesystem::exists(mirror) && !deadline.hasExpired()) QThread::msleep(50);
    EXPECT_TRUE(std::filesystem::exists(mirror)) << "the mirror of CrossOver's tree";
}

// The web engine is a library of 150 MB with dozens of its own: a start that shows no web page never loads it.
TEST(StudioStart, ShowsTheFirstFrameWithoutLoadingTheWebEngine) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.waitForError("first frame shown", kStudioStartLimit)) << studio.errorOutput().toStdString();
    // Linux lists here each file mapped into the process, shared libraries included, whether
    // linked or loaded later.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(studio.process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Guards the checks below, which an empty or wrong listing would pass.
    ASSERT_TRUE(mapped.contains("libQt6Quick.so")) << "the process's own mappings were read";
    for (const char* library : {"libQt6WebEngineCore.so", "libQt6WebEngineQuick.so", "libtolvane_web_engine.so"}) {
        EXPECT_FALSE(mapped.contains(library)) << library << " is loaded before any web page shows";
    }
}

// Uses the xcb platform on a display from xvfb-run, where -a picks a free display number. The
// shell puts the program in the background to learn its id from $!, then waits, so the display
// stays up until the program ends.
TEST(FirstFrame, EmptyHomeReachesTheFirstFrameUnderXvfb) {
    const TempDir home;
    const TempDir runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    StudioProcess studio(home.path(), runtime.path(), "xcb");
    // The shell reports the program's own pid, so the test ends exactly the process it started.
    studio.start(QStringLiteral("xvfb-run"),
                 {"-a", "sh", "-c", "\"$0\" & echo \"studio pid $!\" >&2; wait", StudioProcess::programPath()});
    ASSERT_TRUE(studio.waitForError("first frame shown", kStudioStartLimit)) << studio.errorOutput().toStdString();
    const QByteArray log = studio.errorOutput();
    const qsizetype at = log.indexOf("studio pid ");
    ASSERT_GE(at, 0);
    // The label "studio pid " is 11 characters long. For "studio pid 4321" at 0 the newline is at
    // 15, so 15 - 0 - 11 = 4 characters are read. Text that is no number gives 0, which the next
    // check rejects before kill could take it for a process group.
    const qint64 pid = log.mid(at + 11, log.indexOf('\n', at) - at - 11).toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    // This waits for xvfb-run, which ends after the signalled program and the shell waiting on it.
    EXPECT_TRUE(studio.process().waitForFinished(30000));
    EXPECT_FALSE(studio.errorOutput().contains(".qml:")) << "QML warnings on start-up: " << log.toStdString();
}

}  // namespace
}  // namespace tolvane::testing
