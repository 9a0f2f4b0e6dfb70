#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "app/launch/DirectLaunch.h"
#include "app/launch/DriveLinks.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/support/AppTestingNamespace.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

namespace fs = std::filesystem;
using optimize::testing::eventually;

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

// A store whose programs are recorded, not started: each run keeps its request and the call that ends it.
class RecordedLaunches : public ::testing::Test {
protected:
    struct Run {
        platform::SpawnRequest request;
        std::function<void(const platform::ProcessEnd&)> ended;
    };

    virtual ~RecordedLaunches() = default;

    virtual StoreSources sources() {
        StoreSources s;
        s.supportFolder = [this] { return folder.path() / "support"; };
        s.hostSnapshot = [] { return model::HostSnapshot{}; };
        s.scan = [this] { return scanned; };
        s.activeBottle = [] { return QStringLiteral("Games"); };
        s.bottleConfig = [this] { return folder.path() / "bottles/Games/cxbottle.conf"; };
        s.optimizerRuntime = [] { return std::make_shared<optimize::testing::ScriptedRuntime>(); };
        s.engineServices = [this] {
            EngineServices e;
            e.crossOverInstalled = [this] { return crossOver; };
            e.steamExecutable = [this] { return folder.path() / "steam.exe"; };
            e.discoverBottleName = [] { return QStringLiteral("Games"); };
            return e;
        };
        s.hudSettings = &hud;
        s.crossOverInstalled = [this] { return crossOver; };
        s.hostedWine = [this] { return hostedWine; };
        s.launchEnvironment = [] {
            return std::map<std::string, std::string>{
                {"HOME", "/home/gamer"}, {"CX_ROOT", "/opt/cx"}, {"D3DM_MTL4", "1"}};
        };
        s.nativeEnvironment = [this] {
            if (userEnvironment) return launch::nativeProgramEnvironment(platform::ownEnvironment());
            return std::map<std::string, std::string>{{"HOME", "/home/gamer"},
                                                      {"XDG_DATA_HOME", "/home/gamer/.local/share"},
                                                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}};
        };
        s.bottlesFolder = [this] { return folder.path() / "bottles"; };
        s.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        s.openLauncher = [this](const PCLauncherStatus& status, AppModel&) {
            launchersOpened.push_back(status.entry.id);
        };
        s.runInWhisky = [this](const QString& bottle, const QString& executable) {
            whiskyRuns.push_back(bottle + QLatin1Char('|') + executable);
        };
        s.runProgram = [this](const platform::SpawnRequest& request,
                              std::function<void(const platform::ProcessEnd&)> ended) {
            runs.push_back({request, ended});
            if (realPrograms) {
                platform::ChildProcesses::shared().runProcessNonBlocking(request, ended);
            } else if (!startError.empty()) {
                ended({-1, startError, {}});
            }
        };
        // Called on the stop's background thread: read the list once the count has moved.
        s.stopPrograms = [this](const std::vector<std::string>& executables) {
            stoppedPrograms.push_back(executables);
            ++programStopCalls;
            return programStops;
        };
        s.wallClock = clock.clock();
        if (discTools) {
            s.discTools = [this] { return *discTools; };
            s.downloadsFolder = [this] { return folder.path() / "Downloads"; };
            s.linkBottleDrive = [this](const fs::path& volume) {
                launch::ensureDriveLink(folder.path() / "bottles/Games/dosdevices", volume);
            };
        }
        return s;
    }

    TolvaneStore& make() {
        fs::create_directories(folder.path() / "steam.exe");
        store = std::make_unique<TolvaneStore>(sources());
        bool booted = false;
        store->appModel()->bootstrap([&booted] { booted = true; });
        EXPECT_TRUE(eventually([&] { return booted; }));
        return *store;
    }

    stores::ExternalStoreGame external(const std::string& file, std::optional<std::string> bottle = {}) {
        stores::ExternalStoreGame game;
        game.id = "g";
        game.store = stores::ExternalStoreKind::epic;
        game.title = "Tiny Game";
        game.installPath = folder.path().string();
        if (!file.empty()) game.executablePath = (folder.path() / file).string();
        game.bottleName = std::move(bottle);
        return game;
    }

    tolvane::testing::TempDir folder;
    ScanResult scanned;
    optimize::HUDSettings hud{[this] { return folder.path() / "hud.conf"; }};
    tolvane::testing::VirtualClock clock;
    bool crossOver = true;
    // Given: discs are mounted at launch with these tools, companions found in the folder's Downloads and drive
    // letters made in the folder's bottles/Games.
    std::optional<platform::discs::DiscTools> discTools;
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
    bool programStops = false;
    std::vector<std::vector<std::string>> stoppedPrograms;
    std::atomic<int> programStopCalls{0};
    std::unique_ptr<TolvaneStore> store;
};

}  // namespace tolvane::app::testing
