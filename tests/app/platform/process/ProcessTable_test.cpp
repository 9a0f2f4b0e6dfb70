#include "app/platform/process/ProcessTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/platform/process/ChildProcesses.h"
#include "core/text/DecimalNumber.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A sleeping child whose process name is `name`: the kernel names a process after the file it was started from, so
// the child runs sleep through a link of that name. Ended and reaped when the fixture goes.
class NamedChild {
public:
    NamedChild(const testing::TempDir& dir, const std::string& name) {
        const fs::path link = dir.path() / name;
        fs::create_symlink("/bin/sleep", link);
        pid_ = ChildProcesses::shared().spawn({link.string(), {"30"}, {}}).pid;
    }
    ~NamedChild() { end(); }
    NamedChild(const NamedChild&) = delete;
    NamedChild& operator=(const NamedChild&) = delete;

    bool started() const { return pid_ > 0; }
    void end() {
        if (pid_ <= 0) return;
        sendTermination(pid_);
        ChildProcesses::shared().waitForExit(pid_, 5s);
        pid_ = 0;
    }

private:
    std::int32_t pid_ = 0;
};

// Names no other process on the machine has: this test process's id makes them its own.
std::string unique(const std::string& stem) {
    return stem + text::formatInteger(static_cast<std::int32_t>(::getpid()));
}

TEST(ProcessTable, AProcessIsFoundByItsExactNameInAnyLetterCase) {
    testing::TempDir dir;
    const std::string name = unique("TvProbe");
    const std::string trayName = unique("tvtr") + "-tr";
    NamedChild child(dir, name);
    NamedChild tray(dir, trayName);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(tray.started());

    struct Case {
        std::string asked;
        bool found;
    };
    const std::vector<Case> cases{
        {name, true},
        {unique("tvprobe"), true},
        {unique("TVPROBE"), true},
        {unique("tvtr"), false},     // the beginning of a running name is another program
        {name + "x", false},         // so is a longer one
        {unique("TvProb."), false},  // matched literally, not as a pattern
        {unique("TvProbe.*"), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(processNamedRunning(c.asked), c.found) << c.asked;

    child.end();
    EXPECT_FALSE(processNamedRunning(name));
    EXPECT_TRUE(processNamedRunning(unique("TVTR") + "-tr"));
}

TEST(ProcessTable, TheKernelKeepsFifteenCharactersOfAName) {
    testing::TempDir dir;
    const std::string name = unique("TvLongProbeName");
    ASSERT_GT(name.size(), 15U);
    NamedChild child(dir, name);
    ASSERT_TRUE(child.started());
    EXPECT_TRUE(processNamedRunning(name.substr(0, 15)));
    EXPECT_FALSE(processNamedRunning(name));
}

}  // namespace
}  // namespace tolvane::app::platform
