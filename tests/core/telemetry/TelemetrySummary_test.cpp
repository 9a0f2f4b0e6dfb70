/*
 * Generates HUD logs from lists of frame times and checks the summary computed from them:
 * averages, median, slowest frames, bands, timeline and JSON text. Several tests run the same log
 * through the run measurement too, to show where both agree and where their line and marker rules
 * part. The lists carry 20 extra leading frames, because that many are dropped as warm-up. The
 * last test compares the figures with ones computed from a sorted copy.
 */
#include "core/telemetry/TelemetrySummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/telemetry/RunMeasurement.h"

namespace tolvane::telemetry {
namespace {

// std::to_string writes six decimals, so 16 becomes 16.000000 and finer digits are lost; frame
// times in these tests should need no more than that.
std::string hudLog(const std::vector<double>& frameTimes) {
    std::string log;
    for (double ms : frameTimes) log += "game[42]: metal-HUD: 0,0,0," + std::to_string(ms) + ",0\n";
    return log;
}

std::vector<double> repeated(double ms, std::size_t count) { return std::vector<double>(count, ms); }

std::vector<double> concat(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 80 samples less 20 leave 60, and 1000 / 16 is 62.5 FPS for every figure. With 60 frames each
// timeline point covers a single frame, so the timeline has 60 points.
TEST(TelemetrySummaryTest, EightyLinesOfSixteenMilliseconds) {
    const auto summary = parseTelemetryLog(hudLog(repeated(16.0, 80)), 1700000000.5);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->frameCount, 60u);
    EXPECT_DOUBLE_EQ(summary->averageFPS, 62.5);
    EXPECT_DOUBLE_EQ(summary->medianFPS, 62.5);
    EXPECT_DOUBLE_EQ(summary->low1FPS, 62.5);
    EXPECT_DOUBLE_EQ(summary->low01FPS, 62.5);
    EXPECT_EQ(summary->framesOver16msPct, 0);
    EXPECT_EQ(summary->framesOver33msPct, 0);
    ASSERT_EQ(summary->buckets.size(), 4u);
    EXPECT_EQ(summary->buckets[1], (FrameTimeBucket{std::string(kBucketLabels[1]), 60, 100}));
    EXPECT_EQ(summary->buckets[0].count + summary->buckets[2].count + summary->buckets[3].count, 0u);
    EXPECT_EQ(summary->fpsTimeline, repeated(62.5, 60));
    EXPECT_EQ(summary->recordedAtUnix, 1700000000.5);
    EXPECT_TRUE(toJson(*summary).to_json_string().starts_with(
        "{\"averageFPS\":62.5,\"medianFPS\":62.5,\"low1FPS\":62.5,\"low01FPS\":62.5,\"framesOver16msPct\":0,"
        "\"framesOver33msPct\":0,\"frameCount\":60,\"buckets\":[{\"label\":"));
    EXPECT_NE(toJson(*summary).to_json_string().find(
                  "{\"label\":\"60\u2013120 FPS (8.3\u201316.7 ms)\",\"count\":60,\"percentage\":100}"),
              std::string::npos);
}

// An empty frameCount means that neither the summary nor the measurement may give a result.
struct CountCase {
    const char* name;
    std::vector<double> frameTimes;
    std::optional<std::uint64_t> frameCount;
};

class SampleCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(SampleCountTest, NeedsSixtySamplesAndFortyUsable) {
    const CountCase& c = GetParam();
    const auto summary = parseTelemetryLog(hudLog(c.frameTimes), 0);
    const auto measurement = measureHUDLog(hudLog(c.frameTimes), 0);
    ASSERT_EQ(summary.has_value(), c.frameCount.has_value());
    ASSERT_EQ(measurement.has_value(), c.frameCount.has_value());
    if (c.frameCount) {
        EXPECT_EQ(summary->frameCount, *c.frameCount);
        EXPECT_EQ(static_cast<std::uint64_t>(measurement->frames), *c.frameCount);
    }
}

// Warm-up is dropped before stalls are taken out. In SixtyWithOneStall 40 frames remain after
// warm-up and the 600 ms one is removed, leaving 39, one too few. In StallInWarmUpIgnored the
// stall is among the first 20, so 40 remain; removing stalls first would leave 59 - 20 = 39 there
// as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleCountTest,
    ::testing::Values(CountCase{"FiftyNine", repeated(10, 59), std::nullopt}, CountCase{"Sixty", repeated(10, 60), 40},
                      CountCase{"SixtyWithOneStall", concat(repeated(10, 59), {600}), std::nullopt},
                      CountCase{"StallInWarmUpIgnored", concat({600}, repeated(10, 59)), 40},
                      CountCase{"Empty", {}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(TelemetrySummaryTest, BucketEdges) {
    const std::vector<double> probes = {8.34, 8.35, 16.7, 33.4, 33.5};
    std::vector<double> frames = repeated(10, 20);
    for (int i = 0; i < 8; ++i) frames.insert(frames.end(), probes.begin(), probes.end());
    const auto summary = parseTelemetryLog(hudLog(frames), 0);
    ASSERT_TRUE(summary);
    // Per round: 8.34 in the first band, 8.35 and 16.7 in the second, 33.4 in the third, 33.5 in the fourth.
    EXPECT_EQ(summary->buckets[0].count, 8u);
    EXPECT_EQ(summary->buckets[1].count, 16u);
    EXPECT_EQ(summary->buckets[2].count, 8u);
    EXPECT_EQ(summary->buckets[3].count, 8u);
    EXPECT_DOUBLE_EQ(summary->framesOver16msPct, 40);
    EXPECT_DOUBLE_EQ(summary->framesOver33msPct, 20);
    EXPECT_DOUBLE_EQ(summary->buckets[1].percentage, 40);
}

struct TimelineCase {
    std::size_t n;
    std::size_t points;
};

class TimelineTest : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineTest, ChunksOfAFortyEighthOfTheRun) {
    const auto summary = parseTelemetryLog(hudLog(repeated(10, GetParam().n + 20)), 0);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->frameCount, GetParam().n);
    EXPECT_EQ(summary->fpsTimeline.size(), GetParam().points);
}

// A chunk holds n / 48 frames rounded down, but at least one, and a shorter last chunk still gives
// a point. 95 frames give chunks of 1 and 95 points, 96 give chunks of 2 and 48 points, and 143
// give 71 full chunks and one of a single frame, 72 in all.
INSTANTIATE_TEST_SUITE_P(Sizes, TimelineTest,
                         ::testing::Values(TimelineCase{40, 40}, TimelineCase{95, 95}, TimelineCase{96, 48},
                                           TimelineCase{100, 50}, TimelineCase{200, 50}, TimelineCase{143, 72}));

TEST(TelemetrySummaryTest, TimelineAveragesEachChunkInLogOrder) {
    // n = 200: chunks of 4 frames. The first chunk averages 10 and 30 ms, the second is all 5 ms.
    std::vector<double> run = {10, 30, 10, 30, 5, 5, 5, 5};
    run.resize(200, 20);
    const auto summary = parseTelemetryLog(hudLog(concat(repeated(1, 20), run)), 0);
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->fpsTimeline.size(), 50u);
    // Frame times are averaged before the division: 10, 30, 10 and 30 average 20 ms, or 50 FPS.
    // Averaging the rates 100 and 33.3 would give about 66.7.
    EXPECT_DOUBLE_EQ(summary->fpsTimeline[0], 50);
    EXPECT_DOUBLE_EQ(summary->fpsTimeline[1], 200);
    EXPECT_DOUBLE_EQ(summary->fpsTimeline[2], 50);
}

// The two slowest frames average 45 ms and the single slowest is 50 ms. Both middle frames of the
// sorted 200 are 10 ms, so the slow ones leave the median at 100 FPS.
TEST(TelemetrySummaryTest, SlowestOnePercentAndPointOnePercent) {
    // n = 200 frames: g = 2, o = 1. Median of the even count averages the two middle frames.
    std::vector<double> run = repeated(10, 198);
    run.push_back(40);
    run.push_back(50);
    const auto summary = parseTelemetryLog(hudLog(concat(repeated(10, 20), run)), 0);
    ASSERT_TRUE(summary);
    EXPECT_DOUBLE_EQ(summary->low1FPS, 1000.0 / 45);
    EXPECT_DOUBLE_EQ(summary->low01FPS, 1000.0 / 50);
    EXPECT_DOUBLE_EQ(summary->medianFPS, 100);
}

TEST(TelemetrySummaryTest, FirstAndLastMarkerReadTheSameLogDifferently) {
    // Each line carries 10 ms after its first marker and 20 ms after its last.
    std::string log;
    // Counted from the first marker, 20 falls at field 8, where no frame time is read; counted
    // from the last, it is at field 3.
    for (int i = 0; i < 80; ++i) log += "metal-HUD: 0,0,0,10,0,x metal-HUD: a,b,c,20,y\n";
    const auto measurement = measureHUDLog(log, 0);
    const auto summary = parseTelemetryLog(log, 0);
    ASSERT_TRUE(measurement && summary);
    EXPECT_DOUBLE_EQ(measurement->averageFPS, 100);
    EXPECT_DOUBLE_EQ(summary->averageFPS, 50);
}

// The summary does not break lines at CR and reads from the last marker, so it gets one sample,
// far below the 60 it needs. The measurement breaks at CR and gets 80, of which 60 remain.
TEST(TelemetrySummaryTest, CarriageReturnOnlyLogIsOneLineForTheSummary) {
    std::string log;
    for (int i = 0; i < 80; ++i) log += "metal-HUD: 0,0,0,16,0\r";
    EXPECT_FALSE(parseTelemetryLog(log, 0));
    const auto measurement = measureHUDLog(log, 0);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->frames, 60);
}

}  // namespace
}  // namespace tolvane::telemetry

