#include "app/crossover/LaunchTelemetry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/paths/Paths.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// Wine's output with HUD frame lines among other lines: `frames` frames of `ms` milliseconds.
std::string hudLog(int frames, double ms) {
    std::string log = "wine: using the Mac driver\n";
    for (int i = 0; i < frames; ++i) log += "game[42]: metal-HUD: 0,0,0," + std::to_string(ms) + ",0\n";
    return log + "steam: shutting down\n";
}

void stamp(const fs::path& file, std::chrono::system_clock::time_point time) {
    fs::last_write_time(file, std::chrono::file_clock::from_sys(time));
}

TEST(LaunchTelemetry, ReadsTheLaunchLogDatedByItsModificationTime) {
    const fs::path log = Paths::lastLaunchLog();
    fs::create_directories(log.parent_path());
    tolvane::testing::TempDir dir;
    fs::copy_file(dir.write("log", hudLog(200, 16.0)), log, fs::copy_options::overwrite_existing);
    const auto written = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    stamp(log, written);

    const auto summary = CrossOverEngine::lastRunTelemetry();
    ASSERT_TRUE(summary.has_value());
    EXPECT_NEAR(summary->averageFPS, 62.5, 0.01);
    EXPECT_EQ(summary->frameCount, 180u);  // the parser leaves out the first 20 frames as warm-up
    EXPECT_DOUBLE_EQ(summary->recordedAtUnix, 1700000000.0);

    const auto measurement = CrossOverEngine::lastRunMeasurement();
    ASSERT_TRUE(measurement.has_value());
    EXPECT_EQ(*measurement, (telemetry::RunMeasurement{summary->averageFPS, summary->low1FPS, 180, 1700000000.0}));
    fs::remove(log);
}

TEST(LaunchTelemetry, AnExplicitLogReadsTheSameWay) {
    tolvane::testing::TempDir dir;
    const fs::path copy = dir.write("sample.log", hudLog(120, 20.0));
    stamp(copy, std::chrono::system_clock::time_point(std::chrono::seconds(1600000000)));
    const auto measurement = CrossOverEngine::lastRunMeasurement(copy);
    ASSERT_TRUE(measurement.has_value());
    EXPECT_NEAR(measurement->averageFPS, 50.0, 0.01);
    EXPECT_EQ(measurement->frames, 100);
    EXPECT_DOUBLE_EQ(measurement->recordedAtUnix, 1600000000.0);
}

struct AbsentCase {
    std::string name;
    std::optional<std::string> contents;  // none: no file at all
};

void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }

class LaunchTelemetryAbsent : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(LaunchTelemetryAbsent, GivesNothing) {
    tolvane::testing::TempDir dir;
    fs::path file = dir.path() / "missing.log";
    if (GetParam().contents) file = dir.write("last.log", *GetParam().contents);
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(file).has_value());
    EXPECT_FALSE(CrossOverEngine::lastRunMeasurement(file).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchTelemetryAbsent,
                         ::testing::Values(AbsentCase{"NoFile", std::nullopt},
                                           AbsentCase{"NotUtf8", hudLog(200, 16.0) + "\xff\xfe\n"},
                                           AbsentCase{"NoHUDLines", "wine: nothing measured\n"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::app
