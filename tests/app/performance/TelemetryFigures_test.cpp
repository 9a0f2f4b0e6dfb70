/*
 * Checks the functions that turn measured frame rates, shares and samples into the tints, texts
 * and plot points of the telemetry figures. The band tests pin which side of a limit the limit
 * itself belongs to. The timeline tests follow samples through the steps of a plot: a ceiling for
 * the scale, a thinned list of points numbered from 1, then a smooth curve through such points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/performance/TelemetryFigures.h"
#include "tests/app/performance/NonFiniteFigures.h"

namespace tolvane::app::performance {
namespace {

using tolvane::testing::kInfinity;
using tolvane::testing::kNaN;

// The band is chosen from the unrounded rate: 59.96 prints as 60.0 yet stays teal, one step below
// green. NaN and negative rates end in red.
TEST(TelemetryFigures, FrameRateBandsIncludeTheirLowerBound) {
    const std::vector<std::pair<double, Tint>> cases = {{60, Tint::green},  {59.96, Tint::teal}, {45, Tint::teal},
                                                        {30, Tint::orange}, {29.9, Tint::red},   {kNaN, Tint::red},
                                                        {-1, Tint::red}};
    for (const auto& [fps, tint] : cases) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(fpsBand(fps), tint);
    }
    EXPECT_EQ(fpsText(59.96), "60.0");
}

TEST(TelemetryFigures, ShareBandsIncludeTheirUpperBound) {
    EXPECT_EQ(over16msBand(10.0), Tint::green);
    EXPECT_EQ(over16msBand(10.01), Tint::orange);
    EXPECT_EQ(over16msBand(35.0), Tint::orange);
    EXPECT_EQ(over16msBand(35.1), Tint::red);
    EXPECT_EQ(over33msBand(2.0), Tint::green);
    EXPECT_EQ(over33msBand(10.0), Tint::orange);
    EXPECT_EQ(over33msBand(10.5), Tint::red);
    EXPECT_EQ(shareText(12.5), "12.5%");
}

// A label that matches no other tier, such as "Other", falls to the slowest one.
TEST(TelemetryFigures, TiersAreNamedByTheStartOfTheirLabel) {
    const std::vector<std::tuple<const char*, Tint, const char*>> cases = {
        {"120+ FPS (\u22648.3 ms)", Tint::mint, "120+ FPS"},
        {"60\u2013120 FPS (8.3\u201316.7 ms)", Tint::green, "60–120 FPS"},
        {"30\u201360 FPS (16.7\u201333.4 ms)", Tint::orange, "30–60 FPS"},
        {"<30 FPS (>33.4 ms)", Tint::red, "<30 FPS"},
        {"Other", Tint::red, "<30 FPS"},
    };
    for (const auto& [label, tint, name] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(frameTier(label).tint, tint);
        EXPECT_EQ(frameTier(label).name, name);
    }
}

// The highest finite sample gains 15%: 100 gives 115, while 60 would give 69 and is lifted to 75.
TEST(TelemetryFigures, CeilingIsTheHighestFiniteSampleWithHeadroomAndAtLeast75) {
    EXPECT_EQ(timelineCeiling({60, 100, 80}), 115);
    EXPECT_EQ(timelineCeiling({60}), 75);
    EXPECT_EQ(timelineCeiling({}), 75);
    EXPECT_EQ(timelineCeiling({100, kNaN, kInfinity}), 115);
}

TEST(TelemetryFigures, ShortTimelinesGiveOnePointPerSampleNumberedFromOne) {
    const auto points = timelinePoints({50, 50, 50}, 100);
    ASSERT_EQ(points.size(), 3U);
    EXPECT_EQ(points[0], (TimelinePoint{1, 50}));
    EXPECT_EQ(points[2], (TimelinePoint{3, 50}));
}

TEST(TelemetryFigures, SamplesThatAreNotNumbersAreLeftOutAndKeepTheirNeighboursPlaces) {
    const auto points = timelinePoints({40, kNaN, 41, -kInfinity}, 100);
    EXPECT_EQ(points, (std::vector<TimelinePoint>{{1, 40}, {3, 41}}));
}

TEST(TelemetryFigures, LongTimelinesKeepEveryDipAndTheHighestSampleInPlace) {
    std::vector<double> samples(10'800, 60.0);
    // The wave keeps ordinary samples between 59 and 61, so the 12s and the 144 are clear extremes
    // that thinning has to keep.
    for (std::size_t index = 0; index < samples.size(); ++index) samples[index] += std::sin(index * 0.01);
    const std::vector<std::size_t> dips = {17, 4'000, 4'001, 10'799};
    for (const std::size_t dip : dips) samples[dip] = 12.0;
    samples[7'321] = 144.0;

    const auto points = timelinePoints(samples, 600);
    EXPECT_LE(points.size(), 600U);
    EXPECT_GE(points.size(), 300U);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const TimelinePoint& a, const TimelinePoint& b) { return a.x < b.x; }));
    const auto has = [&points](double x, double y) {
        return std::find(points.begin(), points.end(), TimelinePoint{x, y}) != points.end();
    };
    EXPECT_TRUE(has(18, 12.0));
    EXPECT_TRUE(has(10'800, 12.0));
    // Indexes 4000 and 4001 are neighbours with the same low value, so one point may stand for
    // both.
    EXPECT_TRUE(has(4'001, 12.0) || has(4'002, 12.0));
    EXPECT_TRUE(has(7'322, 144.0));
    // Thinning picks samples instead of averaging them: x less 1 is the index of the sample whose
    // exact value the point holds.
    for (const TimelinePoint& point : points) EXPECT_EQ(point.y, samples[static_cast<std::size_t>(point.x) - 1]);
}

TEST(TelemetryFigures, SmoothCurvePassesThroughEveryPoint) {
    const std::vector<TimelinePoint> points = {{1, 30}, {2, 60}, {3, 45}, {4, 90}};
    const auto curve = smoothCurve(points, 4);
    // Four points leave three gaps of 4 segments, so 3 * 4 + 1 = 13, and point i of the input sits
    // at index 4 * i.
    ASSERT_EQ(curve.size(), 13U);
    for (std::size_t index = 0; index < points.size(); ++index) {
        EXPECT_DOUBLE_EQ(curve[index * 4].x, points[index].x);
        EXPECT_DOUBLE_EQ(curve[index * 4].y, points[index].y);
    }
    // Midway through the first gap the curve must have left 30, and may overshoot 60 by less than
    // a fifth, to 72.
    EXPECT_GT(curve[2].y, 30.0);
    EXPECT_LT(curve[2].y, 60.0 * 1.2);
    EXPECT_EQ(smoothCurve({{1, 5}, {2, 6}}, 4).size(), 2U);
}

}  // namespace
}  // namespace tolvane::app::performance
