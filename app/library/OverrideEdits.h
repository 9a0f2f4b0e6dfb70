#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/PerGameOverride.h"

// The per-game override editor's choices: the fixed options of its four menus, how each is shown, and the
// override that a choice leaves. "Baseline" (0 for the refresh rate), an empty launch-arguments text and the
// reset stand for an absent field.
namespace tolvane::app::library {

enum class OverrideMenu { resolution, upscaler, qualityTier, refreshRate };

inline constexpr std::string_view kBaselineOption = "Baseline";

// The stored values of a menu in display order, the first standing for an absent field.
std::span<const std::string_view> overrideOptions(OverrideMenu menu);
// How a stored value is shown: "Baseline" as is, a resolution with "×" for each "x", a refresh rate in "Hz".
std::string overrideOptionTitle(OverrideMenu menu, std::string_view stored);

// The stored value of the menu's field as the menu names it: "Baseline" (or "0") when the field is absent.
std::string overrideMenuValue(const catalogue::PerGameOverride& entry, OverrideMenu menu);

// One menu entry: the value it stores and its title.
struct OverrideMenuEntry {
    std::string value;
    std::string title;

    friend bool operator==(const OverrideMenuEntry&, const OverrideMenuEntry&) = default;
};
// The menu's options; a stored value that is none of them (written by hand) comes first as an entry of its own,
// so the menu shows what the launch uses until another option replaces it.
std::vector<OverrideMenuEntry> overrideMenuEntries(const catalogue::PerGameOverride& entry, OverrideMenu menu);

// The override after a menu choice: "Baseline" (or "0") makes the field absent, any other value is stored.
catalogue::PerGameOverride withMenuChoice(catalogue::PerGameOverride entry, OverrideMenu menu, std::string_view value);
// The switch stores its state, never absent again.
catalogue::PerGameOverride withFillScreen(catalogue::PerGameOverride entry, bool fillScreen);
// An empty text makes the arguments absent; any other text is stored exactly as typed.
catalogue::PerGameOverride withLaunchArguments(catalogue::PerGameOverride entry, std::string text);

}  // namespace tolvane::app::library
