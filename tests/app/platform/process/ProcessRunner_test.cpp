/*
 * Runs one table of cases through both forms of ProcessRunner, the asynchronous start and the
 * blocking run, and expects the same status from each within a time window. answersOf turns the
 * asynchronous form into a list of answers by running a local event loop. A separate test uses a
 * process that ignores SIGTERM and checks in /proc that it has been killed and reaped.
 */
#include "app/platform/process/ProcessRunner.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

// The status -1 covers a program that could not start, an end by signal and a time-out alike, so
// the time window is what tells a time-out from an immediate failure.
struct RunCase {
    const char* name;
    QString program;
    QStringList arguments;
    double timeoutSeconds;
    int expected;
    qint64 minimumMs;  // how long the answer may take at least
    qint64 maximumMs;  // and at most
};

// In the shell line case, "sh" becomes $0 and "a b;c" becomes $1. The test succeeds only if the
// space and the semicolon arrive in one untouched argument. The lower time limits sit about 100 ms
// below the nominal wait to leave room for timer tolerance.
std::vector<RunCase> runCases() {
    return {
        {"exit status", "/bin/sh", {"-c", "exit 3"}, 10, 3, 0, 5000},
        {"success", "/bin/true", {}, 10, 0, 0, 5000},
        {"arguments are not a shell line", "/bin/sh", {"-c", "test \"$1\" = 'a b;c'", "sh", "a b;c"}, 10, 0, 0, 5000},
        {"missing program answers at once", "/nonexistent/tool", {}, 30, -1, 0, 3000},
        {"ended by a signal", "/bin/sh", {"-c", "kill -KILL $$"}, 10, -1, 0, 5000},
        {"time-out", "/bin/sleep", {"30"}, 1.5, -1, 1400, 6000},
        {"time-out below one second waits one second", "/bin/sleep", {"30"}, 0, -1, 900, 6000},
    };
}

// Waits on the test's own event loop for the single answer of an asynchronous run, then a little longer to
// show that no second answer follows.
std::vector<int> answersOf(const RunCase& c, qint64& elapsedMs) {
    QObject context;
    std::vector<int> answers;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    ProcessRunner::start(c.program, c.arguments, c.timeoutSeconds, &context, [&](int status) {
        answers.push_back(status);
        elapsedMs = clock.elapsed();
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
    });
    // Ends the loop if no answer comes at all. The list is then empty and the caller's elapsed
    // time stays at -1, so the checks fail instead of hanging.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    return answers;
}

TEST(ProcessRunner, AsynchronousRunAnswersOnce) {
    for (const RunCase& c : runCases()) {
        qint64 elapsed = -1;
        const std::vector<int> answers = answersOf(c, elapsed);
        EXPECT_EQ(answers, std::vector<int>{c.expected}) << c.name;
        EXPECT_GE(elapsed, c.minimumMs) << c.name;
        EXPECT_LE(elapsed, c.maximumMs) << c.name;
    }
}

TEST(ProcessRunner, BlockingRunAnswersTheSame) {
    for (const RunCase& c : runCases()) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ProcessRunner::run(c.program, c.arguments, c.timeoutSeconds), c.expected) << c.name;
        EXPECT_GE(clock.elapsed(), c.minimumMs) << c.name;
        // The blocking form may also spend the grace period between the terminate request and the
        // kill before it returns, so its upper limit is longer.
        EXPECT_LE(clock.elapsed(), c.maximumMs + ProcessRunner::kTerminateGraceMs) << c.name;
    }
}

// Absent when the file is missing or does not hold a whole number, for example while it is still
// empty.
std::optional<int> pidIn(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    bool ok = false;
    const int pid = in.readAll().trimmed().toInt(&ok);
    return ok ? std::optional<int>(pid) : std::nullopt;
}

// A zombie still has its folder in /proc, so this is true only after the process has been reaped.
bool processGone(int pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// A tool that ignores the terminate request is killed after the grace period and reaped (no zombie entry).
TEST(ProcessRunner, AStubbornProcessIsKilledAndReaped) {
    const testing::TempDir dir;
    const auto pidFile = dir.path() / "pid";
    const QStringList arguments = {"-c", "trap '' TERM; echo $$ > \"$1\"; while :; do sleep 0.1; done", "sh",
                                   QString::fromStdString(pidFile.string())};
    EXPECT_EQ(ProcessRunner::run("/bin/sh", arguments, 1), -1);
    const auto blockingPid = pidIn(pidFile);
    ASSERT_TRUE(blockingPid);
    EXPECT_TRUE(processGone(*blockingPid));

    // Without this, the second half could read the process id left by the blocking run and pass
    // without looking at its own process.
    std::filesystem::remove(pidFile);
    const RunCase c{"stubborn", "/bin/sh", arguments, 1, -1, 900, 6000};
    qint64 elapsed = -1;
    EXPECT_EQ(answersOf(c, elapsed), std::vector<int>{-1});
    const auto asyncPid = pidIn(pidFile);
    ASSERT_TRUE(asyncPid);
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // The answer may arrive before the process is gone. Waiting in the event loop lets timers and
    // notifications of this thread go on, which a plain sleep would hold up.
    while (!processGone(*asyncPid) && clock.elapsed() < ProcessRunner::kTerminateGraceMs + 3000) {
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(processGone(*asyncPid));
}

}  // namespace
}  // namespace tolvane::app
