/*
 * Runs the real program offscreen in a throwaway home and checks how it ends when a stop signal
 * arrives. A small wrapper class prepares the directories and environment, starts the program
 * directly or through a shell, and later signals it and waits. Each test first waits for a line in
 * the program's error output that shows how far it has come, then sends the signal, then reads the
 * exit status, the log or the files left in the home.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QProcessEnvironment>

#include <filesystem>
#include <string>
#include <vector>

#include "app/performance/BenchmarkHistoryFile.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Variables = std::vector<std::pair<QString, QString>>;

// An upper bound only: waitForFinished returns as soon as the process ends.
constexpr int kEndLimit = 120000;  // milliseconds

// The application in an empty home of its own, with extra environment variables.
class StudioStart {
public:
    explicit StudioStart(const Variables& variables = {}, const QStringList& shellWrapper = {})
        : studio_(home_.path(), runtime_.path(), "offscreen") {
        fs::permissions(runtime_.path(), fs::perms::owner_all);
        // processEnvironment() hands out a copy, so the changed set has to be put back, and before
        // start(), because a running process no longer picks it up. A variable that already exists
        // is replaced.
        QProcessEnvironment environment = studio_.process().processEnvironment();
        for (const auto& [name, value] : variables) environment.insert(name, value);
        studio_.process().setProcessEnvironment(environment);
        if (shellWrapper.isEmpty()) {
            studio_.start(StudioProcess::programPath(), {});
        } else {
            // With sh -c, the first argument after the script becomes $0, so appending the program
            // path lets a script run it as "$0".
            studio_.start(QStringLiteral("/bin/sh"), shellWrapper + QStringList{StudioProcess::programPath()});
        }
    }

    StudioProcess& studio() { return studio_; }
    const fs::path& home() const { return home_.path(); }

    // Signals the process (by its own id) and waits for it to end.
    void signalAndWait(int signalNumber) {
        // The process must still be running, since its id is read here. A failed assertion returns
        // from this helper only; the calling test goes on to its own checks.
        ASSERT_EQ(::kill(static_cast<pid_t>(studio_.process().processId()), signalNumber), 0);
        ASSERT_TRUE(studio_.process().waitForFinished(kEndLimit));
    }

private:
    // Both directories are declared before studio_ because its constructor takes their paths;
    // members are also destroyed in reverse, so the process object goes before its directories.
    TempDir home_;
    TempDir runtime_;
    StudioProcess studio_;
};

TEST(QuitSignals, EachStopSignalEndsTheEventLoopWithStatusZero) {
    // Each signal ends its process, so every round needs a fresh start and home.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        StudioStart start;
        ASSERT_TRUE(start.studio().waitForError("first frame shown", kStudioStartLimit))
            << start.studio().errorOutput().toStdString();
        start.signalAndWait(signalNumber);
        // A process that dies of the signal's default action reports CrashExit, so NormalExit
        // shows that the program handled it.
        EXPECT_EQ(start.studio().process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start.studio().process().exitCode(), 0);
        EXPECT_TRUE(
            start.studio().errorOutput().contains("quitting on signal " + QByteArray::number(signalNumber) + "\n"));
    }
}

TEST(QuitSignals, HangupIgnoredByTheStarterStaysIgnored) {
    // As nohup does: the shell ignores the hangup and the program inherits that through exec.
    StudioStart start({}, {"-c", "trap '' HUP; exec \"$0\""});
    ASSERT_TRUE(start.studio().waitForError("first frame shown", kStudioStartLimit))
        << start.studio().errorOutput().toStdString();
    // The exec in the script keeps the process id, so this reaches the program and not a shell in
    // front of it.
    ASSERT_EQ(::kill(static_cast<pid_t>(start.studio().process().processId()), SIGHUP), 0);
    EXPECT_FALSE(start.studio().process().waitForFinished(1500)) << "a hangup ends nothing";
    start.signalAndWait(SIGTERM);
    EXPECT_EQ(start.studio().process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.studio().process().exitCode(), 0);
    // The newline makes the number match whole: the later SIGTERM logs "signal 15", which would
    // otherwise contain the "signal 1" of SIGHUP.
    EXPECT_FALSE(start.studio().errorOutput().contains("quitting on signal " + QByteArray::number(SIGHUP) + "\n"))
        << start.studio().errorOutput().toStdString();
}

TEST(QuitSignals, PendingStoreWriteIsOnDiskWhenTheProcessEnds) {
    // The automatic launch runs the benchmark first; the store then queues the history file. The signal follows
    // the moment the write is queued, so the write is still under way or just done when the quit begins.
    StudioStart start(Variables{{"TOLVANE_AUTOLAUNCH", "1"}});
    ASSERT_TRUE(start.studio().waitForError("benchmark recorded", 120s)) << start.studio().errorOutput().toStdString();
    start.signalAndWait(SIGTERM);
    EXPECT_EQ(start.studio().process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.studio().process().exitCode(), 0) << start.studio().errorOutput().toStdString();

    const fs::path folder = start.home() / ".local/share/Tolvane";
    const std::vector<model::BenchmarkReport> history =
        app::statefiles::loadBenchmarkHistory(folder / app::statefiles::kBenchmarkHistoryFile);
    // The home began empty and one benchmark was recorded, so exactly one report is expected.
    EXPECT_EQ(history.size(), 1U) << "the whole file, readable";
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
        EXPECT_EQ(entry.path().filename().string().find("-tmp-"), std::string::npos) << "no half write left";
    }
}

TEST(ScreenshotMode, AnEmptyValueStartsNormally) {
    StudioStart start(Variables{{"TOLVANE_RENDER_SHOTS", ""}});
    ASSERT_TRUE(start.studio().waitForError("first frame shown", kStudioStartLimit))
        << start.studio().errorOutput().toStdString();
    start.signalAndWait(SIGTERM);
    EXPECT_EQ(start.studio().process().exitCode(), 0);
}

}  // namespace
}  // namespace tolvane::testing
