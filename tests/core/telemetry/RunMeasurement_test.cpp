#include "core/telemetry/RunMeasurement.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"

namespace tolvane::telemetry {
namespace {

std::string lines(const std::string& frameTime, int count) {
    std::string log;
    for (int i = 0; i < count; ++i) log += "metal-HUD: 0,0,0," + frameTime + ",0\n\n";
    return log;
}

TEST(RunMeasurementTest, WarmUpDroppedAndSingleSlowestFrameBelowAHundred) {
    const std::string log = lines("250", 20) + "other output\n" + lines("10", 99) + lines("20", 1);
    const auto measurement = measureHudLog(log, 12.5);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 100);
    EXPECT_DOUBLE_EQ(measurement->averageFPS, 1000.0 / 10.1);
    EXPECT_DOUBLE_EQ(measurement->low1FPS, 50);
    EXPECT_EQ(measurement->recordedAtUnix, 12.5);
}

TEST(RunMeasurementTest, TwoHundredFiftyFramesAverageTheTwoSlowest) {
    const auto measurement = measureHudLog(lines("10", 268) + lines("30", 1) + lines("50", 1), 0);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 250);
    EXPECT_DOUBLE_EQ(measurement->low1FPS, 25);
}

TEST(RunMeasurementTest, FileIsStampedWithItsModificationTime) {
    testing::TempDir dir;
    const auto path = dir.write("last-launch.log", lines("10", 80));
    const auto written = std::filesystem::last_write_time(path);
    const auto measurement = measureHudLogFile(path);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 60);
    const double expected =
        std::chrono::duration<double>(std::chrono::file_clock::to_sys(written).time_since_epoch()).count();
    EXPECT_DOUBLE_EQ(measurement->recordedAtUnix, expected);
}

TEST(RunMeasurementTest, MissingUnreadableOrEmptyFilesGiveNothing) {
    testing::TempDir dir;
    EXPECT_FALSE(measureHudLogFile(dir.path() / "missing.log"));
    EXPECT_FALSE(measureHudLogFile(dir.write("plain.log", "no hud lines here\n")));
    EXPECT_FALSE(measureHudLogFile(dir.write("binary.log", lines("10", 80) + "\xff\xfe")));
}

}  // namespace
}  // namespace tolvane::telemetry
