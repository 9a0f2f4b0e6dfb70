// A whole launch against a fake CrossOver tree whose Wine launcher is a script: it records its arguments and
// environment, writes a line of output, and becomes the program Steam would run (under the Windows name that
// process listings show), so the real process table, the real children and the real stop are exercised.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/LaunchWorker.h"
#include "app/paths/Paths.h"
#include "app/platform/process/ProcessTable.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using catalogue::LaunchPhase;

// Each run leaves an .argv and an .env file named by the time in nanoseconds, so sorting the names
// gives the order of the runs. /proc/$$/environ shows the environment as bash received it, before
// bash adds variables of its own. The second argument tells the runs apart: "-silent" starts a web
// helper in the background and becomes steam.exe, anything else becomes Game.exe. exec keeps the
// process id, so the child the application started is itself the game.
std::string launcherScript(const fs::path& records) {
    return "#!/bin/bash\n"
           "record=\"" +
           records.string() +
           "/$(date +%s%N)\"\n"
           "printf '%s\\n' \"$0\" \"$@\" > \"$record.argv\"\n"
           "tr '\\0' '\\n' < /proc/$$/environ > \"$record.env\"\n"
           "echo \"wine says: $*\"\n"
           "if [ \"$2\" = -silent ]; then\n"
           "  (exec -a 'C:\\Program Files (x86)\\Steam\\bin\\cef\\steamwebhelper.exe' sleep 120) &\n"
           "  exec -a 'C:\\Program Files (x86)\\Steam\\steam.exe' sleep 120\n"
           "fi\n"
           "exec -a 'C:\\Games\\Game\\Game.exe' sleep 120\n";
}

// Reports no titles and raises nothing, so the launch has to reach its running state without a
// window title to go by, and the test does not depend on the desktop it runs on.
class NoWindows final : public CrossOverEngine::WineWindows {
public:
    std::vector<std::string> titles() override { return {}; }
    bool bringForward(const std::vector<std::string>&) override { return false; }
};

// What the launch reported, filled from the worker's thread.
struct Reports {
    // Guards phases and end, which the worker's thread writes while the test's thread waits.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> phases;
    std::optional<CrossOverEngine::LaunchEnd> end;

    // The callbacks capture this object by pointer, so it has to outlive the launch that calls
    // them. Phases are kept as labels so that the sequence can be compared as plain strings; the
    // text passed to the second callback is dropped.
    CrossOverEngine::LaunchCallbacks callbacks() {
        return {[this](const LaunchPhase& phase) {
                    std::lock_guard guard(lock);
                    phases.push_back(phase.label());
                },
                [](const std::string&) {},
                [this](const CrossOverEngine::LaunchEnd& ended) {
                    std::lock_guard guard(lock);
                    end = ended;
                    changed.notify_all();
                }};
    }
    // The predicate is checked before waiting, so an end reported before this call is not missed.
    // Returns false if the timeout passes without one.
    bool waitForEnd(std::chrono::seconds timeout) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, timeout, [&] { return end.has_value(); });
    }
};

// Finds processes by the CX_BOTTLE value in their environment, which children inherit and exec
// keeps, so it also reaches the web helper that the script started itself. A failed scan gives an
// empty list.
std::vector<platform::ProcessEntry> processesWithBottle(const std::string& bottle) {
    std::vector<platform::ProcessEntry> found;
    for (const auto& process : platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
        const auto environment = platform::processEnvironment(process.pid, {"CX_BOTTLE"});
        if (environment.contains("CX_BOTTLE") && environment.at("CX_BOTTLE") == bottle) found.push_back(process);
    }
    return found;
}

bool isAlive(pid_t pid) {
    const auto table = platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{});
    return std::any_of(table.begin(), table.end(), [&](const auto& p) { return p.pid == pid; });
}

// Splits each line at its first equals sign, so "A=b=c" gives A the value "b=c". Lines without one
// are skipped, and a last line without a newline is still read.
std::map<std::string, std::string> readEnvironmentRecord(const fs::path& file) {
    std::map<std::string, std::string> environment;
    std::string text = tolvane::testing::readFile(file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const auto equals = line.find('='); equals != std::string::npos) {
            environment[line.substr(0, equals)] = line.substr(equals + 1);
        }
        start = end + 1;
    }
    return environment;
}

