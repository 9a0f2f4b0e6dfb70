#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/launch/PlaytimeFile.h"
#include "app/platform/process/NetworkRoutes.h"
#include "app/platform/process/ProcessTable.h"
#include "core/files/WholeFile.h"
#include "core/json/JsonReader.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

// The real program quit by the session's termination request while something is under way: it ends, its state
// files parse, and nothing it started is left behind.
namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSupport = ".local/share/Tolvane";

// The processes started with this home folder, the test itself left out: the program's and everything it started.
std::vector<app::platform::ProcessEntry> processesOfHome(const fs::path& home) {
    std::vector<app::platform::ProcessEntry> found;
    for (const auto& process : app::platform::scanProcesses().value_or(std::vector<app::platform::ProcessEntry>{})) {
        if (process.pid == app::platform::currentProcessID()) continue;
        const auto environment = app::platform::processEnvironment(process.pid, {"HOME"});
        if (const auto variable = environment.find("HOME"); variable != environment.end() && variable->second == home)
            found.push_back(process);
    }
    return found;
}

std::string listed(const std::vector<app::platform::ProcessEntry>& processes) {
    std::string text;
    for (const auto& process : processes) text += std::to_string(process.pid) + " " + process.commandLine + "\n";
    return text;
}

// Every JSON file of the support folder reads whole.
void expectStateFilesParse(const fs::path& home) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(home / kSupport, error)) {
        if (entry.path().extension() != ".json") continue;
        const auto text = files::readWholeFile(entry.path());
        ASSERT_TRUE(text.has_value()) << entry.path();
        EXPECT_TRUE(json::try_parse_json(*text).has_value()) << entry.path();
    }
}

// Asks the program to end as a session does and waits for it; the limit only guards against a hang.
void terminateAndExpectTheEnd(StudioProcess& studio) {
    ASSERT_EQ(::kill(static_cast<pid_t>(studio.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(
        studio.process().waitForFinished(static_cast<int>(std::chrono::milliseconds(kStudioStartLimit).count())));
    EXPECT_EQ(studio.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process().exitCode(), 0) << studio.errorOutput().toStdString();
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A CrossOver tree whose Wine starts a Steam that never gets ready, and a bottle with one installed game.
void writeSteamThatNeverAnswers(const fs::path& home) {
    writeFile(home / "cx/cxoffice/bin/wine", "#!/bin/sh\nsleep 600\n");
    fs::permissions(home / "cx/cxoffice/bin/wine", fs::perms::owner_all);
    const fs::path steam = home / "cx/bottles/Quit/drive_c/Program Files (x86)/Steam";
    writeFile(home / "cx/bottles/Quit/cxbottle.conf", "[EnvironmentVariables]\n");
    writeFile(steam / "steam.exe", "MZ");
    writeFile(steam / "steamapps/appmanifest_4242.acf",
              "\"AppState\"\n{\n\t\"appid\"\t\"4242\"\n\t\"name\"\t\"Quit Game\"\n\t\"StateFlags\"\t\"4\"\n"
              "\t\"installdir\"\t\"Quit Game\"\n}\n");
    writeFile(steam / "steamapps/common/Quit Game/QuitGame.exe", "MZ");
}

std::string preferences(const fs::path& home, const std::string& artworkHost, const std::string& more) {
    return "[General]\ntolvane.crossOverRoot=" + (home / "cx/cxoffice").string() +
           "\ntolvane.steamArtwork.imageHostA=" + artworkHost + "\ntolvane.steamArtwork.imageHostB=" + artworkHost +
           "\ntolvane.steamArtwork.storeHost=" + artworkHost + "\n" + more;
}

TEST(QuitUnderWay, LaunchWaitingForSteamIsAbandonedWithTheSteamItStartedAndNoPlayTime) {
    const TempDir home;
    const TempDir runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    writeSteamThatNeverAnswers(home.path());
    home.write(".config/Tolvane/Tolvane Studio.conf",
               preferences(home.path(), "http://127.0.0.1:9",
                           "tolvane.crossOverBottlesRoot=" + (home.path() / "cx/bottles").string() +
                               "\ntolvane.selectedCrossOverBottle=Quit\n"));
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.detectWindowsEngines();
    QProcessEnvironment environment = studio.process().processEnvironment();
    environment.insert("TOLVANE_LIVE_LAUNCH_VERIFY", "4242");
    studio.process().setProcessEnvironment(environment);
    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.process().waitForStarted());
    // The launch has started Steam and waits for it to answer.
    const QDeadlineTimer deadline(kStudioStartLimit);
    QByteArray output;
    while (!output.contains("LIVE_VERIFY_TICK[0]: running=false phase=Waiting for Steam") && !deadline.hasExpired() &&
           studio.process().state() == QProcess::Running) {
        studio.process().waitForReadyRead(100);
        output += studio.process().readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("LIVE_VERIFY_TICK[0]")) << output.toStdString() << studio.errorOutput().toStdString();
    ASSERT_NE(listed(processesOfHome(home.path())).find("sleep 600"), std::string::npos) << "Steam was started";

    terminateAndExpectTheEnd(studio);
    EXPECT_EQ(listed(processesOfHome(home.path())), "") << "nothing the program started is left";
    expectStateFilesParse(home.path());
    const app::launch::PlaytimeRecords records =
        app::launch::loadPlaytime(home.path() / kSupport / app::launch::kPlaytimeFile);
    const auto record = records.find("steam:4242");
    EXPECT_TRUE(record == records.end() || record->second.totalSeconds == 0) << "the game was never seen";
}

// Accepts every connection and never answers, until it goes.
class SilentServer {
public:
    SilentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 64) != 0) return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (true) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;
                held_.push_back(connection);
                ++accepted_;
            }
        });
    }
    ~SilentServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable()) thread_.join();
        for (const int connection : held_) ::close(connection);
    }
    int port() const { return port_; }
    int accepted() const { return accepted_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// On a network that is there and never answers (tests/scripts/silent_network.sh): the offline lookups' names are
// never resolved, and the artwork hosts, a loopback server of the test's own, accept and never answer.
TEST(QuitOnSilentNetwork, EndsWhileLookupsAndDownloadsWaitAndLeavesNothing) {
    if (!app::platform::hasDefaultRoute().value_or(false)) TOLVANE_SKIP_MISSING("a silent default route");
    const SilentServer server;
    ASSERT_GT(server.port(), 0);
    const TempDir home;
    const TempDir runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    home.write(".config/Tolvane/Tolvane Studio.conf",
               preferences(home.path(), "http://127.0.0.1:" + std::to_string(server.port()), ""));
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.waitForError("first frame shown", kStudioStartLimit)) << studio.errorOutput().toStdString();
    const QDeadlineTimer deadline(kStudioStartLimit);
    while (server.accepted() == 0 && !deadline.hasExpired()) QThread::msleep(50);
    ASSERT_GT(server.accepted(), 0) << "the artwork downloads are under way";

    terminateAndExpectTheEnd(studio);
    EXPECT_EQ(listed(processesOfHome(home.path())), "");
    expectStateFilesParse(home.path());
}

