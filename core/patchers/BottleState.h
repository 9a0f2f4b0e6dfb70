#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"
#include "core/patchers/EnvironmentSection.h"

// What a bottle's configuration says about the Metal HUD and the graphics options. A flag is on only for the
// value "1"; a missing variable reads as off or absent.
namespace tolvane::patchers {

struct HUDState {
    bool overlayEnabled = false;
    bool loggingEnabled = false;
    bool compact = false;  // both hide switches read "1"
    std::optional<std::string> scale;
    std::optional<std::string> alignment;

    // {"overlayEnabled", "loggingEnabled", "compact", "scale", "alignment"}, absent texts as null.
    json::JsonValue to_json() const;

    friend bool operator==(const HUDState&, const HUDState&) = default;
};

struct GraphicsState {
    std::optional<std::string> backend;
    bool msyncEnabled = false;
    bool metalFXEnabled = false;
    bool metal4Enabled = false;
    std::optional<std::string> dxmtConfig;
    bool spatialUpscaleEnabled = false;
    bool advertiseAVX = false;

    friend bool operator==(const GraphicsState&, const GraphicsState&) = default;
};

HUDState read_hud_state(std::string_view configText, SectionRules rules);
GraphicsState readGraphicsState(std::string_view configText, SectionRules rules);

}  // namespace tolvane::patchers
