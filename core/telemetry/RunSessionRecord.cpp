#include "core/telemetry/RunSessionRecord.h"

#include <cmath>

#include "core/text/AsciiCase.h"

namespace tolvane::telemetry {
namespace {

using json::JsonValue;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::optional<std::string> uuidText(const JsonValue* value) {
    const auto text = value ? value->as_str() : std::nullopt;
    if (!text || text->size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < text->size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? (*text)[i] != '-' : !isHexDigit((*text)[i])) return std::nullopt;
    }
    return text::asciiUppercased(*text);
}

std::optional<double> number(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.get(key);
    return value ? value->as_number() : std::nullopt;
}

// A whole, non-negative number within the range of `limit`.
std::optional<std::uint64_t> count(const JsonValue& object, std::string_view key, double limit) {
    const auto value = number(object, key);
    if (!value || *value < 0 || *value > limit || std::trunc(*value) != *value) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

std::optional<std::string> string(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.get(key);
    const auto text = value ? value->as_str() : std::nullopt;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Integers of the history file are written by a 64-bit signed encoder.
constexpr double kLargestCount = 9223372036854775807.0;

std::optional<FrameTimeBucket> bucketFromJson(const JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    const auto label = string(value, "label");
    const auto frames = count(value, "count", kLargestCount);
    const auto percentage = number(value, "percentage");
    if (!label || !frames || !percentage) return std::nullopt;
    return FrameTimeBucket{*label, *frames, *percentage};
}

std::optional<TelemetrySummary> summaryFromJson(const JsonValue* value) {
    if (!value || !value->as_object()) return std::nullopt;
    TelemetrySummary summary;
    const std::pair<const char*, double*> rates[] = {
        {"averageFPS", &summary.averageFPS},
        {"medianFPS", &summary.medianFPS},
        {"low1FPS", &summary.low1FPS},
        {"low01FPS", &summary.low01FPS},
        {"framesOver16msPct", &summary.framesOver16msPct},
        {"framesOver33msPct", &summary.framesOver33msPct},
    };
    for (const auto& [key, field] : rates) {
        const auto rate = number(*value, key);
        if (!rate) return std::nullopt;
        *field = *rate;
    }
    const auto frameCount = count(*value, "frameCount", kLargestCount);
    const auto recordedAt = number(*value, "recordedAt");
    const JsonValue* buckets = value->get("buckets");
    const JsonValue* timeline = value->get("fpsTimeline");
    if (!frameCount || !recordedAt || !buckets || !buckets->as_array() || !timeline || !timeline->as_array()) {
        return std::nullopt;
    }
    summary.frameCount = *frameCount;
    summary.recordedAtUnix = *recordedAt + kHistoryDateOffsetSeconds;
    for (const JsonValue& element : *buckets->as_array()) {
        const auto bucket = bucketFromJson(element);
        if (!bucket) return std::nullopt;
        summary.buckets.push_back(*bucket);
    }
    for (const JsonValue& element : *timeline->as_array()) {
        const auto point = element.as_number();
        if (!point) return std::nullopt;
        summary.fpsTimeline.push_back(*point);
    }
    return summary;
}

}  // namespace

json::JsonValue toHistoryJson(const RunSessionRecord& record) {
    JsonValue summary =
        toJson(record.summary, "recordedAt", record.summary.recordedAtUnix - kHistoryDateOffsetSeconds);
    JsonValue out = JsonValue::object();
    out.add("id", record.id);
    out.add("appID", record.appID);
    out.add("gameName", record.gameName);
    out.add("engineName", record.engineName);
    out.add("profileSummary", record.profileSummary);
    out.add("summary", std::move(summary));
    return out;
}

std::optional<RunSessionRecord> runSessionRecordFromHistoryJson(const json::JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    auto id = uuidText(value.get("id"));
    const auto appID = count(value, "appID", 4294967295.0);
    auto gameName = string(value, "gameName");
    auto engineName = string(value, "engineName");
    auto profileSummary = string(value, "profileSummary");
    auto summary = summaryFromJson(value.get("summary"));
    if (!id || !appID || !gameName || !engineName || !profileSummary || !summary) return std::nullopt;
    return RunSessionRecord{std::move(*id),          static_cast<std::uint32_t>(*appID), std::move(*gameName),
                            std::move(*engineName),  std::move(*profileSummary),         std::move(*summary)};
}

}  // namespace tolvane::telemetry
