/*
 * Starts real children through the shared ChildProcesses object and follows them until they are
 * reaped, checking their listing, environment, streams, working folder and end. Two routes are
 * covered: spawn followed by waitForExit, and runProcessNonBlocking, whose callback runToEnd turns
 * into a value to wait for. OutputFile supplies the descriptors the children write to, and its own
 * replacement and failure behaviour is checked at the end. The files are read only after the child
 * has ended, because its output is complete only then.
 */
#include "app/platform/process/ChildProcesses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "app/platform/process/OutputFile.h"
#include "app/platform/process/ProcessTable.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using namespace std::chrono_literals;

// Absent both when the process table cannot be read and when it does not list the process.
std::optional<ProcessEntry> findProcess(std::int32_t pid) {
    const auto table = scanProcesses();
    if (!table) return std::nullopt;
    const auto found = std::find_if(table->begin(), table->end(), [&](const ProcessEntry& e) { return e.pid == pid; });
    if (found == table->end()) return std::nullopt;
    return *found;
}

// A child that shows up in listings under another name, as Wine's processes do.
SpawnResult spawnNamed(const std::string& shownName, std::map<std::string, std::string> environment) {
    // exec replaces the shell with sleep and keeps the process id, so the returned id is that of
    // the renamed program. The single quotes keep backslashes as they are, so the shown name must
    // not contain a single quote.
    return ChildProcesses::shared().spawn(
        {"/bin/bash", {"-c", "exec -a '" + shownName + "' sleep 30"}, std::move(environment), -1});
}

TEST(ChildProcesses, ChildIsListedWithItsNameOwnerAndEnvironmentThenReaped) {
    const SpawnResult child = spawnNamed("C:\\Games\\Game.exe", {{"CX_BOTTLE", "Games"}, {"PATH", "/usr/bin:/bin"}});
    ASSERT_TRUE(child.started()) << child.error;
    EXPECT_TRUE(ChildProcesses::shared().isOurs(child.pid));
    // The shell needs a moment to become the named program.
    std::optional<ProcessEntry> entry;
    // Waits up to five seconds (250 times 20 ms). Until the exec has happened the entry still
    // shows the bash command line.
    for (int i = 0; i < 250; ++i, std::this_thread::sleep_for(20ms)) {
        entry = findProcess(child.pid);
        if (entry && entry->commandLine.starts_with("C:")) break;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->commandLine, "C:\\Games\\Game.exe 30");
    EXPECT_EQ(entry->uid, currentUserID());
    // WINEPREFIX is asked for but was not given to the child, so it is missing from the answer
    // instead of appearing with an empty value.
    EXPECT_EQ(processEnvironment(child.pid, {"CX_BOTTLE", "WINEPREFIX"}),
              (std::map<std::string, std::string>{{"CX_BOTTLE", "Games"}}));

    EXPECT_TRUE(sendTermination(child.pid));
    // An end by signal is reported as a shell does it, 128 plus the signal number: 143 for
    // SIGTERM.
    EXPECT_EQ(ChildProcesses::shared().waitForExit(child.pid, 5s), 128 + 15);
    EXPECT_FALSE(ChildProcesses::shared().isOurs(child.pid));
    EXPECT_FALSE(findProcess(child.pid).has_value());  // reaped: no zombie left in the table
}

TEST(ChildProcesses, EnvironmentIsExactlyTheGivenOneAndOutputGoesToTheFile) {
    tolvane::testing::TempDir dir;
    const auto log = OutputFile::createFresh(dir.path() / "Logs/out.log");
    ASSERT_NE(log, nullptr);
    // /proc shows the environment as it was handed over at the start, so variables the shell adds
    // for itself do not appear. Its entries end in NUL, which tr turns into line breaks. No error
    // descriptor is set, and standard error then lands in the same file as the output.
    const SpawnResult child =
        ChildProcesses::shared().spawn({"/bin/sh",
                                        {"-c", "cat /proc/$$/environ | tr '\\0' '\\n'; echo to-error >&2"},
                                        {{"ONLY", "this one"}},
                                        log->descriptor()});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ChildProcesses::shared().waitForExit(child.pid, 5s), 0);
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "Logs/out.log"), "ONLY=this one\nto-error\n");
}

TEST(ChildProcesses, ErrorCanGoElsewhereAndTheChildStartsInTheGivenFolder) {
    tolvane::testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Work");
    const auto out = OutputFile::createFresh(dir.path() / "out.log");
    const auto err = OutputFile::createFresh(dir.path() / "err.log");
    ASSERT_TRUE(out && err);
    SpawnRequest request{"/bin/sh", {"-c", "pwd; echo oops >&2"}, {}, out->descriptor()};
    // Once set, this separates the error stream from the output, which otherwise share one
    // descriptor.
    request.errorDescriptor = err->descriptor();
    request.workingFolder = dir.path() / "Work";
    const SpawnResult child = ChildProcesses::shared().spawn(request);
    ASSERT_TRUE(child.started()) << child.error;
    EXPECT_EQ(ChildProcesses::shared().waitForExit(child.pid, 5s), 0);
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "out.log"), (dir.path() / "Work").string() + "\n");
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "err.log"), "oops\n");

    // An error stream sent to the null device leaves only the output.
    const auto quiet = OutputFile::createFresh(dir.path() / "quiet.log");
    SpawnRequest silenced{"/bin/sh", {"-c", "echo shown; echo hidden >&2"}, {}, quiet->descriptor()};
    silenced.errorDescriptor = -1;
    const SpawnResult second = ChildProcesses::shared().spawn(silenced);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(ChildProcesses::shared().waitForExit(second.pid, 5s), 0);
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "quiet.log"), "shown\n");
}

