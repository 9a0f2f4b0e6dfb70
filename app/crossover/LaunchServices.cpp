/*
 * Assembles the real services a launch works with: sleeping, starting programs, processes,
 * windows, threads and paths. Some entries are plain pointers to objects that live as long as the
 * process, others are functions called later by the launch.
 */
#include "app/crossover/LaunchServices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/crossover/GameWindows.h"
#include "app/crossover/SteamStart.h"
#include "app/paths/Paths.h"
#include "app/platform/windows/SystemWindowService.h"
#include "app/threads/Quitting.h"

namespace tolvane::app::CrossOverEngine {

namespace {

// The application's quit cuts a sleep short: the launch then gives up at once.
class RealSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        // The condition is never true and nobody notifies, so only the quit token or the elapsed
        // time ends the wait; a spurious wake-up goes back to sleep.
        never.wait_for(lock, quitToken(), duration, [] { return false; });
    }
};

class ChildStarter final : public ProgramStarter {
public:
    platform::SpawnResult start(const platform::SpawnRequest& request) override {
        return platform::ChildProcesses::shared().spawn(request);
    }
};

void onGuiThread(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        work();  // no GUI thread to go to (a tool without an application object)
        return;
    }
    // Queued even when called on the GUI thread, so the work has not run yet when this returns.
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

}  // namespace

LaunchServices LaunchServices::system() {
    // Static because the returned services hold bare pointers to both objects and may outlive this
    // call.
    static RealSleeper sleeper;
    static ChildStarter starter;
    LaunchServices services;
    services.sleeper = &sleeper;
    services.processes = &systemProcesses();
    services.starter = &starter;
    services.windows = std::make_shared<DesktopWineWindows>(platform::systemWindowService());
    services.generation = &launchGeneration();
    services.runInBackground = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    services.runOnMainThread = onGuiThread;
    services.preStartSync = CrossOverEngine::preStartSync;
    services.hostedWine = CrossOverEngine::hostedWine;
    services.environment = CrossOverEngine::launchEnvironment;
    services.launchLog = Paths::lastLaunchLog;
    // The function itself is stored, not its result, so the bottle is looked up when the launch
    // asks.
    services.bottle = BottleIdentity::chosen;
    return services;
}

}  // namespace tolvane::app::CrossOverEngine