namespace tolvane::telemetry {
namespace {

// Straightforward figures from a sorted copy, to check the compact frame store against, including a log with
// more distinct frame times than the compact store names.
TEST(TelemetrySummaryTest, MatchesSortedReferenceWithManyDistinctFrameTimes) {
    for (const std::size_t distinct : {std::size_t{300}, std::size_t{70000}}) {
        std::vector<double> run;
        // 7919 shares no factor with 300 or 70000, so the remainders reach every value below
        // distinct, in scattered order. With 70000 the last 20 frames repeat the first 20, so once
        // warm-up is dropped each value occurs exactly once.
        for (std::size_t i = 0; i < 70020; ++i) run.push_back(1.0 + static_cast<double>((i * 7919) % distinct) * 0.001);
        const auto summary = parseTelemetryLog(hudLog(run), 0);
        ASSERT_TRUE(summary);

        std::vector<double> sorted(run.begin() + 20, run.end());
        std::sort(sorted.begin(), sorted.end());
        // Mean frame time from index first to the end of the ascending copy: 0 averages the whole
        // run, a later index only the slowest frames. Frames are added in ascending order, which
        // matters because the results are compared exactly and each addition rounds.
        const auto meanFrom = [&](std::size_t first) {
            double sum = 0;
            for (std::size_t i = first; i < sorted.size(); ++i) sum += sorted[i];
            return sum / static_cast<double>(sorted.size() - first);
        };
        const std::size_t n = sorted.size();
        EXPECT_EQ(summary->frameCount, n);
        EXPECT_EQ(summary->averageFPS, 1000.0 / meanFrom(0)) << distinct;
        EXPECT_EQ(summary->medianFPS, 1000.0 / ((sorted[n / 2 - 1] + sorted[n / 2]) * 0.5)) << distinct;
        // With n = 70000 this covers the slowest 700 frames, starting at index 69300; the next
        // check covers the slowest 70.
        EXPECT_EQ(summary->low1FPS, 1000.0 / meanFrom(n - n / 100)) << distinct;
        EXPECT_EQ(summary->low01FPS, 1000.0 / meanFrom(n - n / 1000)) << distinct;
    }
}

}  // namespace
}  // namespace tolvane::telemetry
