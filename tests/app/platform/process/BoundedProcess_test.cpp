/*
 * Runs real shell scripts through runBoundedProcess and checks the exit code, the captured bytes,
 * the time-out flag and the stop reason that come back. shell() builds the request with both
 * streams captured unless told otherwise, and some tests then hang a progress or guard callback on
 * it before the run. Where processes have to be gone afterwards, the script writes its process ids
 * to files, and those ids are looked up in /proc, so the checks need Linux. Elapsed times are
 * compared only with generous upper limits.
 */
#include "app/platform/process/BoundedProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

BoundedRun shell(const std::string& script, double timeout, bool out = true, bool err = true) {
    BoundedRun run;
    run.executable = "/bin/sh";
    run.arguments = {"-c", script};
    run.timeoutSeconds = timeout;
    run.captureStdout = out;
    run.captureStderr = err;
    return run;
}

// Running, as opposed to gone or a zombie waiting for whoever adopted it.
bool alive(int pid) {
    // The state letter comes two characters after the parenthesis that closes the process name.
    // The name may hold spaces and parentheses itself, so the search runs from the end. For a
    // vanished process the text is empty, nothing is found and the answer is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Polls for about two seconds (200 times 10 ms), since the file may not exist yet or may still be
// empty. 0 means that no process id turned up.
int readPid(const std::filesystem::path& file) {
    for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(10ms)) {
        std::ifstream in(file);
        int pid = 0;
        if (in >> pid && pid > 0) return pid;
    }
    return 0;
}

TEST(BoundedProcess, MegabytesOfErrorOutputAreReadWhole) {
    // 5242880 is 5 MiB, more than a pipe takes at once, so the script reaches its echo only if
    // standard error is drained while it runs.
    const auto result = runBoundedProcess(shell("head -c 5242880 /dev/zero | tr '\\0' e >&2; echo done", 30));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.stderrBytes.size(), 5242880u);
    EXPECT_EQ(result.stderrBytes.find_first_not_of('e'), std::string::npos);
    EXPECT_EQ(result.stdoutBytes, "done\n");
}

TEST(BoundedProcess, AChildAndGrandchildIgnoringTerminationAreGoneWithinTheBound) {
    const testing::TempDir folder;
    const auto pids = folder.path() / "pids";
    // Both ignore SIGTERM; the grandchild also holds the output pipes open.
    const std::string script = "trap '' TERM; sh -c 'trap \"\" TERM; echo $$ > " + pids.string() +
                               ".grandchild; while :; do sleep 0.1; done' & echo $$ > " + pids.string() +
                               "; while :; do sleep 0.1; done";
    const auto started = Clock::now();
    const auto result = runBoundedProcess(shell(script, 1.0));
    const auto took = Clock::now() - started;
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_LT(took, 5s) << "time-out + 4 s";
    const int child = readPid(pids);
    const int grandchild = readPid(pids.string() + ".grandchild");
    ASSERT_GT(child, 0);
    ASSERT_GT(grandchild, 0);
    // SIGKILL is delivered at once; the reaper (or init, for the grandchild) collects them right after.
    for (int i = 0; i < 100 && (alive(child) || alive(grandchild)); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(alive(child));
    EXPECT_FALSE(alive(grandchild));
}

TEST(BoundedProcess, AMissingExecutableFailsAtOnceWithTheReason) {
    BoundedRun run;
    run.executable = "/nonexistent/tool";
    run.timeoutSeconds = 5;
    run.captureStderr = true;
    const auto result = runBoundedProcess(run);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.stderrBytes, "No such file or directory");
}

TEST(BoundedProcess, StreamsNotCapturedStayEmptyAndTheStatusCounts) {
    const auto result = runBoundedProcess(shell("echo out; echo err >&2; exit 3", 5, false, false));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.stdoutBytes.empty());
    EXPECT_TRUE(result.stderrBytes.empty());
}

TEST(BoundedProcess, TheInputIsTheNullDevice) {
    // cat returns only at end of input. With an input that stays open it would sit there until the
    // time-out, and the echo would not run.
    const auto result = runBoundedProcess(shell("cat; echo read-to-end", 5));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutBytes, "read-to-end\n");
}

TEST(BoundedProcess, ProgressKeepsABusyToolFromTimingOut) {
    std::uint64_t ticks = 0;
    BoundedRun run = shell("sleep 3.2", 1.5);
    // Each call returns a new value, so the run may last 3.2 s, more than twice its limit of 1.5
    // s.
    run.progress = [&](std::int32_t) { return ++ticks; };  // always moving
    const auto result = runBoundedProcess(run);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);

    BoundedRun idle = shell("sleep 10", 1.5);
    // The value 7 has no meaning of its own; what counts is that it stays the same, so the limit
    // of 1.5 s applies.
    idle.progress = [](std::int32_t) { return std::uint64_t{7}; };  // never moving
    const auto started = Clock::now();
    EXPECT_TRUE(runBoundedProcess(idle).timedOut);
    EXPECT_LT(Clock::now() - started, 6s);
}

TEST(BoundedProcess, TheGuardStopsTheGroupWithItsReason) {
    int asked = 0;
    BoundedRun run = shell("trap '' TERM; while :; do sleep 0.1; done", 60);
    run.guard = [&](std::int32_t group) -> std::optional<std::string> {
        EXPECT_GT(group, 0);
        // Two calls let the run go on and the third ends it, which also shows that the guard is
        // asked repeatedly.
        if (++asked < 3) return std::nullopt;
        return "too big";
    };
    const auto started = Clock::now();
    const auto result = runBoundedProcess(run);
    EXPECT_EQ(result.stopReason, "too big");
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(Clock::now() - started, 6s);
}

TEST(BoundedProcess, GroupActivityCountsTheBytesOfTheGroup) {
    GroupActivity activity;
    std::uint64_t written = 0;
    BoundedRun run = shell("head -c 3000000 /dev/zero > /dev/null; sleep 1", 10, false, false);
    run.guard = [&](std::int32_t group) -> std::optional<std::string> {
        // Keeps the largest sample, so a smaller one taken later does not hide it. The script's
        // closing sleep leaves a second in which to sample after head has written.
        written = std::max(written, activity.sample(group).bytesWritten);
        return std::nullopt;
    };
    EXPECT_EQ(runBoundedProcess(run).exitCode, 0);
    EXPECT_GE(written, 3000000u);
}

}  // namespace
}  // namespace tolvane::app::platform
