#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/modelbase/Tint.h"

// The figures of the telemetry workspace: colour bands of frame rates and frame shares, the short names of the
// frame-time tiers, and the timeline's scale and the points it draws.
namespace tolvane::app::performance {

// 60 and up green, 45 teal, 30 orange, anything else red (not-a-number included).
Tint fpsBand(double fps);
// Frames over 16.7 ms: up to 10 green, up to 35 orange, above red. Over 33.4 ms: up to 2, up to 10.
Tint over16msBand(double percent);
Tint over33msBand(double percent);

// A frame-time tier by the start of its label: "120+" mint, "60" green, "30" orange, anything else red.
struct FrameTier {
    Tint tint = Tint::red;
    std::string_view name;
};
FrameTier frameTier(std::string_view label);

// A frame rate and a share with one decimal and a decimal point: "59.9", "12.5%".
std::string fpsText(double fps);
std::string shareText(double percent);

// The top of the timeline's scale: the highest finite sample times 1.15, rounded up, and at least 75.
double timelineCeiling(const std::vector<double>& samples);

struct TimelinePoint {
    double x = 0;  // the sample's position, counted from 1
    double y = 0;

    friend bool operator==(const TimelinePoint&, const TimelinePoint&) = default;
};

// The points the timeline draws. Samples that are not finite numbers are left out. Up to `maxPoints` samples give
// one point each; more are reduced bucket by bucket to each bucket's lowest and highest sample, in run order, so
// every dip and the highest sample stay where they were.
std::vector<TimelinePoint> timelinePoints(const std::vector<double>& samples, std::size_t maxPoints);

// A smooth curve through the points (a Catmull–Rom spline, `steps` segments between neighbours), which the area
// and the line of the chart both follow. The first and last points stay.
std::vector<TimelinePoint> smoothCurve(const std::vector<TimelinePoint>& points, int steps);

}  // namespace tolvane::app::performance
