#include <gtest/gtest.h>

#include <vector>

#include "app/cinema/DisplayFitting.h"

namespace tolvane::app::cinema {
namespace {

FitMode mode(std::uint32_t id, int width, int height, double hz, int pixelWidth = 0) {
    return {id, width, height, pixelWidth == 0 ? width : pixelWidth, hz};
}

TEST(DisplayFitting, ARateWithin0point5HzOfTheOtherTakesTheHigherRate) {
    // 59.94 and 60 against a 60 Hz baseline: the distances differ by 0.06, so the higher rate wins.
    EXPECT_EQ(bestCandidate({mode(1, 1280, 720, 59.94), mode(2, 1280, 720, 60)}, 60)->id, 2u);
    EXPECT_EQ(bestCandidate({mode(2, 1280, 720, 60), mode(1, 1280, 720, 59.94)}, 60)->id, 2u);
    // 120 against 60 with a 60 Hz baseline: the nearer rate.
    EXPECT_EQ(bestCandidate({mode(1, 1280, 720, 120), mode(2, 1280, 720, 60)}, 60)->id, 2u);
    // An unknown baseline rate: the higher rate.
    EXPECT_EQ(bestCandidate({mode(1, 1280, 720, 60), mode(2, 1280, 720, 120)}, 0)->id, 2u);
    // Height first, then width.
    EXPECT_EQ(bestCandidate({mode(1, 1280, 800, 60), mode(2, 1600, 720, 60), mode(3, 1366, 720, 60)}, 60)->id, 3u);
    EXPECT_EQ(bestCandidate({}, 60), std::nullopt);
}

TEST(DisplayFitting, ChoosesTheSmallestModeThatHoldsTheRoundedUpWindow) {
    const FitMode baseline = mode(1, 1920, 1080, 60);
    const std::vector<FitMode> modes = {baseline,
                                        mode(2, 1600, 900, 60),
                                        mode(3, 1280, 720, 60),
                                        mode(4, 1280, 800, 60),
                                        mode(5, 1024, 768, 60),
                                        mode(6, 2560, 1440, 60),
                                        mode(7, 1280, 721, 59.9)};
    // 720.4 rounds up to 721: 1280x720 no longer holds it.
    EXPECT_EQ(fittedDisplayMode(1280, 720.4, baseline, baseline, modes)->id, 7u);
    EXPECT_EQ(fittedDisplayMode(1280, 720, baseline, baseline, modes)->id, 3u);
    // Never larger than the baseline, even when nothing smaller holds the window.
    EXPECT_EQ(fittedDisplayMode(1700, 1000, baseline, baseline, {mode(6, 2560, 1440, 60)}), std::nullopt);
}

TEST(DisplayFitting, AWindowNearTheBaselineSizeNeedsAllOfIt) {
    const FitMode baseline = mode(1, 1728, 1117, 60);
    const FitMode fitted = mode(3, 1280, 720, 60);
    // 1700 >= 1688 and 1080 >= 1077: back to the baseline when an earlier fit is shown, else nothing.
    EXPECT_EQ(fittedDisplayMode(1700, 1080, baseline, fitted, {baseline, fitted}), baseline);
    EXPECT_EQ(fittedDisplayMode(1700, 1080, baseline, baseline, {baseline, fitted}), std::nullopt);
}

TEST(DisplayFitting, NoSwitchToTheShownSizeWithin1Hz) {
    const FitMode baseline = mode(1, 1920, 1080, 60);
    const FitMode current = mode(3, 1280, 720, 60);
    EXPECT_EQ(fittedDisplayMode(1200, 700, baseline, current, {baseline, mode(8, 1280, 720, 60.9)}), std::nullopt);
    EXPECT_EQ(fittedDisplayMode(1200, 700, baseline, current, {baseline, mode(9, 1280, 720, 75)})->id, 9u);
}

TEST(DisplayFitting, AScaledBaselineTakesOnlyScaledModes) {
    const FitMode baseline = mode(1, 1728, 1117, 60, 3456);
    const std::vector<FitMode> modes = {baseline, mode(2, 1280, 720, 60), mode(3, 1440, 900, 60, 2880)};
    EXPECT_EQ(fittedDisplayMode(1280, 720, baseline, baseline, modes)->id, 3u);
    // Only the baseline itself holds a 1500 by 1000 window: back to it from an earlier fit.
    EXPECT_EQ(fittedDisplayMode(1500, 1000, baseline, mode(3, 1440, 900, 60, 2880), modes)->id, 1u);
    // Wider than the baseline (but not near its size both ways): no candidate, the display stays, also when it
    // shows an earlier fit.
    EXPECT_EQ(fittedDisplayMode(1800, 800, baseline, mode(3, 1440, 900, 60, 2880), modes), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::cinema
