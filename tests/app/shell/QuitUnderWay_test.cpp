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
#include "tests/app/shell/QuitScenes.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

// The real program quit by the session's termination request while something is under way: it ends, its state
// files parse, and nothing it started is left behind.
namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSupport = ".local/share/Tolvane";

std::string listed(const std::vector<app::platform::ProcessEntry>& processes) {
    std::string text;
    for (const auto& process : processes) text += std::to_string(process.pid) + " " + process.commandLine + "\n";
    return text;
}

// What is left of the processes started with this home folder once those on their way out (a Wine server whose
// last client just went) have had a few seconds to go: empty when nothing was left behind.
std::string leftOfHome(const fs::path& home) {
    const QDeadlineTimer settled(std::chrono::seconds(10));
    while (!processesOfHome(home).empty() && !settled.hasExpired()) QThread::msleep(50);
    return listed(processesOfHome(home));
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

// Waits for the program that was asked to end; the limit only guards against a hang.
void expectTheEnd(StudioProcess& studio) {
    if (studio.process().state() != QProcess::NotRunning) {
        ASSERT_TRUE(
            studio.process().waitForFinished(static_cast<int>(std::chrono::milliseconds(kStudioStartLimit).count())));
    }
    EXPECT_EQ(studio.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process().exitCode(), 0) << studio.errorOutput().toStdString();
}

// Asks the program to end as a session does, and waits for it.
void terminateAndExpectTheEnd(StudioProcess& studio) {
    ASSERT_EQ(::kill(static_cast<pid_t>(studio.process().processId()), SIGTERM), 0);
    expectTheEnd(studio);
}

TEST(QuitUnderWay, LaunchWaitingForSteamIsAbandonedWithTheSteamItStartedAndNoPlayTime) {
    const TempDir home;
    const TempDir runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    writeSteamThatNeverAnswers(home.path());
    home.write(
        ".config/Tolvane/Tolvane Studio.conf",
        quitScenePreferences(home.path(), kNowhereHttp,
                             preferenceLine(app::prefs::kCrossOverBottlesRoot, (home.path() / "cx/bottles").string()) +
                                 preferenceLine(app::prefs::kSelectedCrossOverBottle, "Quit")));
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
    EXPECT_EQ(leftOfHome(home.path()), "") << "nothing the program started is left";
    expectStateFilesParse(home.path());
    const app::launch::PlaytimeRecords records =
        app::launch::loadPlaytime(home.path() / kSupport / app::launch::kPlaytimeFile);
    const auto record = records.find("steam:4242");
    EXPECT_TRUE(record == records.end() || record->second.totalSeconds == 0) << "the game was never seen";
}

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
               silentNetworkPreferences(home.path(), "http://127.0.0.1:" + std::to_string(server.port())));
    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.start(StudioProcess::programPath(), {});
    ASSERT_TRUE(studio.waitForError("first frame shown", kStudioStartLimit)) << studio.errorOutput().toStdString();
    const QDeadlineTimer deadline(kStudioStartLimit);
    while (server.accepted() == 0 && !deadline.hasExpired()) QThread::msleep(50);
    ASSERT_GT(server.accepted(), 0) << "the artwork downloads are under way";

    ASSERT_EQ(::kill(static_cast<pid_t>(studio.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(studio.waitForError("quitting on signal", kStudioStartLimit)) << studio.errorOutput().toStdString();
    const int acceptedAtQuit = server.accepted();
    expectTheEnd(studio);
    EXPECT_EQ(server.accepted(), acceptedAtQuit) << "no download starts once the quit has begun";
    EXPECT_EQ(leftOfHome(home.path()), "");
    expectStateFilesParse(home.path());
}

// The first start over Debian's wine makes the Steam bottle: a quit meanwhile cancels the making, and the next start
// makes the bottle again.
TEST(QuitWhileMakingTheBottle, CancelsTheMakingAndTheNextStartMakesTheBottle) {
    if (!app::testing::onPath("wine")) TOLVANE_SKIP_MISSING("wine");
    const TempDir home;
    const TempDir runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    home.write(".config/Tolvane/Tolvane Studio.conf", quitScenePreferences(home.path(), kNowhereHttp, ""));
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
        ASSERT_TRUE(studio.process().waitForStarted());
        const QDeadlineTimer deadline(kStudioStartLimit);
        while (!makingRuns() && !deadline.hasExpired() && studio.process().state() == QProcess::Running) {
            QThread::msleep(50);
        }
        ASSERT_TRUE(makingRuns()) << studio.errorOutput().toStdString();

        terminateAndExpectTheEnd(studio);
        // Ended before the program: the program waited for the tool to end its work, rather than leave it to its
        // own end.
        std::string making;
        for (const auto& process : processesOfHome(home.path())) {
            if (process.commandLine.find("wine-bottles") != std::string::npos ||
                process.commandLine.find("wineboot") != std::string::npos)
                making += process.commandLine + "\n";
        }
        EXPECT_EQ(making, "") << "the bottles tool and its wineboot ended with the program";
        EXPECT_EQ(leftOfHome(home.path()), "") << "the prefix's server and services ended too";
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
