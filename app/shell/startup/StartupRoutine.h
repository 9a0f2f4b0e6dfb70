#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/shell/startup/AutomationSettings.h"
#include "app/shell/startup/StartupPlan.h"
#include "app/shell/startup/StartupServices.h"

namespace tolvane::app::startup {

// The main window's start-up sequence, run once when its content is first shown: the screenshot mode stands
// aside, the live launch verification launches, watches and stops one game and ends the process with its
// status, and the normal start bootstraps the store and then launches automatically or decides the tour.
// It runs on the GUI thread; its waits are timers, so the window stays live.
class StartupRoutine : public QObject {
    Q_OBJECT

public:
    StartupRoutine(StartupServices services, StartupTiming timing = {}, QObject* parent = nullptr);

    void run(const AutomationSettings& settings, bool tutorialCompleted);

signals:
    // The normal road's work is done (the live verification ends the process instead).
    void finished();

private:
    void after(std::chrono::milliseconds delay, std::function<void()> step);
    void startNormal(const StartupPlan& plan);
    void startAutoLaunch();
    void pollBenchmark(int polls);
    void startVerification(std::uint32_t appID);
    void reportBottleAndLaunch(std::uint32_t appID);
    void watch(const SteamGame& game, int tick);
    void end(int status);

    StartupServices services_;
    StartupTiming timing_;
};

}  // namespace tolvane::app::startup
