/*
 * Writes an archived run as a JSON object and rebuilds it from one. Writing hands the nested
 * summary to the writer shared with other documents; reading goes from the record to its summary
 * to each bucket here, and a check that throws at any depth abandons the whole record. Keys and
 * date form must therefore agree on both sides.
 */
#include "core/telemetry/RunSessionRecord.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::telemetry {
namespace {

using json::JsonValue;

FrameTimeBucket bucketFromJson(const JsonValue& value) {
    return {model::requireStringMember(value, "label"), model::requireUInt64(model::requireMember(value, "count")),
            model::requireDouble(model::requireMember(value, "percentage"))};
}

// The figures are taken as stored: rates and percentages are not worked out again from the bucket
// counts.
TelemetrySummary summaryFromJson(const JsonValue& value, model::DateForm dates) {
    const auto number = [&](std::string_view key) { return model::requireDouble(model::requireMember(value, key)); };
    TelemetrySummary summary;
    summary.averageFPS = number("averageFPS");
    summary.medianFPS = number("medianFPS");
    summary.low1FPS = number("low1FPS");
    summary.low01FPS = number("low01FPS");
    summary.framesOver16msPct = number("framesOver16msPct");
    summary.framesOver33msPct = number("framesOver33msPct");
    summary.frameCount = model::requireUInt64(model::requireMember(value, "frameCount"));
    for (const JsonValue& bucket : model::requireArray(model::requireMember(value, "buckets"))) {
        summary.buckets.push_back(bucketFromJson(bucket));
    }
    summary.fpsTimeline = model::requireDoubleArray(model::requireMember(value, "fpsTimeline"));
    summary.recordedAtUnix = model::unixSeconds(model::dateFromJson(model::requireMember(value, "recordedAt"), dates));
    return summary;
}

}  // namespace

JsonValue RunSessionRecord::toJson(model::DateForm dates) const {
    JsonValue out = JsonValue::object();
    out.add("id", id.toJson());
    out.add("appID", appID);
    out.add("gameName", gameName);
    out.add("engineName", engineName);
    out.add("profileSummary", profileSummary);
    // Qualified because the member toJson hides the free functions of that name. The key given
    // here has to be the one summaryFromJson asks for.
    out.add("summary", telemetry::toJson(summary, "recordedAt",
                                         model::dateToJson(model::fromUnixSeconds(summary.recordedAtUnix), dates)));
    return out;
}

RunSessionRecord RunSessionRecord::fromJson(const JsonValue& value, model::DateForm dates) {
    model::requireObject(value);
    // Filled by position, with three strings in a row, so a changed field order would still
    // compile and put texts in the wrong fields. Braces evaluate left to right: the first
    // unreadable member in this order is the one that throws.
    return {model::Uuid::fromJson(model::requireMember(value, "id")),
            model::requireUInt32(model::requireMember(value, "appID")),
            model::requireStringMember(value, "gameName"),
            model::requireStringMember(value, "engineName"),
            model::requireStringMember(value, "profileSummary"),
            summaryFromJson(model::requireMember(value, "summary"), dates)};
}

}  // namespace tolvane::telemetry
