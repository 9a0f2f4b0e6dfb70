/*
 * Reduces a HUD log to an average and a low frame rate and carries the result to and from JSON.
 * The file variant reads and checks the log, picks the time stamp and leaves the calculation to
 * the text variant. A measurement survives the round trip through JSON when both directions are
 * given the same date form.
 */
#include "core/telemetry/RunMeasurement.h"

#include <chrono>
#include <string>
#include <system_error>

#include "core/files/FileTimes.h"
#include "core/files/WholeFile.h"
#include "core/model/JsonDecoding.h"
#include "core/telemetry/FrameTimeStatistics.h"
#include "core/telemetry/HUDLogReader.h"
#include "core/text/Utf8.h"

namespace tolvane::telemetry {
namespace {

double unixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}

}  // namespace

json::JsonValue RunMeasurement::toJson(model::DateForm dates) const {
    json::JsonValue out = json::JsonValue::object();
    out.add("averageFPS", averageFPS);
    out.add("low1FPS", low1FPS);
    out.add("frames", frames);
    out.add("recordedAt", model::dateToJson(model::fromUnixSeconds(recordedAtUnix), dates));
    return out;
}

RunMeasurement RunMeasurement::fromJson(const json::JsonValue& value, model::DateForm dates) {
    model::requireObject(value);
    // Filled by position, so the values must follow the order of the struct's fields; two swapped
    // doubles would still compile.
    return {model::requireDouble(model::requireMember(value, "averageFPS")),
            model::requireDouble(model::requireMember(value, "low1FPS")),
            model::requireInt64(model::requireMember(value, "frames")),
            model::unixSeconds(model::dateFromJson(model::requireMember(value, "recordedAt"), dates))};
}

std::optional<RunMeasurement> measureHUDLog(std::string_view log, double recordedAtUnix) {
    const auto frames = UsableFrameTimes::read(log, kRunMeasurementRules);
    if (!frames) return std::nullopt;
    const std::size_t n = frames->size();
    const double mean = frames->mean();
    const double worst = frames->meanOfSlowest(n / 100);
    // Written as negated comparisons so that NaN is turned down along with 0.
    if (!(mean > 0) || !(worst > 0)) return std::nullopt;
    // The mean frame time is inverted rather than the rates averaged: 10 ms and 30 ms give 1000 /
    // 20 = 50 FPS, not 66.7.
    return RunMeasurement{1000.0 / mean, 1000.0 / worst, static_cast<std::int64_t>(n), recordedAtUnix};
}

std::optional<RunMeasurement> measureHUDLogFile(const std::filesystem::path& path) {
    const auto log = files::readWholeFile(path);
    if (!log || !text::isValidUtf8(*log)) return std::nullopt;
    return measureHUDLog(*log, unixSeconds(files::modificationTime(path).value_or(std::chrono::system_clock::now())));
}

}  // namespace tolvane::telemetry
