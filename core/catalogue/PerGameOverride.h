#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/PictureQualityMode.h"
#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"

namespace tolvane::catalogue {

// A user's changes for one game; every field is absent unless the user set it.
struct PerGameOverride {
    std::optional<std::string> resolution;
    std::optional<std::string> upscaleMode;
    std::optional<std::string> qualityTier;
    std::optional<std::int64_t> refreshRateHz;
    std::optional<bool> fillScreen;
    // Extra words for the game's command line, separated by white space; no quoting.
    std::optional<std::string> customLaunchArguments;
    std::optional<model::EngineID> preferredEngine;
    std::optional<model::GraphicsBackendID> graphicsBackend;
    std::optional<PictureQualityMode> pictureMode;

    // The launch arguments as words.
    std::vector<std::string> trimmedArgs() const;
    // A present text counts as set even when empty; launch arguments made only of white space count as unset.
    bool isEmpty() const;

    // A member for each present field, in field order; absent fields are left out.
    json::JsonValue toJson() const;
    // Every member is optional (missing or null leaves the field absent); a member of the wrong type or a text
    // outside a closed set throws model::DecodeError.
    static PerGameOverride fromJson(const json::JsonValue& value);

    friend bool operator==(const PerGameOverride&, const PerGameOverride&) = default;
};

}  // namespace tolvane::catalogue
