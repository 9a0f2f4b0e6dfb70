/*
 * Turns a frame log into the figures of one run and writes them as JSON. The two parsers gather
 * frame times in different ways, then pass them with the recording time to summarize, which gives
 * up when there are none or a mean is not positive. Rates come from inverted mean times, shares
 * from four band counts, and the timeline from sums over consecutive frames. The JSON writers
 * share one member order and let the caller choose the date's key and value.
 */
#include "core/telemetry/TelemetrySummary.h"

#include <algorithm>
#include <array>

#include "core/telemetry/FrameTimeStatistics.h"
#include "core/telemetry/HUDLogReader.h"
#include "core/telemetry/LogPieces.h"
#include "core/telemetry/MangoHudLogReader.h"

namespace tolvane::telemetry {
namespace {

// Ascending and inclusive: the three edges make four bands, which must stay in step with
// kBucketLabels.
constexpr std::array<double, 3> kBucketUpperEdgesMs = {8.34, 16.7, 33.4};
constexpr std::size_t kTimelineTargetPoints = 48;
constexpr double kShortestTimelineFrameMs = 0.1;

// The first edge not below the time gives the index: 8.34 gives 0, 16.7 gives 1 and 20 gives 2; 40
// lies past the last edge and gives 3.
std::size_t bucketIndex(double ms) {
    return static_cast<std::size_t>(
        std::find_if(kBucketUpperEdgesMs.begin(), kBucketUpperEdgesMs.end(), [ms](double edge) { return ms <= edge; }) -
        kBucketUpperEdgesMs.begin());
}

double percentOf(std::uint64_t count, std::size_t total) {
    return static_cast<double>(count) * 100.0 / static_cast<double>(total);
}

double timelinePoint(double chunkSum, std::size_t chunkLength) {
    // The 0.1 ms floor caps a point at 10000 FPS and keeps a sum of 0 from dividing by zero. 160
    // ms over 10 frames give 62.5 FPS.
    return 1000.0 / std::max(chunkSum / static_cast<double>(chunkLength), kShortestTimelineFrameMs);
}

std::optional<TelemetrySummary> summarize(const std::optional<UsableFrameTimes>& frames, double recordedAtUnix) {
    if (!frames) return std::nullopt;
    const std::size_t n = frames->size();
    const double mean = frames->mean();
    const double worst1 = frames->meanOfSlowest(n / 100);
    // Whole-number division: of 2500 frames, the slowest 25 enter the 1% figure and the slowest 2
    // this one.
    const double worst01 = frames->meanOfSlowest(n / 1000);
    if (!(mean > 0) || !(worst1 > 0) || !(worst01 > 0)) return std::nullopt;

    TelemetrySummary summary;
    // A bucket holds whole distinct frame times, so it is counted from them; the timeline averages consecutive
    // chunks of about a 48th of the run (the last chunk may be shorter).
    std::array<std::uint64_t, 4> counts{};
    frames->forEachAscending([&](double ms, std::size_t frameCount) { counts[bucketIndex(ms)] += frameCount; });
    // 1010 frames give chunks of 21 and so 49 points, the last over 2 frames. Below 48 frames the
    // quotient is 0 and is raised to 1, a point for each frame.
    const std::size_t chunk = std::max<std::size_t>(n / kTimelineTargetPoints, 1);
    const std::vector<double> chunkSums = frames->chunkSums(chunk);
    summary.fpsTimeline.reserve(chunkSums.size());
    for (std::size_t i = 0; i < chunkSums.size(); ++i) {
        summary.fpsTimeline.push_back(timelinePoint(chunkSums[i], std::min(chunk, n - i * chunk)));
    }

    summary.averageFPS = 1000.0 / mean;
    summary.medianFPS = 1000.0 / frames->median();
    summary.low1FPS = 1000.0 / worst1;
    summary.low01FPS = 1000.0 / worst01;
    // Both shares follow the band edges, so they count frames above 16.7 ms and above 33.4 ms; the
    // slowest band enters both.
    summary.framesOver16msPct = percentOf(counts[2] + counts[3], n);
    summary.framesOver33msPct = percentOf(counts[3], n);
    summary.frameCount = n;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        summary.buckets.push_back({std::string(kBucketLabels[i]), counts[i], percentOf(counts[i], n)});
    }
    summary.recordedAtUnix = recordedAtUnix;
    return summary;
}

}  // namespace

std::optional<TelemetrySummary> parseTelemetryLog(std::string_view log, double recordedAtUnix) {
    return summarize(UsableFrameTimes::read(log, kTelemetrySummaryRules), recordedAtUnix);
}

std::optional<TelemetrySummary> parseMangoHudLog(std::string_view csv, double recordedAtUnix) {
    // The row counts the reader returns are dropped, so an absent summary does not tell a missing
    // header from too few frames.
    return summarize(
        UsableFrameTimes::collect(
            [csv](PiecedValues& samples) { readMangoHudFrameTimes(csv, samples, piecesForLog(csv)); }, csv.size() / 48),
        recordedAtUnix);
}

json::JsonValue toJson(const FrameTimeBucket& bucket) {
    json::JsonValue out = json::JsonValue::object();
    out.add("label", bucket.label);
    out.add("count", bucket.count);
    out.add("percentage", bucket.percentage);
    return out;
}

json::JsonValue toJson(const TelemetrySummary& summary) {
    // Keeps the recording time as plain seconds, so no date form is needed here.
    return toJson(summary, "recordedAtUnix", summary.recordedAtUnix);
}

json::JsonValue toJson(const TelemetrySummary& summary, std::string_view dateKey, json::JsonValue date) {
    json::JsonValue buckets = json::JsonValue::array();
    for (const FrameTimeBucket& bucket : summary.buckets) buckets.push(toJson(bucket));
    json::JsonValue timelinePoints = json::JsonValue::array();
    for (double point : summary.fpsTimeline) timelinePoints.push(point);

    json::JsonValue out = json::JsonValue::object();
    out.add("averageFPS", summary.averageFPS);
    out.add("medianFPS", summary.medianFPS);
    out.add("low1FPS", summary.low1FPS);
    out.add("low01FPS", summary.low01FPS);
    out.add("framesOver16msPct", summary.framesOver16msPct);
    out.add("framesOver33msPct", summary.framesOver33msPct);
    out.add("frameCount", summary.frameCount);
    out.add("buckets", std::move(buckets));
    out.add("fpsTimeline", std::move(timelinePoints));
    out.add(std::string(dateKey), std::move(date));
    return out;
}

}  // namespace tolvane::telemetry
