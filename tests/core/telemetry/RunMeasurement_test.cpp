/*
 * Measures generated HUD logs and checks the frame count, average and slowest-one-percent figures,
 * then the file reader and the JSON form. The expected numbers rest on one rule: the first 20
 * samples are warm-up and are dropped before anything is computed.
 */
#include "core/telemetry/RunMeasurement.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"
#include "tests/support/TempDir.h"

namespace tolvane::telemetry {
namespace {

// Each line yields one sample, so count is also the number of samples; the blank line after it
// adds none.
std::string lines(const std::string& frameTime, int count) {
    std::string log;
    for (int i = 0; i < count; ++i) log += "metal-HUD: 0,0,0," + frameTime + ",0\n\n";
    return log;
}

TEST(RunMeasurementTest, WarmUpDroppedAndSingleSlowestFrameBelowAHundred) {
    // The 20 frames of 250 ms fill the warm-up exactly. The rest is 99 * 10 + 20 = 1010 ms over
    // 100 frames, or 10.1 ms on average, and one percent of 100 is the single 20 ms frame, hence
    // 50 FPS.
    const std::string log = lines("250", 20) + "other output\n" + lines("10", 99) + lines("20", 1);
    const auto measurement = measureHUDLog(log, 12.5);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 100);
    EXPECT_DOUBLE_EQ(measurement->averageFPS, 1000.0 / 10.1);
    EXPECT_DOUBLE_EQ(measurement->low1FPS, 50);
    EXPECT_EQ(measurement->recordedAtUnix, 12.5);
}

TEST(RunMeasurementTest, TwoHundredFiftyFramesAverageTheTwoSlowest) {
    // 270 samples less 20 leave 250, and 250 / 100 rounds down to 2. The two slowest average (30 +
    // 50) / 2 = 40 ms, which is 25 FPS.
    const auto measurement = measureHUDLog(lines("10", 268) + lines("30", 1) + lines("50", 1), 0);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 250);
    EXPECT_DOUBLE_EQ(measurement->low1FPS, 25);
}

TEST(RunMeasurementTest, FileIsStampedWithItsModificationTime) {
    testing::TempDir dir;
    const auto path = dir.write("last-launch.log", lines("10", 80));
    const auto written = std::filesystem::last_write_time(path);
    const auto measurement = measureHUDLogFile(path);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 60);
    // The file clock may have another epoch than the system clock, so the time is converted before
    // its seconds are compared.
    const double expected =
        std::chrono::duration<double>(std::chrono::file_clock::to_sys(written).time_since_epoch()).count();
    EXPECT_DOUBLE_EQ(measurement->recordedAtUnix, expected);
}

TEST(RunMeasurementTest, JsonFormRoundTripsAndNeedsAllFourMembers) {
    const RunMeasurement measurement{59.5, 41.25, 1200, 1718000000};
    const json::JsonValue document = measurement.toJson(model::DateForm::secondsSince1970);
    EXPECT_EQ(document.to_json_string(),
              "{\"averageFPS\":59.5,\"low1FPS\":41.25,\"frames\":1200,\"recordedAt\":1718000000}");
    EXPECT_EQ(RunMeasurement::fromJson(document, model::DateForm::secondsSince1970), measurement);
    const auto iso = measurement.toJson(model::DateForm::iso8601);
    EXPECT_EQ(iso.get("recordedAt")->as_str(), "2024-06-10T06:13:20Z");
    EXPECT_EQ(RunMeasurement::fromJson(iso, model::DateForm::iso8601), measurement);
    const auto withoutFrames = json::try_parse_json("{\"averageFPS\":1,\"low1FPS\":1,\"recordedAt\":0}");
    EXPECT_THROW(RunMeasurement::fromJson(*withoutFrames, model::DateForm::secondsSince1970), model::DecodeError);
}

TEST(RunMeasurementTest, MissingUnreadableOrEmptyFilesGiveNothing) {
    testing::TempDir dir;
    EXPECT_FALSE(measureHUDLogFile(dir.path() / "missing.log"));
    EXPECT_FALSE(measureHUDLogFile(dir.write("plain.log", "no hud lines here\n")));
    // The 80 good lines alone would give 60 frames; the two trailing bytes, which are not valid
    // UTF-8, make the whole file give nothing.
    EXPECT_FALSE(measureHUDLogFile(dir.write("binary.log", lines("10", 80) + "\xff\xfe")));
}

}  // namespace
}  // namespace tolvane::telemetry
