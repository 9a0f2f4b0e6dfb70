/*
 * Turns frame rates, shares and sample series into colours, texts and chart points, without any
 * state. For the chart, timelinePoints first thins the samples to a point budget and smoothCurve
 * then adds points between those left, so the drawn curve can hold more points than the budget.
 */
#include "app/performance/TelemetryFigures.h"

#include <algorithm>
#include <cmath>

#include "core/text/FixedNotation.h"

namespace tolvane::app::performance {

Tint fpsBand(double fps) {
    if (fps >= 60) return Tint::green;
    if (fps >= 45) return Tint::teal;
    if (fps >= 30) return Tint::orange;
    return Tint::red;
}

namespace {

// Both limits are inclusive, so with 10 and 35 a share of exactly 10 is green and 10.1 is orange.
// Not-a-number fails both comparisons and ends up red.
Tint shareBand(double percent, double greenUpTo, double orangeUpTo) {
    if (percent <= greenUpTo) return Tint::green;
    if (percent <= orangeUpTo) return Tint::orange;
    return Tint::red;
}

}  // namespace

Tint over16msBand(double percent) { return shareBand(percent, 10, 35); }
Tint over33msBand(double percent) { return shareBand(percent, 2, 10); }

FrameTier frameTier(std::string_view label) {
    if (label.starts_with("120+")) return {Tint::mint, "120+ FPS"};
    if (label.starts_with("60")) return {Tint::green, "60–120 FPS"};
    if (label.starts_with("30")) return {Tint::orange, "30–60 FPS"};
    return {Tint::red, "<30 FPS"};
}

std::string fpsText(double fps) { return text::fixedNotation(fps, 1); }
std::string shareText(double percent) { return text::fixedNotation(percent, 1) + "%"; }

double timelineCeiling(const std::vector<double>& samples) {
    double highest = 0;
    for (const double sample : samples) {
        if (std::isfinite(sample)) highest = std::max(highest, sample);
    }
    // A highest sample of 90 gives 103.5 and so 104; 60 gives 69, which the floor lifts to 75, as
    // it does an empty series.
    return std::max(std::ceil(highest * 1.15), 75.0);
}

std::vector<TimelinePoint> timelinePoints(const std::vector<double>& samples, std::size_t maxPoints) {
    std::vector<TimelinePoint> finite;
    finite.reserve(samples.size());
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // x comes from the position in the full series, so a skipped sample leaves a gap instead
        // of shifting the later ones.
        if (std::isfinite(samples[index])) finite.push_back({static_cast<double>(index + 1), samples[index]});
    }
    // Below two points there would be no bucket to divide by, so such a budget returns the whole
    // series.
    if (finite.size() <= maxPoints || maxPoints < 2) return finite;

    // Each bucket gives its lowest and highest sample, in the order they ran.
    const std::size_t buckets = maxPoints / 2;
    std::vector<TimelinePoint> reduced;
    reduced.reserve(buckets * 2);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        // Multiplying before dividing spreads the remainder and leaves no sample out: 10 points in
        // 3 buckets give 0–3, 3–6 and 6–10. As there are more points than maxPoints, each bucket
        // holds at least two.
        const std::size_t begin = bucket * finite.size() / buckets;
        const std::size_t end = (bucket + 1) * finite.size() / buckets;
        const auto first = finite.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = finite.begin() + static_cast<std::ptrdiff_t>(end);
        // minmax_element returns the first lowest and the last highest element, so a bucket of
        // equal samples yields its two ends.
        const auto [low, high] =
            std::minmax_element(first, last, [](const TimelinePoint& a, const TimelinePoint& b) { return a.y < b.y; });
        if (low == high) {
            reduced.push_back(*low);
        } else if (low->x < high->x) {
            reduced.push_back(*low);
            reduced.push_back(*high);
        } else {
            reduced.push_back(*high);
            reduced.push_back(*low);
        }
    }
    return reduced;
}

std::vector<TimelinePoint> smoothCurve(const std::vector<TimelinePoint>& points, int steps) {
    if (points.size() < 3 || steps < 2) return points;
    std::vector<TimelinePoint> curve;
    curve.reserve((points.size() - 1) * static_cast<std::size_t>(steps) + 1);
    // Clamping the index repeats the end points as the missing outer neighbours of the first and
    // last segments.
    const auto at = [&points](std::ptrdiff_t index) {
        return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, std::ssize(points) - 1))];
    };
    for (std::ptrdiff_t segment = 0; segment + 1 < std::ssize(points); ++segment) {
        const TimelinePoint p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
        for (int step = 0; step < steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            const double t2 = t * t, t3 = t2 * t;
            const auto blend = [&](double a, double b, double c, double d) {
                // At t = 0 this reduces to b, so the curve passes through each given point.
                // Halfway between 10 and 20, with 0 before and 20 after, it gives 15.625.
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            curve.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // Each segment stops short of t = 1 because the next one starts there; only the final point
    // has to be added. Three points with 4 steps make 9.
    curve.push_back(points.back());
    return curve;
}

}  // namespace tolvane::app::performance
