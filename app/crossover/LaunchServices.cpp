#include "app/crossover/LaunchServices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

#include "app/crossover/SteamStart.h"
#include "app/paths/Paths.h"

namespace tolvane::app::CrossOverEngine {

namespace {

class RealSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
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
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

}  // namespace

LaunchServices LaunchServices::system() {
    static RealSleeper sleeper;
    static ChildStarter starter;
    LaunchServices services;
    services.sleeper = &sleeper;
    services.processes = &systemProcesses();
    services.starter = &starter;
    // No window service is wired in yet: launches go without dialog detection and window activation.
    services.windows.reset();
    services.generation = &launchGeneration();
    services.runInBackground = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    services.runOnMainThread = onGuiThread;
    services.preStartSync = CrossOverEngine::preStartSync;
    services.hostedWine = CrossOverEngine::hostedWine;
    services.environment = CrossOverEngine::launchEnvironment;
    services.launchLog = Paths::lastLaunchLog;
    services.bottle = BottleIdentity::chosen;
    return services;
}

}  // namespace tolvane::app::CrossOverEngine
