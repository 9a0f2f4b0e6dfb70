/*
 * Checks how a finished run's frame rates are read back, either from HUD lines in the launch log
 * or from a CSV frame log in a separate folder. The helpers generate logs with one constant frame
 * time, so the expected average is simply 1000 divided by the milliseconds. Modification times are
 * set by hand, because they supply the recorded date and decide which frame log belongs to the
 * run. HUD lines are preferred, and the frame logs answer when the launch log has none. The
 * parameterised cases at the end cover single logs that must give no result.
 */
#include "app/crossover/LaunchTelemetry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/paths/Paths.h"
#include "core/files/FileTimes.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

// Wine's output with HUD frame lines among other lines: `frames` frames of `ms` milliseconds.
std::string hudLog(int frames, double ms) {
    std::string log = "wine: using the Mac driver\n";
    // The frame time is the fourth of the five comma-separated values, and std::to_string prints
    // it with six decimals, so 16.0 becomes 16.000000.
    for (int i = 0; i < frames; ++i) log += "game[42]: metal-HUD: 0,0,0," + std::to_string(ms) + ",0\n";
    return log + "steam: shutting down\n";
}

void stamp(const fs::path& file, std::chrono::system_clock::time_point time) {
    // last_write_time expects the file clock, so the system time is converted first.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(time));
}

TEST(LaunchTelemetry, ReadsTheLaunchLogDatedByItsModificationTime) {
    // The calls without arguments read this fixed path, so the test has to put its log there and
    // not only in a temporary folder.
    const fs::path log = Paths::lastLaunchLog();
    fs::create_directories(log.parent_path());
    tolvane::testing::TempDir dir;
    fs::copy_file(dir.write("log", hudLog(200, 16.0)), log, fs::copy_options::overwrite_existing);
    // A whole number of seconds survives the file system's rounding, which allows the exact
    // comparison below.
    const auto written = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    stamp(log, written);

    const auto summary = CrossOverEngine::lastRunTelemetry();
    ASSERT_TRUE(summary.has_value());
    // 1000 / 16 ms = 62.5 frames per second.
    EXPECT_NEAR(summary->averageFPS, 62.5, 0.01);
    EXPECT_EQ(summary->frameCount, 180u);  // the parser leaves out the first 20 frames as warm-up
    EXPECT_DOUBLE_EQ(summary->recordedAtUnix, 1700000000.0);

    const auto measurement = CrossOverEngine::lastRunMeasurement();
    ASSERT_TRUE(measurement.has_value());
    EXPECT_EQ(*measurement, (telemetry::RunMeasurement{summary->averageFPS, summary->low1FPS, 180, 1700000000.0}));
    // Left in place, this log would be found by later calls that read the default path.
    fs::remove(log);
}

TEST(LaunchTelemetry, AnExplicitLogReadsTheSameWay) {
    tolvane::testing::TempDir dir;
    const fs::path copy = dir.write("sample.log", hudLog(120, 20.0));
    stamp(copy, std::chrono::system_clock::time_point(std::chrono::seconds(1600000000)));
    const auto measurement = CrossOverEngine::lastRunMeasurement(copy);
    ASSERT_TRUE(measurement.has_value());
    EXPECT_NEAR(measurement->averageFPS, 50.0, 0.01);
    // 120 frames less the 20 of warm-up leave 100.
    EXPECT_EQ(measurement->frames, 100);
    EXPECT_DOUBLE_EQ(measurement->recordedAtUnix, 1600000000.0);
}

// MangoHud's frame log of the 0.6 series: `frames` frames of `ms` milliseconds (frame times in microseconds).
std::string frameLog(int frames, double ms) {
    std::string csv =
        "os,cpu,gpu,ram,kernel,driver,cpuscheduler\nDebian,AMD EPYC,,1,6.1,,\n"
        "fps,frametime,cpu_load,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,gpu_mem_clock,gpu_vram_used,gpu_power,"
        "ram_used,elapsed\n";
    for (int i = 0; i < frames; ++i) {
        // For 20 ms the row begins with 50.000000 frames per second and a frame time of 20000
        // microseconds.
        csv += std::to_string(1000.0 / ms) + "," + std::to_string(static_cast<int>(ms * 1000)) +
               ",6.1,0,0,0,0,0,0,0,0.22," + std::to_string(i * 16666667) + "\n";
    }
    return csv;
}

// Provides a launch log without HUD lines and an empty frame log folder, so a result can come only
// from what a test adds.
class LaunchTelemetryFrameLog : public ::testing::Test {
protected:
    LaunchTelemetryFrameLog() {
        // Opening an output stream does not create missing folders, so this one must exist before
        // the first frame log is written.
        fs::create_directories(frameLogs);
        launchLog = dir.write("last-launch.log", "wine: no HUD lines here\n");
    }

    fs::path writeFrameLog(const std::string& name, const std::string& csv,
                           std::chrono::system_clock::time_point written) {
        const fs::path file = frameLogs / name;
        // The temporary stream is closed at the end of this statement. The stamp must come after
        // that, since a later flush would change the modification time again.
        std::ofstream(file, std::ios::binary) << csv;
        stamp(file, written);
        return file;
    }

