// Time from the request to quit to the end of the process: the real program of this build in a private home, quit
// by the session's termination request and by its own quit key (Ctrl+Q, typed through xdotool when a display is
// there), with nothing under way beside each thing the quit must not wait for: artwork hosts that accept and never
// answer (a loopback server of the bench's own), a launch waiting for a Steam that never answers, and, with wine
// installed, the first start's bottle being made. Every outside address points at the loopback, except on a
// network that is there but silent: run the bench under `unshare -n -m tests/scripts/silent_network.sh` and the
// silent network's own case joins, with the addresses at the program's defaults, whose names are never resolved.
// For example: `unshare -n -m tests/scripts/silent_network.sh xvfb-run -a build/bench/studio_quit_bench`.
#include <benchmark/benchmark.h>

#include <csignal>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/files/WholeFile.h"
#include "tests/app/shell/QuitScenes.h"
#include "tests/app/shell/StudioProcess.h"

namespace {

namespace fs = std::filesystem;
using tolvane::testing::StudioProcess;

enum class Scene { nothingUnderWay, silentArtworkHosts, silentNetwork, launchWaitingForSteam, bottleBeingMade };
enum class Quit { signal, key };

// The namespace's own table of interfaces names the one tests/scripts/silent_network.sh makes.
bool onSilentNetwork() {
    const auto interfaces = tolvane::files::readWholeFile("/proc/net/dev");
    return interfaces && interfaces->find("silent0:") != std::string::npos;
}

bool makingRuns(const fs::path& home) {
    for (const auto& process : tolvane::testing::processesOfHome(home)) {
        if (process.commandLine.find("wineboot") != std::string::npos &&
            process.commandLine.find(" create ") == std::string::npos)
            return true;
    }
    return false;
}

// Runs until `ready` answers true, the program ends or two minutes pass; false unless it answered true.
bool waitUntil(StudioProcess& studio, const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!ready()) {
        if (deadline.hasExpired() || studio.process().state() != QProcess::Running) return false;
        studio.process().waitForReadyRead(50);
    }
    return true;
}

// One start and quit; the seconds from the request to the end, or none when the scene could not be set.
std::optional<double> timeOneQuit(Scene scene, Quit how) {
    const QTemporaryDir home;
    const QTemporaryDir runtime;
    const fs::path root = home.path().toStdString();
    const tolvane::testing::SilentServer artworkHosts;
    const std::string silentHosts = "http://127.0.0.1:" + std::to_string(artworkHosts.port());
    std::string preferences;
    switch (scene) {
    case Scene::silentArtworkHosts: preferences = tolvane::testing::quitScenePreferences(root, silentHosts, ""); break;
    case Scene::silentNetwork: preferences = tolvane::testing::silentNetworkPreferences(root, silentHosts); break;
    case Scene::launchWaitingForSteam:
        tolvane::testing::writeSteamThatNeverAnswers(root);
        preferences = tolvane::testing::quitScenePreferences(
            root, tolvane::testing::kNowhereHttp,
            tolvane::testing::preferenceLine(tolvane::app::prefs::kCrossOverBottlesRoot,
                                             (root / "cx/bottles").string()) +
                tolvane::testing::preferenceLine(tolvane::app::prefs::kSelectedCrossOverBottle, "Quit"));
        break;
    case Scene::nothingUnderWay:
    case Scene::bottleBeingMade:
        preferences = tolvane::testing::quitScenePreferences(root, tolvane::testing::kNowhereHttp, "");
        break;
    }
    tolvane::testing::writeQuitSceneFile(root / ".config/Tolvane/Tolvane Studio.conf", preferences);

    // Both ways quit the same window: on the display when there is one.
    StudioProcess studio(root, runtime.path().toStdString(),
                         qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    if (scene == Scene::launchWaitingForSteam || scene == Scene::bottleBeingMade) studio.detectWindowsEngines();
    if (scene == Scene::launchWaitingForSteam) {
        QProcessEnvironment environment = studio.process().processEnvironment();
        environment.insert("TOLVANE_LIVE_LAUNCH_VERIFY", "4242");
        studio.process().setProcessEnvironment(environment);
    }
    studio.start(StudioProcess::programPath(), {});
    if (!studio.process().waitForStarted()) return std::nullopt;
    QByteArray output;
    const auto shown = [&] {
        output += studio.process().readAllStandardOutput();
        return studio.errorOutput().contains("first frame shown");
    };
    bool set = waitUntil(studio, shown);
    switch (scene) {
    case Scene::nothingUnderWay:
        // The start's own work (the rescan, the offline lookups failing at once) is over by then.
        QThread::msleep(3000);
        break;
    case Scene::silentArtworkHosts:
    case Scene::silentNetwork: set = set && waitUntil(studio, [&] { return artworkHosts.accepted() > 0; }); break;
    case Scene::launchWaitingForSteam:
        set = set && waitUntil(studio, [&] {
                  output += studio.process().readAllStandardOutput();
                  return output.contains("LIVE_VERIFY_TICK[0]");
              });
        break;
    case Scene::bottleBeingMade: set = set && waitUntil(studio, [&] { return makingRuns(root); }); break;
    }
    if (!set) return std::nullopt;

    const QString pid = QString::number(studio.process().processId());
    QString window;
    if (how == Quit::key) {
        QProcess search;
        search.start("xdotool", {"search", "--sync", "--pid", pid});
        search.waitForFinished(30000);
        window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).trimmed();
        if (window.isEmpty() || QProcess::execute("xdotool", {"windowfocus", window}) != 0) return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    if (how == Quit::key) {
        QProcess::execute("xdotool", {"key", "ctrl+q"});
    } else {
        ::kill(static_cast<pid_t>(studio.process().processId()), SIGTERM);
    }
    if (!studio.process().waitForFinished(120000)) return std::nullopt;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

void measure(benchmark::State& state, Scene scene, Quit how) {
    if (how == Quit::key &&
        (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable("xdotool").isEmpty()))
        return state.SkipWithError("Ctrl+Q needs a display and xdotool");
    if (scene == Scene::silentNetwork && !onSilentNetwork())
        return state.SkipWithError("run under tests/scripts/silent_network.sh");
    if (scene == Scene::bottleBeingMade && QStandardPaths::findExecutable("wine").isEmpty())
        return state.SkipWithError("wine is not installed");
    double longest = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = timeOneQuit(scene, how);
        if (!seconds) return state.SkipWithError("the scene could not be set or the program did not end");
        longest = std::max(longest, *seconds);
        state.SetIterationTime(*seconds);
    }
    state.counters["longest_ms"] = longest * 1000;
}

// Every scene, quit both ways.
void registerEveryQuit() {
    const std::pair<const char*, Scene> scenes[] = {
        {"NothingUnderWay", Scene::nothingUnderWay}, {"SilentArtworkHosts", Scene::silentArtworkHosts},
        {"SilentNetwork", Scene::silentNetwork},     {"LaunchWaitingForSteam", Scene::launchWaitingForSteam},
        {"BottleBeingMade", Scene::bottleBeingMade},
    };
    const std::pair<const char*, Quit> quits[] = {{"Signal", Quit::signal}, {"CtrlQ", Quit::key}};
    for (const auto& [sceneName, scene] : scenes) {
        for (const auto& [quitName, how] : quits) {
            benchmark::RegisterBenchmark((std::string("measure/") + sceneName + "_" + quitName).c_str(), measure, scene,
                                         how)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    registerEveryQuit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
