/*
 * Picks a display mode from a list by filtering first and ranking after. fittedDisplayMode settles
 * the window that needs the whole baseline, drops the modes that cannot serve and hands the rest
 * to bestCandidate, which keeps the winner of replaces. An absent result means that no switch is
 * needed or no mode fits.
 */
#include "app/cinema/DisplayFitting.h"

#include <cmath>

namespace tolvane::app::cinema {
namespace {

// Height decides before width: for an 800 × 600 window, 1280 × 720 beats 1024 × 768. At one size
// and a 60 Hz baseline, 59.94 and 60 differ by only 0.06 in distance, so the higher rate wins.
bool replaces(const FitMode& candidate, const FitMode& best, double baselineRefreshHz) {
    if (candidate.height != best.height) return candidate.height < best.height;
    if (candidate.width != best.width) return candidate.width < best.width;
    if (baselineRefreshHz > 0) {
        const double candidateDistance = std::fabs(candidate.refreshHz - baselineRefreshHz);
        const double bestDistance = std::fabs(best.refreshHz - baselineRefreshHz);
        if (std::fabs(candidateDistance - bestDistance) > 0.5) return candidateDistance < bestDistance;
    }
    return candidate.refreshHz > best.refreshHz;
}

}  // namespace

std::optional<FitMode> bestCandidate(const std::vector<FitMode>& candidates, double baselineRefreshHz) {
    if (candidates.empty()) return std::nullopt;
    FitMode best = candidates.front();
    for (std::size_t index = 1; index < candidates.size(); ++index) {
        if (replaces(candidates[index], best, baselineRefreshHz)) best = candidates[index];
    }
    return best;
}

std::optional<FitMode> fittedDisplayMode(double windowWidth, double windowHeight, const FitMode& baseline,
                                         const FitMode& current, const std::vector<FitMode>& modes) {
    // Rounded up, so a window 799.2 wide gets a mode of at least 800.
    const int targetWidth = static_cast<int>(std::ceil(windowWidth));
    const int targetHeight = static_cast<int>(std::ceil(windowHeight));

    // A window that nearly fills the baseline needs all of it.
    if (targetWidth >= baseline.width - 40 && targetHeight >= baseline.height - 40) {
        // On a 1920 × 1080 baseline this covers windows from 1880 × 1040 up; the only switch left
        // for them is the one back to the baseline.
        if (current.width != baseline.width || current.height != baseline.height) return baseline;
        return std::nullopt;
    }

    std::vector<FitMode> candidates;
    for (const FitMode& mode : modes) {
        if (mode.width < targetWidth || mode.height < targetHeight) continue;
        if (mode.width > baseline.width || mode.height > baseline.height) continue;
        if (baseline.scaled() && !mode.scaled()) continue;
        candidates.push_back(mode);
    }
    const std::optional<FitMode> best = bestCandidate(candidates, baseline.refreshHz);
    if (!best) return std::nullopt;
    const bool sameSize = best->width == current.width && best->height == current.height;
    if (sameSize && std::fabs(best->refreshHz - current.refreshHz) <= 1) return std::nullopt;
    return best;
}

}  // namespace tolvane::app::cinema