// The first start over Debian's wine makes the Steam bottle: a quit meanwhile cancels the making, and the next start
// makes the bottle again.
TEST(QuitWhileMakingTheBottle, CancelsTheMakingAndTheNextStartMakesTheBottle) {
    if (!app::testing::onPath("wine")) TOLVANE_SKIP_MISSING("wine");
    const TempDir home;
    const TempDir runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    home.write(".config/Tolvane/Tolvane Studio.conf",
               preferences(home.path(), "http://127.0.0.1:9",
                           "tolvane.steamInstallerURL=http://127.0.0.1:9/SteamSetup.exe\n"));
    const fs::path bottle = home.path() / kSupport / "Bottles/Steam";
    const auto makingRuns = [&] {
        for (const auto& process : processesOfHome(home.path())) {
            if (process.commandLine.find("wineboot") != std::string::npos &&
                process.commandLine.find(" create ") == std::string::npos)
                return true;
        }
        return false;
    };
    {
        StudioProcess studio(home.path(), runtime.path(), "offscreen");
        studio.detectWindowsEngines();
        studio.start(StudioProcess::programPath(), {});
        const QDeadlineTimer deadline(kStudioStartLimit);
        while (!makingRuns() && !deadline.hasExpired() && studio.process().state() == QProcess::Running) {
            QThread::msleep(50);
        }
        ASSERT_TRUE(makingRuns()) << studio.errorOutput().toStdString();

        terminateAndExpectTheEnd(studio);
        EXPECT_EQ(listed(processesOfHome(home.path())), "") << "the tool, its wineboot and the server ended";
        EXPECT_FALSE(fs::exists(bottle)) << "the making was cancelled and left no half-made bottle";
        expectStateFilesParse(home.path());
    }
    StudioProcess next(home.path(), runtime.path(), "offscreen");
    next.detectWindowsEngines();
    next.start(StudioProcess::programPath(), {});
    const QDeadlineTimer made(kStudioStartLimit);
    while (!fs::exists(bottle / "system.reg") && !made.hasExpired()) QThread::msleep(200);
    EXPECT_TRUE(fs::exists(bottle / "system.reg")) << "the next start made the bottle";
    terminateAndExpectTheEnd(next);
}

}  // namespace
}  // namespace tolvane::testing
