/*
 * Drives the streaming model through starting a host and refreshing its status, with no real host
 * involved. Two start tests put a small shell program on a replaced PATH, which becomes a Python
 * process that does or does not listen on free loopback ports, and run the event loop until the
 * model stops waiting. One of them wraps the port check to count attempts. The refresh test
 * replaces the system's snapshot with a counting one, so it needs no program at all.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <csignal>
#include <filesystem>

#include "app/streaming/StreamingModel.h"
#include "app/threads/Background.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A stand-in host on the PATH: it notes its process id and, after `delay`, listens on both ports (or on none).
class FakeHost {
public:
    FakeHost(const char* delay, bool listens) {
        const fs::path pidFile = bin_.path() / "host.pid";
        // The sockets stay in `held` because Python closes a socket once nothing refers to it, and
        // its port would stop answering.
        const std::string listen =
            listens ? "import socket,time\n"
                      "time.sleep(" +
                          std::string(delay) +
                          ")\n"
                          "held=[]\n"
                          "for port in (" +
                          std::to_string(streamPort) + "," + std::to_string(controlPagePort) +
                          "):\n"
                          "    s=socket.socket(); s.bind(('127.0.0.1',port)); s.listen(); held.append(s)\n"
                          "time.sleep(60)\n"
                    : "import time\ntime.sleep(60)\n";
        bin_.write("host.py", listen);
        // The shell writes its own process id, then `exec` puts Python into that same process, so
        // the id in the file is the one to stop.
        const fs::path program =
            bin_.write("sunshine", "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec /usr/bin/python3 '" +
                                       (bin_.path() / "host.py").string() + "'\n");
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
        pidFile_ = pidFile;
    }
    ~FakeHost() {
        // This runs while `bin_` still exists, so the file can be read; a host that was never
        // started left no file and nothing to stop.
        if (fs::exists(pidFile_)) ::kill(std::stoi(testing::readFile(pidFile_)), SIGTERM);
    }
    std::string path() const { return bin_.path().string() + ":/usr/bin:/bin"; }
    bool started() const { return fs::exists(pidFile_); }

    const std::uint16_t streamPort = testsupport::freePort();
    const std::uint16_t controlPagePort = testsupport::freePort();

private:
    testing::TempDir bin_;
    fs::path pidFile_;
};

TEST(StreamingModelStart, AHostThatOpensItsPortsIsReportedReady) {
    // The delay of one second keeps the ports closed while the checks below expect the model to be
    // starting.
    FakeHost host("1", true);
    testing::ScopedEnv path("PATH", host.path());
    StreamingModel model(StreamingModel::Sources::system(host.streamPort, host.controlPagePort));
    model.startHost();
    EXPECT_TRUE(model.starting());
    EXPECT_EQ(model.message(), QStringLiteral("Starting Sunshine…"));
    // A second request while the first waits changes nothing.
    model.startHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.starting(); }, 20000));
    EXPECT_TRUE(host.started());
    EXPECT_EQ(model.message(), QStringLiteral("Sunshine is ready. Its page is https://localhost:47990"));
    EXPECT_TRUE(model.hostInstalled());
    EXPECT_TRUE(model.controlPageListening());
}

TEST(StreamingModelStart, AHostThatNeverAnswersIsGivenUpAfterTheLastAttempt) {
    FakeHost host("0", false);
    testing::ScopedEnv path("PATH", host.path());
    StreamingModel::Sources sources = StreamingModel::Sources::system(host.streamPort, host.controlPagePort);
    std::atomic<int> portTests = 0;
    // The capture copies the system's check before the assignment replaces it, so the wrapper
    // counts and then calls the original, not itself.
    sources.portsAnswer = [inner = sources.portsAnswer, &portTests] {
        ++portTests;
        return inner();
    };
    sources.attemptInterval = 20ms;
    StreamingModel model(sources);
    QSignalSpy status(&model, &StreamingModel::statusChanged);
    model.startHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.starting(); }, 20000));
    EXPECT_EQ(portTests, StreamingModel::kWaitAttempts);
    EXPECT_EQ(model.message(),
              QStringLiteral("Sunshine did not answer; open it once by hand and allow screen recording."));
    // The last snapshot is published: the host is installed, its ports are closed.
    EXPECT_EQ(status.size(), 1);
    EXPECT_TRUE(model.hostInstalled());
    EXPECT_FALSE(model.controlPageListening());
    EXPECT_EQ(model.readiness(), QStringLiteral("hostStopped"));
}

TEST(StreamingModelStart, WithoutAHostProgramItSaysSoAtOnce) {
    testing::TempDir empty;
    testing::ScopedEnv path("PATH", empty.path().string());
    // HOME is replaced too, because the host is also looked for in the user's .local/bin.
    testing::ScopedEnv home("HOME", empty.path().string());
    StreamingModel model(StreamingModel::Sources::system());
    model.startHost();
    // No event loop runs between the request and this check, so the refusal must be settled within
    // `startHost` itself.
    EXPECT_FALSE(model.starting());
    EXPECT_EQ(model.message(), QStringLiteral("Sunshine is not installed."));
}

TEST(StreamingModelRefresh, ARefreshInFlightTakesNoSecondProbe) {
    StreamingModel::Sources sources;
    std::atomic<int> probes = 0;
    sources.snapshot = [&probes] {
        ++probes;
        return bridge::StreamingStatus{true, true, true, "192.168.1.20", std::nullopt};
    };
    StreamingModel model(sources);
    EXPECT_EQ(model.readiness(), QStringLiteral("hostMissing"));
    QSignalSpy status(&model, &StreamingModel::statusChanged);
    model.refresh();
    // The event loop has not run since the first request, so its result is still unpublished and
    // this one must be dropped.
    model.refresh();
    ASSERT_TRUE(status.wait(5000));
    // Emptying the pool first lets a second probe, had one been queued, finish and be counted
    // before the comparison with 1.
    ASSERT_TRUE(backgroundPool().waitForDone(5000));
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(model.readiness(), QStringLiteral("ready"));
    EXPECT_EQ(model.localAddress(), QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(model.tailscaleAddress().isEmpty());
    // Once published, the next refresh probes again.
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes == 2; }, 5000));
}

}  // namespace
}  // namespace tolvane::app
