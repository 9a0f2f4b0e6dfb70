#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

struct AppRun {
    int status = -1;
    std::string output;
};

// The application as a user starts it: no display, a clean HOME and temporary folder.
AppRun runApplication(const std::string& environment) {
    const std::string command =
        "env -i PATH=/usr/bin:/bin " + environment + " '" TOLVANE_BINARY_DIR "/app/tolvane-studio' 2>/dev/null";
    AppRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    for (std::size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
        run.output.append(chunk.data(), read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SelfTestMode : public ::testing::Test {
protected:
    tolvane::testing::TempDir home;
    tolvane::testing::TempDir temporary;
    std::string environment() const {
        return "HOME='" + home.path().string() + "' TMPDIR='" + temporary.path().string() + "'";
    }
};

TEST_F(SelfTestMode, PassesInACleanHomeWithoutADisplay) {
    const AppRun run = runApplication(environment() + " TOLVANE_AUTOTEST=1 TOLVANE_BENCH_ONLY=1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.output.ends_with("\nSELFTEST RESULT: PASS\n")) << run.output;
    EXPECT_EQ(run.output.find("SELFTEST FAIL"), std::string::npos);
    EXPECT_EQ(run.output.find("\"report\""), std::string::npos) << "only the self-test runs";
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the sandbox is removed";
    // The emulation layer's eleven lines come last, just before the result.
    const std::size_t emulation = run.output.find("\n[PASS] zentaris built-in ffi version: ");
    ASSERT_NE(emulation, std::string::npos) << run.output;
    const std::string tail = run.output.substr(emulation + 1);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 12) << tail;
    EXPECT_NE(tail.find("[PASS] zentaris built-in folder scanner: found "), std::string::npos) << tail;
    EXPECT_EQ(tail.find("[FAIL]"), std::string::npos) << tail;
}

TEST_F(SelfTestMode, FailuresGiveFailLinesAndAFailingStatus) {
    // The user's settings file (copied into the sandbox) lacks the keys the writer needs: every write refuses.
    home.write(
        ".cxoffice/Steam/drive_c/users/crossover/Documents/Rockstar Games/Red Dead Redemption 2/Settings/"
        "system.xml",
        "<Settings><windowed value=\"0\" /></Settings>");
    home.write(".cxoffice/Steam/cxbottle.conf", "[EnvironmentVariables]\n");
    const AppRun refused = runApplication(environment() + " TOLVANE_AUTOTEST=1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("SELFTEST FAIL: High: apply threw This game's settings file does not contain: "),
              std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("\nSELFTEST RESULT: FAIL ("), std::string::npos);

    // A temporary folder that is a plain file: no sandbox can be made in it.
    const std::string file = home.write("not-a-folder", "x").string();
    const AppRun unprepared =
        runApplication("HOME='" + home.path().string() + "' TMPDIR='" + file + "' TOLVANE_AUTOTEST=1");
    EXPECT_EQ(unprepared.status, 1);
    EXPECT_EQ(unprepared.output, "SELFTEST FAIL: could not prepare system.xml\n");
}

}  // namespace
}  // namespace tolvane::app::optimize
