// A Vulkan program drawn on a virtual X server with the HUD variables the app writes into a bottle (as CrossOver
// hands a bottle's variables to what runs in it): Debian's MangoHud writes its frame log into the app's folder,
// and the last run's telemetry is read from it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/crossover/LaunchTelemetry.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/OutputFile.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/HUDVariables.h"
#include "core/text/DecimalNumber.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using patchers::BottleConfigPatcher;
using platform::ChildProcesses;

std::vector<fs::path> csvFiles(const fs::path& folder, bool summaries) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const bool summary = entry.path().filename().string().ends_with("_summary.csv");
        if (entry.path().extension() == ".csv" && summary == summaries) found.push_back(entry.path());
    }
    return found;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) out.push_back(field);
    return out;
}

double number(const std::string& text) { return text::parseDecimalDouble(text).value_or(-1); }

TEST(MangoHudFrameLog, AProgramDrawnWithTheBottlesHUDVariablesGivesTheRunsTelemetry) {
    if (!testing::onPath("vkcube") || !testing::onPath("Xvfb") ||
        !fs::exists("/usr/share/vulkan/implicit_layer.d/MangoHud.json")) {
        TOLVANE_SKIP_MISSING("vulkan-tools, xvfb or mangohud");
    }
    tolvane::testing::TempDir work;
    const fs::path folder = work.path() / "MangoHud";
    fs::create_directories(folder);
    const fs::path config = work.write("cxbottle.conf", "[EnvironmentVariables]\n\"WINEDEBUG\" = \"-all\"\n");
    BottleConfigPatcher::applyEnvironmentVariables(BottleConfigPatcher::hudVariables(true, true, true, folder), config,
                                                   false, "vkcube");
    const std::string written = tolvane::testing::readFile(config);

    const testing::VirtualDisplay display(work.path());
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    std::map<std::string, std::string> environment = {
        {"PATH", "/usr/bin:/bin"}, {"HOME", work.path().string()}, {"DISPLAY", display.name()}};
    for (const char* name : {"MANGOHUD", "MANGOHUD_CONFIG"}) {
        const auto value = BottleConfigPatcher::value(name, written);
        ASSERT_TRUE(value) << name << " is not in the bottle";
        environment[name] = *value;
    }
    const fs::path launchLog = work.path() / "last-launch.log";
    const auto log = platform::OutputFile::createFresh(launchLog);
    auto& children = ChildProcesses::shared();
    const auto program = children.spawn({"vkcube", {}, environment, log ? log->descriptor() : -1});
    ASSERT_TRUE(program.started());
    // MangoHud writes the frame log once its logging time has run out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(patchers::kMangoHudLogSeconds + 30);
    while (csvFiles(folder, true).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(250ms);
    }
    platform::sendTermination(program.pid);
    children.waitForExit(program.pid, 10s);
    const std::vector<fs::path> frameLogs = csvFiles(folder, false);
    ASSERT_EQ(frameLogs.size(), 1u) << "MangoHud wrote no frame log";

    // MangoHud's own figures: its rows, and the time they span (its "elapsed" column is in nanoseconds).
    std::ifstream csv(frameLogs.front());
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(csv, line);) {
        if (!rows.empty() || line.starts_with("fps,")) rows.push_back(fields(line));
    }
    ASSERT_FALSE(rows.empty()) << "the frame log has no column row";
    // The program is ended as soon as the log is there, so its last row may be cut short; the reader skips such
    // rows, and so do these figures.
    const std::size_t columns = rows.front().size();
    std::erase_if(rows, [columns](const std::vector<std::string>& row) { return row.size() != columns; });
    ASSERT_GT(rows.size(), 200u);
    const std::size_t elapsed = rows.front().size() - 1;
    const std::size_t frames = rows.size() - 1;
    const double spanSeconds = (number(rows.back()[elapsed]) - number(rows[1][elapsed])) / 1e9;

    const auto summary = CrossOverEngine::lastRunTelemetry(launchLog, folder);
    ASSERT_TRUE(summary.has_value());
    // The warm-up frames are left out, so the run's count is 20 short of MangoHud's. The average is frames over
    // time, as MangoHud's own clock measured it (its summary file averages the frames' rates instead, which reads
    // higher on an uneven run).
    EXPECT_NEAR(static_cast<double>(summary->frameCount), static_cast<double>(frames - 20), frames * 0.02);
    EXPECT_NEAR(summary->averageFPS, static_cast<double>(frames - 1) / spanSeconds, summary->averageFPS * 0.02);
}

}  // namespace
}  // namespace tolvane::app