// Runs the request to its end and hands back how it ended; absent when it has not ended within the limit.
std::optional<ProcessEnd> runToEnd(const SpawnRequest& request) {
    // The callback shares ownership of the promise. If the wait gives up after 20 s, a late end
    // still finds a live promise to set, where a local one would be gone. The shared pointer also
    // keeps the lambda copyable, which a captured promise would not.
    auto end = std::make_shared<std::promise<ProcessEnd>>();
    std::future<ProcessEnd> ended = end->get_future();
    ChildProcesses::shared().runProcessNonBlocking(request, [end](const ProcessEnd& e) { end->set_value(e); });
    if (ended.wait_for(20s) != std::future_status::ready) return std::nullopt;
    return ended.get();
}

TEST(ChildProcesses, ErrorTailKeepsTheLastBytesOfALargeErrorOutput) {
    // 22,000 bytes of numbered lines, far more than a pipe holds, then the status.
    SpawnRequest request{
        "/bin/bash", {"-c", "for i in $(seq 10000 11999); do echo \"line $i\" >&2; done; exit 3"}, {}, -1};
    request.errorTailBytes = 16384;
    std::string written;
    for (int i = 10000; i < 12000; ++i) written += "line " + std::to_string(i) + "\n";
    const std::optional<ProcessEnd> end = runToEnd(request);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->started());
    EXPECT_EQ(end->status, 3);
    EXPECT_EQ(end->errorTail, written.substr(written.size() - 16384));
}

TEST(ChildProcesses, ErrorTailEndsWithTheChildNotWithADescendantHoldingThePipe) {
    // The child leaves a sleeper behind that keeps standard error open for two minutes.
    SpawnRequest request{"/bin/bash", {"-c", "echo before >&2; (sleep 120 &); echo after >&2; exit 0"}, {}, -1};
    // The output is only 13 bytes, well below this limit, so the tail must hold all of it.
    // runToEnd waits 20 s, far less than the sleeper lives, so waiting for the pipe to close would
    // fail the test.
    request.errorTailBytes = 1024;
    const std::optional<ProcessEnd> end = runToEnd(request);
    ASSERT_TRUE(end) << "the end waited for the pipe instead of the child";
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(end->errorTail, "before\nafter\n");

    // Without a tail the error output goes where it is sent, and the end carries none.
    const std::optional<ProcessEnd> plain = runToEnd({"/bin/sh", {"-c", "echo hidden >&2; exit 4"}, {}, -1});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 4);
    EXPECT_EQ(plain->errorTail, "");
}

TEST(ChildProcesses, ProgramsAreLookedUpOnOurPathAndFailuresCarryTheSystemsReason) {
    // The child's environment is empty here, so the search path cannot come from the request.
    const SpawnResult onPath = ChildProcesses::shared().spawn({"true", {}, {}, -1});
    ASSERT_TRUE(onPath.started());
    EXPECT_EQ(ChildProcesses::shared().waitForExit(onPath.pid, 5s), 0);

    const SpawnResult missing = ChildProcesses::shared().spawn({"/nonexistent/wine", {}, {}, -1});
    // A program that cannot be executed fails in spawn itself and is not reported as a child with
    // an exit status. Waiting for the process id of such a result gives no status either.
    EXPECT_FALSE(missing.started());
    EXPECT_EQ(missing.error, "No such file or directory");
    EXPECT_FALSE(ChildProcesses::shared().waitForExit(missing.pid, 10ms).has_value());
}

TEST(OutputFile, ReplacesTheFormerFileSoOldWritersMissTheNewOne) {
    tolvane::testing::TempDir dir;
    const auto path = dir.path() / "last.log";
    const auto first = OutputFile::createFresh(path);
    ASSERT_NE(first, nullptr);
    // The first descriptor stays open and writable after the path has been given to a new file.
    // Reading the path must then return just what the second descriptor wrote.
    const auto second = OutputFile::createFresh(path);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(::write(first->descriptor(), "old run\n", 8), 8);
    ASSERT_EQ(::write(second->descriptor(), "new run\n", 8), 8);
    EXPECT_EQ(tolvane::testing::readFile(path), "new run\n");
}

TEST(OutputFile, UncreatableFolderGivesNothing) {
    tolvane::testing::TempDir dir;
    // A plain file where a parent folder is needed makes creating the folder fail whatever rights
    // the user has, so this also holds for root.
    dir.write("blocker", "a file where a folder should be");
    EXPECT_EQ(OutputFile::createFresh(dir.path() / "blocker/Logs/last.log"), nullptr);
}

}  // namespace
}  // namespace tolvane::app::platform
