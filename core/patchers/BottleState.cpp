/*
 * Reads the HUD and graphics settings out of a bottle's configuration text. Each field comes from
 * its own value_of search over the whole text, under the rules the caller passes, so the fields do
 * not depend on each other or on the order of the lookups.
 */
#include "core/patchers/BottleState.h"

namespace tolvane::patchers {
namespace {

bool isOn(std::string_view text, std::string_view key, const SectionRules& rules) {
    // An absent value compares unequal to "1", and so do "true", "01" and a quoted 1 with spaces
    // around it.
    return value_of(text, key, rules) == "1";
}

json::JsonValue textOrNull(const std::optional<std::string>& text) {
    // Only an absent text becomes null; a present but empty one stays an empty string.
    return text ? json::JsonValue(*text) : json::JsonValue();
}

}  // namespace

json::JsonValue HUDState::to_json() const {
    json::JsonValue document = json::JsonValue::object();
    document.add("overlayEnabled", overlayEnabled);
    document.add("loggingEnabled", loggingEnabled);
    document.add("compact", compact);
    document.add("scale", textOrNull(scale));
    document.add("alignment", textOrNull(alignment));
    return document;
}

HUDState read_hud_state(std::string_view configText, SectionRules rules) {
    HUDState state;
    state.overlayEnabled = isOn(configText, "MTL_HUD_ENABLED", rules);
    state.loggingEnabled = isOn(configText, "MTL_HUD_LOG_ENABLED", rules);
    state.compact = isOn(configText, "MTL_HUD_HIDE_INTERNAL_METRICS", rules) &&
                    isOn(configText, "MTL_HUD_HIDE_GPTK_METRICS", rules);
    state.scale = value_of(configText, "MTL_HUD_SCALE", rules);
    state.alignment = value_of(configText, "MTL_HUD_ALIGNMENT", rules);
    return state;
}

// The backend and dxmtConfig texts are passed on unchecked, so an unfamiliar backend name reaches
// the caller as written.
GraphicsState readGraphicsState(std::string_view configText, SectionRules rules) {
    GraphicsState state;
    state.backend = value_of(configText, "CX_GRAPHICS_BACKEND", rules);
    state.msyncEnabled = isOn(configText, "WINEMSYNC", rules);
    state.metalFXEnabled = isOn(configText, "D3DM_ENABLE_METALFX", rules);
    state.metal4Enabled = isOn(configText, "D3DM_MTL4", rules);
    state.dxmtConfig = value_of(configText, "DXMT_CONFIG", rules);
    state.spatialUpscaleEnabled = isOn(configText, "DXMT_METALFX_SPATIAL_SWAPCHAIN", rules);
    state.advertiseAVX = isOn(configText, "ROSETTA_ADVERTISE_AVX", rules);
    return state;
}

}  // namespace tolvane::patchers
