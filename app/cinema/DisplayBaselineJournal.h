#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/platform/windows/WindowService.h"

// The display mode a screen had before the cinema mode fitted it, written down before the first switch so a
// crash or a killed process cannot leave the screen in the fitted mode: the next start puts it back.
namespace tolvane::app::cinema {

struct DisplayBaseline {
    std::string display;     // the X display (DISPLAY) the mode belongs to
    std::string screenName;  // the screen's output
    int width = 0;
    int height = 0;
    double refreshRateHz = 0;

    bool operator==(const DisplayBaseline&) const = default;
};

// cinema-display.json in the support folder.
std::filesystem::path displayBaselineFile();

void recordBaseline(const std::filesystem::path& file, const DisplayBaseline& baseline);
// Absent when there is no journal; an unreadable one is moved aside.
std::optional<DisplayBaseline> readBaseline(const std::filesystem::path& file);
void clearBaseline(const std::filesystem::path& file);

// The screen's mode of the baseline's size whose refresh rate is nearest the baseline's; absent when the screen
// offers no mode of that size.
std::optional<platform::DisplayModeRecord> baselineMode(platform::WindowService& windows,
                                                        const DisplayBaseline& baseline);

// Puts a journalled baseline back at start-up (when it belongs to this display) and removes the journal once
// the screen shows it again or cannot show it any more.
void restoreJournalledBaseline(platform::WindowService& windows, const std::filesystem::path& file,
                               const std::string& display);

}  // namespace tolvane::app::cinema
