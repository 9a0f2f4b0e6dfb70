/*
 * Holds the option lists of the per-game override editor and turns a menu choice into a changed
 * copy of the override. The three text menus share one path: textField picks the optional text
 * that a menu edits, and reading and writing both go through it. The refresh rate is stored as a
 * number, so each function that reads or writes a field handles it first and converts between
 * number and text. The edits take the override by value, so the caller's own stays as it was until
 * it stores the result.
 */
#include "app/library/OverrideEdits.h"

#include <algorithm>
#include <array>

#include "core/text/DecimalNumber.h"

namespace tolvane::app::library {

namespace {

// Stored values use a plain "x"; only the title shows the multiplication sign.
constexpr std::array<std::string_view, 5> kResolutions = {kBaselineOption, "1920x1080", "2560x1440", "3024x1964",
                                                          "3456x2234"};
constexpr std::array<std::string_view, 5> kUpscalers = {kBaselineOption, "FSR 2 Quality", "FSR 2 Balanced",
                                                        "FSR 2 Performance", "Off"};
constexpr std::array<std::string_view, 6> kQualityTiers = {kBaselineOption, "Ultra", "Max", "High", "Medium", "Low"};
constexpr std::array<std::string_view, 3> kRefreshRates = {"0", "60", "120"};

// The pointer leads into the given entry and lives no longer than it. The refresh rate has no text
// field and gives null, so callers must deal with that menu before they dereference.
std::optional<std::string>* textField(catalogue::PerGameOverride& entry, OverrideMenu menu) {
    switch (menu) {
    case OverrideMenu::resolution: return &entry.resolution;
    case OverrideMenu::upscaler: return &entry.upscaleMode;
    case OverrideMenu::qualityTier: return &entry.qualityTier;
    case OverrideMenu::refreshRate: return nullptr;
    }
    return nullptr;
}

}  // namespace

std::span<const std::string_view> overrideOptions(OverrideMenu menu) {
    switch (menu) {
    case OverrideMenu::resolution: return kResolutions;
    case OverrideMenu::upscaler: return kUpscalers;
    case OverrideMenu::qualityTier: return kQualityTiers;
    case OverrideMenu::refreshRate: return kRefreshRates;
    }
    return {};
}

std::string overrideOptionTitle(OverrideMenu menu, std::string_view stored) {
    if (menu == OverrideMenu::refreshRate) {
        return stored == "0" ? std::string(kBaselineOption) : std::string(stored) + " Hz";
    }
    // Only resolutions have their "x" replaced: "2560x1440" is shown as "2560×1440", while the
    // quality tier "Max" must keep its letter.
    if (menu != OverrideMenu::resolution || stored == kBaselineOption) return std::string(stored);
    std::string title;
    for (const char letter : stored) {
        if (letter == 'x') {
            title += "\u00D7";
        } else {
            title += letter;
        }
    }
    return title;
}

std::string overrideMenuValue(const catalogue::PerGameOverride& entry, OverrideMenu menu) {
    if (menu == OverrideMenu::refreshRate) {
        return entry.refreshRateHz ? text::formatInteger(*entry.refreshRateHz) : std::string("0");
    }
    // textField needs an entry it may change, so a copy is searched; value_or returns a text of
    // its own, which outlives that copy.
    catalogue::PerGameOverride copy = entry;
    return textField(copy, menu)->value_or(std::string(kBaselineOption));
}

std::vector<OverrideMenuEntry> overrideMenuEntries(const catalogue::PerGameOverride& entry, OverrideMenu menu) {
    std::vector<OverrideMenuEntry> entries;
    const std::span<const std::string_view> options = overrideOptions(menu);
    const std::string stored = overrideMenuValue(entry, menu);
    // A stored rate of 144 is not among "0", "60" and "120", so the menu gets four entries, led by
    // "144" with the title "144 Hz". An absent field reads as the first option and adds nothing.
    if (std::find(options.begin(), options.end(), stored) == options.end()) {
        entries.push_back({stored, overrideOptionTitle(menu, stored)});
    }
    for (const std::string_view option : options) {
        entries.push_back({std::string(option), overrideOptionTitle(menu, option)});
    }
    return entries;
}

catalogue::PerGameOverride withMenuChoice(catalogue::PerGameOverride entry, OverrideMenu menu, std::string_view value) {
    if (menu == OverrideMenu::refreshRate) {
        // Text that does not parse clears the rate just as "0" does.
        const std::optional<std::int64_t> hz = text::parseDecimal<std::int64_t>(value);
        entry.refreshRateHz = hz && *hz != 0 ? hz : std::nullopt;
        return entry;
    }
    std::optional<std::string>* field = textField(entry, menu);
    *field = value == kBaselineOption ? std::nullopt : std::optional<std::string>(std::string(value));
    return entry;
}

catalogue::PerGameOverride withFillScreen(catalogue::PerGameOverride entry, bool fillScreen) {
    entry.fillScreen = fillScreen;
    return entry;
}

catalogue::PerGameOverride withLaunchArguments(catalogue::PerGameOverride entry, std::string text) {
    entry.customLaunchArguments = text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    return entry;
}

}  // namespace tolvane::app::library
