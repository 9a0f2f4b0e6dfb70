#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/crossover/GameProcesses.h"
#include "app/crossover/LaunchGeneration.h"
#include "app/crossover/ProcessControl.h"
#include "app/crossover/RuntimeHost.h"
#include "app/platform/process/ChildProcesses.h"

// What a launch needs of the world, each behind an interface so a virtual clock and scripted processes and
// windows can drive the launch worker in tests.
namespace tolvane::app::CrossOverEngine {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program without waiting for it; the child is reaped when it ends.
    virtual platform::SpawnResult start(const platform::SpawnRequest& request) = 0;
};

// The windows of Wine-side processes on screen, and bringing the best one for a list of tokens forward.
class WineWindows {
public:
    virtual ~WineWindows() = default;
    // Titles of the on-screen windows of Wine-side processes, front to back.
    virtual std::vector<std::string> titles() = 0;
    virtual bool bringForward(const std::vector<std::string>& tokens) = 0;
};

struct LaunchServices {
    Sleeper* sleeper = nullptr;
    ProcessControl* processes = nullptr;
    ProgramStarter* starter = nullptr;
    // None: no dialog detection and no window activation. Shared, because window tasks queued for the GUI
    // thread may run after the launch that queued them has ended.
    std::shared_ptr<WineWindows> windows;
    LaunchGeneration* generation = nullptr;
    // Runs the launch worker; the system's runs it on a thread of its own.
    std::function<void(std::function<void()>)> runInBackground;
    // Window activation happens on the GUI thread, not awaited by the worker.
    std::function<void(std::function<void()>)> runOnMainThread;
    // Aligns Steam's offline mode and the bottle's HUD switches before Steam starts; never fails.
    std::function<void()> preStartSync;
    std::function<std::filesystem::path()> hostedWine;
    std::function<Environment()> environment;
    std::function<std::filesystem::path()> launchLog;
    // The bottle whose processes the launch waits for and watches.
    std::function<BottleIdentity()> bottle;

    // The real clock, process table, children, windows and the CrossOver bottle.
    static LaunchServices system();
};

}  // namespace tolvane::app::CrossOverEngine
