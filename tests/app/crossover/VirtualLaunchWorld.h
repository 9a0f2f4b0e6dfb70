/*
 * Fakes the services a launch worker asks for, so launch timing can be tested without real
 * waiting, processes or windows. A test fills in the timed processes, windows and hooks, then
 * passes services() to the worker. Sleeping advances the shared clock, and list() and titles()
 * compare their entries with it on each call. Requests accepted by start() feed back into list(),
 * because some processes count their start from them.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/crossover/LaunchWorker.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::testing {

using std::chrono::milliseconds;

// A scripted world for the launch worker: a virtual clock that moves only when the worker sleeps, a process
// table whose contents follow that clock, a program starter that records its requests and windows that come
// and go at given times. Everything runs on the test's thread.
class VirtualLaunchWorld final : public CrossOverEngine::Sleeper,
                                 public CrossOverEngine::ProcessControl,
                                 public CrossOverEngine::ProgramStarter,
                                 public CrossOverEngine::WineWindows {
public:
    // What a process's start time counts from.
    enum class After { clockStart, steamStart, launchRequest };
    // Once started, an entry stays in the table. With after = launchRequest and from = 500 ms, a
    // "-applaunch" request at 2000 ms makes it appear at 2500 ms.
    struct TimedProcess {
        std::string commandLine;
        milliseconds from{0};
        After after = After::clockStart;
        bool inBottle = true;  // started with the bottle in its environment
    };
    // Shown from `from` up to but not including `until`: a window with 100 and 300 ms is listed at
    // 100 and gone at 300.
    struct TimedWindow {
        std::string title;
        milliseconds from{0};
        milliseconds until{milliseconds::max()};
    };
    struct Started {
        milliseconds at;
        platform::SpawnRequest request;
    };

    milliseconds now{0};
    std::vector<TimedProcess> processes;
    std::vector<TimedWindow> windows;
    std::vector<std::pair<milliseconds, std::function<void()>>> hooks;  // run once when the clock passes them
    std::vector<Started> started;
    std::vector<std::pair<milliseconds, std::vector<std::string>>> broughtForward;
    std::optional<std::string> failStartsWith;  // the starter fails with this description
    int listings = 0;
    std::set<std::int32_t> bottleProcesses;
    CrossOverEngine::LaunchGeneration generation;
    std::filesystem::path wine = "/bin/sh";  // any executable file
    std::filesystem::path logFile;

    void sleepFor(milliseconds duration) override {
        // The clock takes the whole step first, so a hook due at 150 ms sees 200 when one sleep
        // goes from 0 to 200. Due hooks run in vector order, not by time.
        now += duration;
        for (auto& [at, hook] : hooks) {
            // The hook is emptied before it is called, so it cannot run again even if it sleeps
            // itself.
            if (hook && at <= now) std::exchange(hook, nullptr)();
        }
    }

    std::optional<std::vector<platform::ProcessEntry>> list() override {
        ++listings;
        std::vector<platform::ProcessEntry> table;
        std::int32_t pid = 1000;
        for (const TimedProcess& process : processes) {
            // Entries not yet started use up a number too, so the first is 1001 throughout and a
            // pid stays the same between listings while the vector keeps its order.
            ++pid;
            std::optional<milliseconds> start = process.from;
            if (process.after != After::clockStart) {
                const auto origin = startTime(process.after == After::steamStart ? "-silent" : "-applaunch");
                // Without a matching request there is no start time, and the process stays out of
                // the table.
                start = origin ? std::optional(*origin + process.from) : std::nullopt;
            }
            if (start && *start <= now) table.push_back({pid, 0, process.commandLine});
            if (process.inBottle) bottleProcesses.insert(pid);
        }
        return table;
    }
    std::map<std::string, std::string> environment(std::int32_t pid, const std::vector<std::string>&) override {
        // The set is filled by list(), so a pid has no environment here until a listing has been
        // made.
        if (!bottleProcesses.contains(pid)) return {};
        return {{"CX_BOTTLE", "Steam"}, {"HOME", "/home/player"}};
    }
    bool startedHere(std::int32_t) override { return false; }
    bool terminate(std::int32_t) override { return false; }
    std::int32_t ownProcessID() override { return 1; }
    std::uint32_t ownUserID() override { return 0; }

    platform::SpawnResult start(const platform::SpawnRequest& request) override {
        // A failed start is not recorded, so processes waiting for that request never appear.
        if (failStartsWith) return {0, *failStartsWith};
        started.push_back({now, request});
        // The size is read after the push, so the first start gets 5001. That pid is not added to
        // the table list() returns.
        return {static_cast<std::int32_t>(5000 + started.size()), {}};
    }

    std::vector<std::string> titles() override {
        std::vector<std::string> shown;
        for (const TimedWindow& window : windows) {
            if (window.from <= now && now < window.until) shown.push_back(window.title);
        }
        return shown;
    }
    bool bringForward(const std::vector<std::string>& tokens) override {
        broughtForward.emplace_back(now, tokens);
        return true;
    }

    // When a program was started with the given argument.
    std::optional<milliseconds> startTime(std::string_view argument) const {
        // The earliest request holding exactly this argument wins; later ones don't move the
        // origin.
        for (const Started& start : started) {
            for (const std::string& given : start.request.arguments) {
                if (given == argument) return start.at;
            }
        }
        return std::nullopt;
    }

    CrossOverEngine::LaunchServices services() {
        CrossOverEngine::LaunchServices services;
        services.sleeper = this;
        services.processes = this;
        services.starter = this;
        // The empty deleter keeps the shared pointer from deleting this object, which must outlive
        // the services.
        services.windows = std::shared_ptr<CrossOverEngine::WineWindows>(this, [](auto*) {});  // the test owns it
        services.generation = &generation;
        // Work runs inline, so it has finished when the call returns.
        services.runInBackground = [](std::function<void()> work) { work(); };
        services.runOnMainThread = [](std::function<void()> work) { work(); };
        services.preStartSync = [] {};
        // Read at each call, so a test can change the path after services() was made.
        services.hostedWine = [this] { return wine; };
        services.environment = [] { return CrossOverEngine::Environment{{"CX_BOTTLE", "Steam"}}; };
        services.launchLog = [this] { return logFile; };
        services.bottle = [] { return CrossOverEngine::BottleIdentity{"Steam", "/bottles/Steam", "/home/player"}; };
        return services;
    }
};

}  // namespace tolvane::app::testing
