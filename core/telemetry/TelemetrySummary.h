#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"

namespace tolvane::telemetry {

// One band of the frame-time distribution. In a list, a bucket is identified by its label.
struct FrameTimeBucket {
    std::string label;
    std::uint64_t count = 0;
    double percentage = 0;

    friend bool operator==(const FrameTimeBucket&, const FrameTimeBucket&) = default;
};

// The frame-time analysis of one run.
struct TelemetrySummary {
    double averageFPS = 0;
    double medianFPS = 0;
    double low1FPS = 0;
    double low01FPS = 0;
    double framesOver16msPct = 0;
    double framesOver33msPct = 0;
    std::uint64_t frameCount = 0;
    std::vector<FrameTimeBucket> buckets;  // always the four bands, fastest first
    std::vector<double> fpsTimeline;       // frame rate over the run, in log order
    double recordedAtUnix = 0;             // seconds since 1970-01-01 UTC, as handed in

    friend bool operator==(const TelemetrySummary&, const TelemetrySummary&) = default;
};

// The labels of the four bands. The first band ends at 8.34 ms although its label reads 8.3.
inline constexpr std::string_view kBucketLabels[4] = {
    "120+ FPS (\u22648.3 ms)",
    "60\u2013120 FPS (8.3\u201316.7 ms)",
    "30\u201360 FPS (16.7\u201333.4 ms)",
    "<30 FPS (>33.4 ms)",
};

// The summary of the launch log's HUD lines (last marker of a line, lines broken at line feeds), or absent
// when the log holds too few usable frame times.
std::optional<TelemetrySummary> parseTelemetryLog(std::string_view log, double recordedAtUnix);

// The same summary, by the same rules, of the frames of a MangoHud CSV frame log.
std::optional<TelemetrySummary> parseMangoHudLog(std::string_view csv, double recordedAtUnix);

// The library's document: the ten members in the order of the record, "recordedAtUnix" last.
json::JsonValue toJson(const TelemetrySummary& summary);
// The same members with the recording time written as `dateKey` with `date` (files keep their own date form).
json::JsonValue toJson(const TelemetrySummary& summary, std::string_view dateKey, json::JsonValue date);
json::JsonValue toJson(const FrameTimeBucket& bucket);

}  // namespace tolvane::telemetry
