/*
 * Turns the overlay, compact and logging choices into lists of environment variable settings, one
 * for the Metal HUD and one for MangoHud. Both builders depend on their arguments alone and touch
 * no file. patch_hud passes the Metal list to patch_environment_variables, which edits a
 * configuration text.
 */
#include "core/patchers/HUDVariables.h"

#include "core/patchers/EnvironmentSection.h"

namespace tolvane::patchers {

SettingPairs hud_variables(bool overlayVisible, bool compact, bool keepLogging, HUDLayout layout) {
    SettingPairs pairs = {
        {"MTL_HUD_ENABLED", overlayVisible ? "1" : "0"},
        {"MTL_HUD_LOG_ENABLED", overlayVisible || keepLogging ? "1" : "0"},
    };
    // Compact is tested before visibility, so a hidden overlay with compact chosen still gets its
    // layout values; hidden without compact yields just the two switches above.
    const bool library = layout == HUDLayout::Library;
    if (compact) {
        pairs.insert(pairs.end(), {{"MTL_HUD_POSITION_X", "0.98"},
                                   {"MTL_HUD_POSITION_Y", "0.03"},
                                   {"MTL_HUD_ALIGNMENT", "top_right"},
                                   {"MTL_HUD_SCALE", library ? "0.6" : "0.28"},
                                   {"MTL_HUD_HIDE_INTERNAL_METRICS", "1"},
                                   {"MTL_HUD_HIDE_GPTK_METRICS", "1"},
                                   {"MTL_HUD_MIN_WIDTH_REQUIRED", "1"},
                                   {"MTL_HUD_MIN_WIDTH", "220"}});
    } else if (overlayVisible) {
        if (!library) {
            pairs.insert(pairs.end(), {{"MTL_HUD_POSITION_X", "0.98"},
                                       {"MTL_HUD_POSITION_Y", "0.03"},
                                       {"MTL_HUD_ALIGNMENT", "top_right"},
                                       {"MTL_HUD_SCALE", "0.35"}});
        }
        // The zeros are written out because a compact choice made earlier may have left "1"
        // behind, and variables are never removed.
        pairs.insert(pairs.end(), {{"MTL_HUD_HIDE_INTERNAL_METRICS", "0"}, {"MTL_HUD_HIDE_GPTK_METRICS", "0"}});
    }
    return pairs;
}

SettingPairs mangohud_variables(bool overlayVisible, bool compact, bool keepLogging,
                                const std::filesystem::path& frameLogFolder) {
    const std::string folder = frameLogFolder.string();
    // Commas separate the entries of MANGOHUD_CONFIG and "=" splits each one, so a folder such as
    // "/logs/a,b" would be cut in two.
    const bool logging = keepLogging && !folder.empty() && folder.find_first_of(",=") == std::string::npos;
    std::string config = "position=top-right";
    if (compact) config += ",hud_compact";
    if (!overlayVisible) config += ",no_display";
    if (logging) {
        config += ",output_folder=" + folder + ",autostart_log=1,log_duration=" + std::to_string(kMangoHudLogSeconds) +
                  ",log_interval=0";
    }
    // With the overlay hidden, logging kept and a usable folder, MANGOHUD is "1" and the text
    // holds no_display; with an unusable folder it is "0".
    return {{"MANGOHUD", overlayVisible || logging ? "1" : "0"}, {"MANGOHUD_CONFIG", config}};
}

std::string patch_hud(std::string_view configText, bool overlayVisible, bool compact, bool keepLogging) {
    return patch_environment_variables(
        configText, hud_variables(overlayVisible, compact, keepLogging, HUDLayout::Library), kLibrarySectionRules);
}

}  // namespace tolvane::patchers
