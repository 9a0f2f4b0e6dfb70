#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>

#include "app/engine/EngineServices.h"
#include "app/import/ImportedGame.h"
#include "app/launch/GameLauncher.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/SelfSetVariables.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

namespace fs = std::filesystem;

// The smallest file the PE test takes for a 32-bit Windows program.
inline std::string pe32(std::uint16_t magic = 0x10B) {
    std::string bytes(64 + 26, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = 64;
    bytes.replace(64, 4, std::string("PE\0\0", 4));
    bytes[64 + 24] = static_cast<char>(magic & 0xFF);
    bytes[64 + 25] = static_cast<char>(magic >> 8);
    return bytes;
}

// What the launches start, recorded instead of started: each run keeps its request and the call that ends it, and
// the addresses, launchers, Whisky runs and program stops asked for are listed. The bottles lie in the folder's
// "bottles".
struct RecordedPrograms {
    struct Run {
        platform::SpawnRequest request;
        std::function<void(const platform::ProcessEnd&)> ended;
    };

    // A CrossOver bottle "Games" with Steam (when `crossOver`); its Steam is the folder's "steam.exe". The bottles
    // tool lists `wineBottles`.
    EngineServices engineServices() {
        EngineServices e;
        e.crossOverInstalled = [this] { return crossOver; };
        e.steamExecutable = [this] { return folder.path() / "steam.exe"; };
        e.discoverBottleName = [] { return QStringLiteral("Games"); };
        if (!wineBottles.empty()) {
            const fs::path tool = folder.write("bin/tolvane-wine-bottles", "#!/bin/sh\n");
            fs::permissions(tool, fs::perms::owner_all);
            e.whiskyTool = [tool] { return tool; };
            e.whiskyBottles = [this] { return wineBottles; };
            e.whiskySteamInstalled = [](const WhiskyBottle& bottle) { return bottle.name == "Steam"; };
            e.whiskyLaunch = [this](std::uint32_t, const QString&) { return whiskyRunEnds; };
        }
        return e;
    }

    // The launch sources over these records.
    launch::GameLauncher::Machine machine() {
        launch::GameLauncher::Machine m;
        m.isOnline = [this] { return online; };
        m.offlineVerdict = [this](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
            if (onlineOnly.contains(appID)) return offline::OfflineVerdict::OnlineOnly;
            return std::nullopt;
        };
        m.crossOverInstalled = [this] { return crossOver; };
        m.hostedWine = [this] { return hostedWine; };
        m.launchEnvironment = [] {
            return launch::Environment{{"HOME", "/home/gamer"}, {"CX_ROOT", "/opt/cx"}, {"D3DM_MTL4", "1"}};
        };
        m.nativeEnvironment = [this] {
            if (userEnvironment) {
                return launch::nativeProgramEnvironment(platform::ownEnvironment(),
                                                        platform::variablesSetForThisProcess());
            }
            return launch::Environment{{"HOME", "/home/gamer"},
                                       {"XDG_DATA_HOME", "/home/gamer/.local/share"},
                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}};
        };
        m.bottlesFolder = [this] { return folder.path() / "bottles"; };
        m.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        m.openLauncher = [this](const PCLauncherStatus& status, AppModel&) {
            launchersOpened.push_back(status.entry.id);
        };
        m.runInWhisky = [this](const QString& bottle, const QString& executable,
                               std::stop_token stop) -> std::optional<whisky::ToolRun> {
            whiskyRuns.push_back(bottle + QLatin1Char('|') + executable);
            if (whiskyRunsUntilStopped) {
                std::mutex waiting;
                std::unique_lock lock(waiting);
                std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(20), [] { return false; });
                whiskyRunStopped = stop.stop_requested();
            }
            return whiskyRunEnds;
        };
        m.runProgram = [this](const platform::SpawnRequest& request,
                              std::function<void(const platform::ProcessEnd&)> ended) {
            runs.push_back({request, ended});
            if (realPrograms) {
                platform::ChildProcesses::shared().runProcessNonBlocking(request, ended);
            } else if (!startError.empty()) {
                ended({-1, startError, {}});
            }
        };
        // Called on the stop's background thread: read the list once the count has moved.
        m.stopPrograms = [this](const std::vector<std::string>& executables) {
            stoppedPrograms.push_back(executables);
            ++programStopCalls;
            return programStops;
        };
        m.bringWindowForward = [this](const std::vector<std::string>& names) {
            windowsAskedForward.push_back(names);
            return windowFound;
        };
        return m;
    }

    // Another store's game "Tiny Game" in the folder, its executable the file (none when empty).
    stores::ExternalStoreGame external(const std::string& file, std::optional<std::string> bottle = {}) const {
        stores::ExternalStoreGame game;
        game.id = "g";
        game.store = stores::ExternalStoreKind::epic;
        game.title = "Tiny Game";
        game.installPath = folder.path().string();
        if (!file.empty()) game.executablePath = (folder.path() / file).string();
        game.bottleName = std::move(bottle);
        return game;
    }

    // An imported game of the kind and title whose target is the file.
    static importer::ImportedGame imported(importer::ImportedGameKind kind, const std::string& title,
                                           const fs::path& target) {
        importer::ImportedGame game;
        game.kind = kind;
        game.title = title;
        game.targetPath = target.string();
        return game;
    }

    tolvane::testing::TempDir folder;
    bool crossOver = true;
    // The names each bringing forward looked for, and whether a window was found.
    std::vector<std::vector<std::string>> windowsAskedForward;
    bool windowFound = true;
    // The machine's network, and the Steam games the offline catalogue marks online-only.
    bool online = true;
    std::set<std::uint32_t> onlineOnly;
    // Wine bottles the bottles tool lists (without CrossOver); the one named "Steam" holds Steam.
    std::vector<WhiskyBottle> wineBottles;
    fs::path hostedWine = "/opt/cx/bin/wine";
    // Programs are started for real (and still recorded); their ends come from the children's reaper.
    bool realPrograms = false;
    // Programs of this system get the test's own environment, as the application gives them the user's.
    bool userEnvironment = false;
    std::string startError;
    std::vector<Run> runs;
    std::vector<QUrl> opened;
    std::vector<QString> launchersOpened;
    std::vector<QString> whiskyRuns;
    // How each run through the tool ends: at once, or (with `whiskyRunsUntilStopped`) once a stop reached it.
    std::optional<whisky::ToolRun> whiskyRunEnds = whisky::ToolRun{};
    bool whiskyRunsUntilStopped = false;
    std::atomic<bool> whiskyRunStopped{false};
    bool programStops = false;
    std::vector<std::vector<std::string>> stoppedPrograms;
    std::atomic<int> programStopCalls{0};
};

}  // namespace tolvane::app::testing