    tolvane::testing::TempDir dir;
    // Members are initialised in the order of their declaration, so dir has to stay above this
    // one.
    fs::path frameLogs = dir.path() / "MangoHud";
    fs::path launchLog;
    // An hour ahead puts the frame logs clearly after the launch log that the constructor writes.
    std::chrono::system_clock::time_point later = std::chrono::system_clock::now() + std::chrono::hours(1);
};

TEST_F(LaunchTelemetryFrameLog, WithoutHUDLinesTheNewestFrameLogOfTheRunAnswers) {
    writeFrameLog("game_2026-12-19_10-00-00.csv", frameLog(200, 20.0), later);
    writeFrameLog("game_2026-12-19_10-05-00.csv", frameLog(120, 10.0), later + std::chrono::seconds(5));
    // The summary is the newest CSV of the three but holds no frame rows. Choosing by time alone
    // would pick it and lose the 100 frames per second of the log before it.
    writeFrameLog("game_2026-12-19_10-06-00_summary.csv", "0.1% Min FPS,Average FPS\n1,2\n",
                  later + std::chrono::seconds(9));
    const auto summary = CrossOverEngine::lastRunTelemetry(launchLog, frameLogs);
    ASSERT_TRUE(summary.has_value());
    EXPECT_NEAR(summary->averageFPS, 100.0, 0.01);
    EXPECT_EQ(summary->frameCount, 100u);
    // The date is the chosen frame log's modification time, not the launch log's. The tolerance
    // allows for file systems that store coarser times.
    EXPECT_NEAR(summary->recordedAtUnix,
                std::chrono::duration<double>((later + std::chrono::seconds(5)).time_since_epoch()).count(), 1e-3);
}

TEST_F(LaunchTelemetryFrameLog, HUDLinesAnswerFirst) {
    launchLog = dir.write("last-launch.log", hudLog(200, 16.0));
    writeFrameLog("game.csv", frameLog(200, 20.0), later);
    const auto summary = CrossOverEngine::lastRunTelemetry(launchLog, frameLogs);
    ASSERT_TRUE(summary.has_value());
    // 62.5 comes from the 16 ms HUD lines; the frame log, though newer, would have given 50.
    EXPECT_NEAR(summary->averageFPS, 62.5, 0.01);
}

// The game writes into the launch log too, and what it writes need not be UTF-8: the log still dates the run.
TEST_F(LaunchTelemetryFrameLog, ALaunchLogThatIsNotTextStillFindsTheRunsFrameLog) {
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text.
    launchLog = dir.write("last-launch.log", "wine handed the game on\n\xff\xfe game output\n");
    writeFrameLog("game.csv", frameLog(120, 10.0), later);
    const auto summary = CrossOverEngine::lastRunTelemetry(launchLog, frameLogs);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->frameCount, 100u);
}

TEST_F(LaunchTelemetryFrameLog, AFrameLogOfAnEarlierRunIsNotThisRunsTelemetry) {
    // The launch log's creation time is what separates this run from earlier ones, so without it
    // the case cannot be shown.
    if (!files::creationTime(launchLog)) GTEST_SKIP() << "this file system records no birth times";
    writeFrameLog("game.csv", frameLog(200, 20.0), std::chrono::system_clock::now() - std::chrono::hours(24));
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(launchLog, frameLogs).has_value());
}

TEST_F(LaunchTelemetryFrameLog, NoFrameLogOrTooFewFramesIsNoTelemetry) {
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(launchLog, frameLogs).has_value());
    // 50 frames less 20 of warm-up leave 30, which is too few, while the 100 left in other tests
    // are enough.
    writeFrameLog("game.csv", frameLog(50, 20.0), later);
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(launchLog, frameLogs).has_value());
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(dir.path() / "no-launch.log", frameLogs).has_value());
}

struct AbsentCase {
    std::string name;
    std::optional<std::string> contents;  // none: no file at all
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// contents.
void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }

class LaunchTelemetryAbsent : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(LaunchTelemetryAbsent, GivesNothing) {
    tolvane::testing::TempDir dir;
    fs::path file = dir.path() / "missing.log";
    // Only a case without contents keeps the path of a file that was never created; an empty
    // string would still create one.
    if (GetParam().contents) file = dir.write("last.log", *GetParam().contents);
    EXPECT_FALSE(CrossOverEngine::lastRunTelemetry(file).has_value());
    EXPECT_FALSE(CrossOverEngine::lastRunMeasurement(file).has_value());
}

// The NotUtf8 case carries 200 good HUD frames, so only the two bytes at its end can be the reason
// for no result.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchTelemetryAbsent,
                         ::testing::Values(AbsentCase{"NoFile", std::nullopt},
                                           AbsentCase{"NotUtf8", hudLog(200, 16.0) + "\xff\xfe\n"},
                                           AbsentCase{"NoHUDLines", "wine: nothing measured\n"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::app