TEST(ScriptedCrossOver, LaunchWatchAndStopOnlyOurProcesses) {
    tolvane::testing::TempDir records;
    testing::FakeCrossOver crossOver(launcherScript(records.path()));
    testing::BottleTree bottles;
    // The process searches cover the whole machine, so the process id in the name keeps two test
    // runs at the same time from finding each other's processes.
    const std::string bottle = "Steam-" + std::to_string(::getpid());
    bottles.addSteamBottle(bottle);
    testing::BottleTree::choose(bottle);
    tolvane::testing::ScopedEnv secret("API_TOKEN", "not for wine"), forced("TOLVANE_CX_BOTTLE", std::nullopt);

    // A program of the same name outside the bottle, started behind the application's back.
    pid_t decoy = 0;
    {
        // Spawned directly rather than through ChildProcesses, and with PATH as its sole variable.
        // It shares the name Game.exe with the game but has neither the bottle's variable nor a
        // record as one of our children.
        const char* argv[] = {"/bin/bash", "-c", "exec -a 'C:\\Other\\Game.exe' sleep 120", nullptr};
        const char* envp[] = {"PATH=/usr/bin:/bin", nullptr};
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            ::posix_spawn(&decoy, "/bin/bash", &quiet, nullptr, const_cast<char**>(argv), const_cast<char**>(envp));
        ::posix_spawn_file_actions_destroy(&quiet);
        // posix_spawn returns its error number. A failure leaves the test here, before the
        // clean-up below exists, so a decoy id still at zero is not handed to kill, which would
        // signal the test's own process group.
        ASSERT_EQ(spawned, 0);
    }
    // Whatever happens below, the test's processes end with it.
    const auto cleanUp = [&bottle, decoy] {
        // Scans again at the time of clean-up, because the processes of the launch are not known
        // when this lambda is made.
        for (const auto& process : processesWithBottle(bottle)) ::kill(process.pid, SIGTERM);
        ::kill(decoy, SIGTERM);
        int status = 0;
        ::waitpid(decoy, &status, 0);
    };
    // Runs on an early return from a failed ASSERT too. It is declared after the temporary folders
    // and the fake trees, so it is destroyed before them and the processes are signalled while
    // their files still exist.
    struct AtExit {
        std::function<void()> run;
        ~AtExit() { run(); }
    } atExit{cleanUp};

    auto services = CrossOverEngine::LaunchServices::system();
    // The one service replaced; the process table, the children and the launcher's start stay
    // real.
    services.windows = std::make_shared<NoWindows>();
    Reports reports;
    CrossOverEngine::launch({4242, "Game", {"Game.exe"}, {"-dx12", "+fps 60"}}, reports.callbacks(), services);
    ASSERT_TRUE(reports.waitForEnd(40s));
    EXPECT_EQ(reports.end->outcome, CrossOverEngine::LaunchEnd::Outcome::running) << reports.end->message;
    EXPECT_EQ(reports.phases, (std::vector<std::string>{LaunchPhase{LaunchPhase::PatchingBottle{"Game"}}.label(),
                                                        LaunchPhase{LaunchPhase::BootingSteam{}}.label(),
                                                        LaunchPhase{LaunchPhase::WaitingSteamReady{}}.label(),
                                                        LaunchPhase{LaunchPhase::LaunchingGame{"Game"}}.label(),
                                                        LaunchPhase{LaunchPhase::WaitingGameWindow{"Game"}}.label(),
                                                        LaunchPhase{LaunchPhase::Running{"Game"}}.label()}));

    // Two Wine runs, each through the mirror's launcher, each with exactly the allowed environment.
    std::vector<fs::path> argvFiles;
    for (const auto& entry : fs::directory_iterator(records.path())) {
        if (entry.path().extension() == ".argv") argvFiles.push_back(entry.path());
    }
    // Directory order is unspecified. The names are times with the same number of digits, so
    // sorting them as text puts the silent Steam start first and the game's start second.
    std::sort(argvFiles.begin(), argvFiles.end());
    ASSERT_EQ(argvFiles.size(), 2u);
    const std::string launcher = CrossOverEngine::mirrorLauncher(Paths::runtimeHost()).string();
    EXPECT_EQ(tolvane::testing::readFile(argvFiles[0]),
              launcher + "\nC:\\Program Files (x86)\\Steam\\steam.exe\n-silent\n");
    // The first line is the script's own path, which shows that the mirror's copy was run. "+fps
    // 60" stays on one line because it was passed as a single argument.
    EXPECT_EQ(tolvane::testing::readFile(argvFiles[1]),
              launcher + "\nC:\\Program Files (x86)\\Steam\\steam.exe\n-applaunch\n4242\n-dx12\n+fps 60\n");
    std::map<std::string, std::string> expected{
        {"HOME", CrossOverEngine::realUserHome().string()},
        {"CX_BOTTLE", bottle},
        {"CX_ROOT", CrossOverEngine::mirrorCrossOverFolder(Paths::runtimeHost()).string()}};
    // Taken from the test's own environment, so the expectation fits whatever machine this runs
    // on. The maps are compared whole: an extra variable such as API_TOKEN fails just as a missing
    // one does.
    for (const char* name : CrossOverEngine::kPassedVariables) {
        if (const char* value = std::getenv(name)) expected[name] = value;
    }
    for (const fs::path& argv : argvFiles) {
        fs::path env = argv;
        env.replace_extension(".env");
        EXPECT_EQ(readEnvironmentRecord(env), expected);
    }

    // The launch log holds what the launcher wrote, nothing else.
    EXPECT_EQ(tolvane::testing::readFile(Paths::lastLaunchLog()),
              "wine says: C:\\Program Files (x86)\\Steam\\steam.exe -silent\n"
              "wine says: C:\\Program Files (x86)\\Steam\\steam.exe -applaunch 4242 -dx12 +fps 60\n");

    // The stop ends the game in the bottle and leaves the program of the same name outside it alone.
    std::vector<pid_t> games;
    // Steam's processes carry the same bottle, so the command line picks out the game. The decoy
    // cannot appear, as it has no CX_BOTTLE.
    for (const auto& process : processesWithBottle(bottle)) {
        if (process.commandLine.find("Game.exe") != std::string::npos) games.push_back(process.pid);
    }
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(CrossOverEngine::stopGame(CrossOverEngine::GameProcessIdentity{4242, "Game.exe"}, {}));
    // 143 is how an end by signal 15, SIGTERM, is reported; a sleep that ran out by itself would
    // give 0.
    EXPECT_EQ(platform::ChildProcesses::shared().waitForExit(games[0], 5s), 128 + 15);
    // Gives a signal wrongly sent to the decoy time to take effect, since checking at once could
    // still find it alive.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(isAlive(decoy));
}

}  // namespace
}  // namespace tolvane::app
