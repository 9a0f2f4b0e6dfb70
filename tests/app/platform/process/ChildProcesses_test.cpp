#include "app/platform/process/ChildProcesses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/platform/process/OutputFile.h"
#include "app/platform/process/ProcessTable.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

using namespace std::chrono_literals;

std::optional<ProcessEntry> findProcess(std::int32_t pid) {
    const auto table = scanProcesses();
    if (!table) return std::nullopt;
    const auto found = std::find_if(table->begin(), table->end(), [&](const ProcessEntry& e) { return e.pid == pid; });
    if (found == table->end()) return std::nullopt;
    return *found;
}

// A child that shows up in listings under another name, as Wine's processes do.
SpawnResult spawnNamed(const std::string& shownName, std::map<std::string, std::string> environment) {
    return ChildProcesses::shared().spawn(
        {"/bin/bash", {"-c", "exec -a '" + shownName + "' sleep 30"}, std::move(environment), -1});
}

TEST(ChildProcesses, ChildIsListedWithItsNameOwnerAndEnvironmentThenReaped) {
    const SpawnResult child = spawnNamed("C:\\Games\\Game.exe", {{"CX_BOTTLE", "Games"}, {"PATH", "/usr/bin:/bin"}});
    ASSERT_TRUE(child.started()) << child.error;
    EXPECT_TRUE(ChildProcesses::shared().isOurs(child.pid));
    // The shell needs a moment to become the named program.
    std::optional<ProcessEntry> entry;
    for (int i = 0; i < 250; ++i, std::this_thread::sleep_for(20ms)) {
        entry = findProcess(child.pid);
        if (entry && entry->commandLine.starts_with("C:")) break;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->commandLine, "C:\\Games\\Game.exe 30");
    EXPECT_EQ(entry->uid, currentUserId());
    EXPECT_EQ(processEnvironment(child.pid, {"CX_BOTTLE", "WINEPREFIX"}),
              (std::map<std::string, std::string>{{"CX_BOTTLE", "Games"}}));

    EXPECT_TRUE(sendTermination(child.pid));
    EXPECT_EQ(ChildProcesses::shared().waitForExit(child.pid, 5s), 128 + 15);
    EXPECT_FALSE(ChildProcesses::shared().isOurs(child.pid));
    EXPECT_FALSE(findProcess(child.pid).has_value());  // reaped: no zombie left in the table
}

TEST(ChildProcesses, EnvironmentIsExactlyTheGivenOneAndOutputGoesToTheFile) {
    tolvane::testing::TempDir dir;
    const auto log = OutputFile::createFresh(dir.path() / "Logs/out.log");
    ASSERT_NE(log, nullptr);
    const SpawnResult child = ChildProcesses::shared().spawn(
        {"/bin/sh", {"-c", "cat /proc/$$/environ | tr '\\0' '\\n'; echo to-error >&2"}, {{"ONLY", "this one"}},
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

TEST(ChildProcesses, ProgramsAreLookedUpOnOurPathAndFailuresCarryTheSystemsReason) {
    const SpawnResult onPath = ChildProcesses::shared().spawn({"true", {}, {}, -1});
    ASSERT_TRUE(onPath.started());
    EXPECT_EQ(ChildProcesses::shared().waitForExit(onPath.pid, 5s), 0);

    const SpawnResult missing = ChildProcesses::shared().spawn({"/nonexistent/wine", {}, {}, -1});
    EXPECT_FALSE(missing.started());
    EXPECT_EQ(missing.error, "No such file or directory");
    EXPECT_FALSE(ChildProcesses::shared().waitForExit(missing.pid, 10ms).has_value());
}

TEST(OutputFile, ReplacesTheFormerFileSoOldWritersMissTheNewOne) {
    tolvane::testing::TempDir dir;
    const auto path = dir.path() / "last.log";
    const auto first = OutputFile::createFresh(path);
    ASSERT_NE(first, nullptr);
    const auto second = OutputFile::createFresh(path);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(::write(first->descriptor(), "old run\n", 8), 8);
    ASSERT_EQ(::write(second->descriptor(), "new run\n", 8), 8);
    EXPECT_EQ(tolvane::testing::readFile(path), "new run\n");
}

TEST(OutputFile, UncreatableFolderGivesNothing) {
    tolvane::testing::TempDir dir;
    dir.write("blocker", "a file where a folder should be");
    EXPECT_EQ(OutputFile::createFresh(dir.path() / "blocker/Logs/last.log"), nullptr);
}

}  // namespace
}  // namespace tolvane::app::platform
