/*
 * Checks the streaming probe's answers against real loopback sockets and small shell programs
 * written into temporary folders. The tests replace PATH, and HOME where it matters, so each
 * decides which program the probe finds and what it prints. Where the system folders stay on PATH,
 * they come after the test's own, which therefore wins.
 */
#include <gtest/gtest.h>

#include <QTcpServer>

#include <filesystem>

#include "app/streaming/StreamingProbe.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

void writeProgram(const testing::TempDir& dir, const std::string& name, const std::string& script) {
    const fs::path program = dir.write(name, "#!/bin/sh\n" + script);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
}

TEST(StreamingProbe, PortsAnswerOnlyWhereSomethingListens) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::uint16_t closedPort = closed.serverPort();
    // Listening on port 0 had the system pick a free number; closing the server leaves a port that
    // was just usable and now has no listener.
    closed.close();
    EXPECT_TRUE(StreamingProbe::portOpen(listening.serverPort(), "127.0.0.1", 1000));
    EXPECT_FALSE(StreamingProbe::portOpen(closedPort, "127.0.0.1", 1000));
    EXPECT_FALSE(StreamingProbe::portOpen(listening.serverPort(), "localhost", 1000));
}

TEST(StreamingProbe, TheTailscaleAddressIsTheFirstLineWhenItIsPrivate) {
    struct Case {
        const char* script;
        std::optional<std::string> expected;
    };
    // The first output has a blank line before the address and a space after it, and both are
    // stripped. A public address, a failing exit status despite a good address, and a program that
    // prints nothing each give none.
    const std::vector<Case> cases{
        {"printf '\\n100.101.102.103 \\n'\n", "100.101.102.103"},
        {"echo 203.0.113.5\n", std::nullopt},
        {"echo 100.101.102.103; exit 1\n", std::nullopt},
        {"sleep 10\n", std::nullopt},
    };
    for (const Case& c : cases) {
        testing::TempDir bin;
        writeProgram(bin, "tailscale", c.script);
        testing::ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
        EXPECT_EQ(StreamingProbe::tailscaleIPv4(), c.expected) << c.script;
    }
    testing::TempDir empty;
    testing::ScopedEnv path("PATH", empty.path().string());
    EXPECT_EQ(StreamingProbe::tailscaleIPv4(), std::nullopt);
}

TEST(StreamingProbe, TheHostIsFoundOnThePathOrInTheUsersPrograms) {
    testing::TempDir bin;
    testing::TempDir home;
    testing::ScopedEnv homeVariable("HOME", home.path().string());
    testing::ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
    EXPECT_EQ(StreamingProbe::hostProgram(), std::nullopt);
    writeProgram(home, ".local/bin/sunshine", "exit 0\n");
    EXPECT_EQ(StreamingProbe::hostProgram(), (home.path() / ".local/bin/sunshine").string());
    // With a program in both places, the one on PATH is preferred.
    writeProgram(bin, "sunshine", "exit 0\n");
    EXPECT_EQ(StreamingProbe::hostProgram(), (bin.path() / "sunshine").string());
    // Nothing of that name runs here.
    EXPECT_FALSE(StreamingProbe::processRunning("sunshine"));
}

}  // namespace
}  // namespace tolvane::app
