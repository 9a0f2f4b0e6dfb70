/*
 * Reads, writes and tests the optional changes a user made for one game. Absence is kept distinct
 * from a value throughout, because a present field replaces the general setting during launch
 * planning. Launch arguments are stored as typed and split into words only when asked for.
 */
#include "core/catalogue/PerGameOverride.h"

#include "core/model/JsonDecoding.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::catalogue {

using json::JsonValue;

std::vector<std::string> PerGameOverride::trimmedArgs() const {
    if (!customLaunchArguments) return {};
    return text::splitAtUnicodeWhiteSpace(*customLaunchArguments);
}

// The arguments are judged by their words, so "  " leaves the override empty, while fillScreen set
// to false makes it non-empty.
bool PerGameOverride::isEmpty() const {
    return !resolution && !upscaleMode && !qualityTier && !refreshRateHz && !fillScreen && !preferredEngine &&
           !graphicsBackend && !pictureMode && trimmedArgs().empty();
}

JsonValue PerGameOverride::toJson() const {
    JsonValue object = JsonValue::object();
    if (resolution) object.add("resolution", *resolution);
    if (upscaleMode) object.add("upscaleMode", *upscaleMode);
    if (qualityTier) object.add("qualityTier", *qualityTier);
    if (refreshRateHz) object.add("refreshRateHz", *refreshRateHz);
    if (fillScreen) object.add("fillScreen", *fillScreen);
    // Written untrimmed, so even white space survives saving and the override read back equals the
    // one written.
    if (customLaunchArguments) object.add("customLaunchArguments", *customLaunchArguments);
    if (preferredEngine) object.add("preferredEngine", model::toJson(*preferredEngine));
    if (graphicsBackend) object.add("graphicsBackend", model::toJson(*graphicsBackend));
    if (pictureMode) object.add("pictureMode", textForm(*pictureMode));
    return object;
}

PerGameOverride PerGameOverride::fromJson(const JsonValue& value) {
    // With every member optional, no later line insists on one being there, so the shape of the
    // value is checked up front.
    model::requireObject(value);
    PerGameOverride result;
    result.resolution = model::optionalStringMember(value, "resolution");
    result.upscaleMode = model::optionalStringMember(value, "upscaleMode");
    result.qualityTier = model::optionalStringMember(value, "qualityTier");
    if (const JsonValue* rate = model::optionalMember(value, "refreshRateHz")) {
        result.refreshRateHz = model::requireInt64(*rate);
    }
    if (const JsonValue* fill = model::optionalMember(value, "fillScreen"))
        result.fillScreen = model::requireBool(*fill);
    result.customLaunchArguments = model::optionalStringMember(value, "customLaunchArguments");
    if (const JsonValue* engine = model::optionalMember(value, "preferredEngine")) {
        result.preferredEngine = model::engineIDFromJson(*engine);
    }
    if (const JsonValue* backend = model::optionalMember(value, "graphicsBackend")) {
        result.graphicsBackend = model::graphicsBackendFromJson(*backend);
    }
    if (const JsonValue* mode = model::optionalMember(value, "pictureMode")) {
        result.pictureMode = pictureQualityModeFromText(model::requireString(*mode));
        // An unknown text comes back from the lookup as an absent mode. Without this check it
        // would pass for a mode the user never set, and the global one would silently apply.
        if (!result.pictureMode) {
            throw model::DecodeError(model::DecodeError::Kind::dataCorrupted, "Unknown picture mode.");
        }
    }
    return result;
}

}  // namespace tolvane::catalogue
