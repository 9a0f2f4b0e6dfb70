#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Which display mode shows a game window best: the smallest mode, height first, that still holds the window
// and is no larger than the mode the user had, at the user's refresh rate where there is a choice. Plain
// functions over mode lists; the window service reads and switches the modes.
namespace tolvane::app::cinema {

struct FitMode {
    std::uint32_t id = 0;  // the window system's mode handle
    int width = 0;         // in desktop units
    int height = 0;
    int pixelWidth = 0;    // wider than `width` for a scaled (HiDPI) mode
    double refreshHz = 0;  // 0 when unknown

    bool scaled() const { return pixelWidth > width; }
    bool operator==(const FitMode&) const = default;
};

// The mode to switch to for a game window of the given size, or absent when the display stays as it is.
// `baseline` is the mode from before the cinema mode; `modes` the display's modes in the window system's order.
std::optional<FitMode> fittedDisplayMode(double windowWidth, double windowHeight, const FitMode& baseline,
                                         const FitMode& current, const std::vector<FitMode>& modes);

// The candidate that wins among modes that all hold the window: smallest height, then smallest width, then the
// refresh rate nearest the baseline's (when the distances differ by more than 0.5 Hz), else the higher rate.
std::optional<FitMode> bestCandidate(const std::vector<FitMode>& candidates, double baselineRefreshHz);

}  // namespace tolvane::app::cinema
