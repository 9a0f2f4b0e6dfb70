/*
 * Works out which screen a full-screen game belongs on, how large that screen is and how fast the
 * panel refreshes. targetScreenForFullScreen looks for the game's window and falls back to
 * mainScreen, and targetScreenDimensions turns the result into a size. The main display's size and
 * rate skip the window search. Everything is asked of the WindowService again at each call;
 * without a screen the sizes are absent, while the rate is still 60.
 */
#include "app/crossover/DisplayFacts.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace tolvane::app::CrossOverEngine {
namespace {

// Serves both as the answer without a screen and as the floor for reported rates.
constexpr int kLowestRefreshRate = 60;

// Removes ".exe" wherever it occurs, in any case: "Game.EXE" becomes "Game", and a bare ".exe"
// becomes empty.
QString stemOf(const std::string& processName) {
    return QString::fromStdString(processName).remove(QLatin1String(".exe"), Qt::CaseInsensitive);
}

// Screens share their edges, so each edge belongs to one side: the left edge and, because the desktop counts
// downwards, the bottom edge. A window centred on the line between two stacked screens runs on the upper one.
bool holds(const platform::DesktopRect& frame, double x, double y) {
    // With screens stacked at y 0 and 1080, each 1080 high, a centre at y 1080 passes the upper
    // test (1080 <= 1080) and fails the lower (1080 > 1080). Side by side, x 1920 belongs to the
    // right-hand screen.
    return x >= frame.x && x < frame.x + frame.width && y > frame.y && y <= frame.y + frame.height;
}

patchers::PixelSize scaled(const platform::DesktopRect& frame, double scale) {
    // Halves round away from zero: a width of 1707 at scale 1.5 is 2560.5 and becomes 2561.
    return {std::llround(frame.width * scale), std::llround(frame.height * scale)};
}

}  // namespace

std::optional<platform::ScreenRecord> mainScreen(const std::vector<platform::ScreenRecord>& screens) {
    const auto primary = std::ranges::find_if(screens, [](const auto& screen) { return screen.primary; });
    if (primary != screens.end()) return *primary;
    // front() on an empty list is undefined, so this test must come first. The record is returned
    // as a copy, which lets callers pass a temporary list.
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

std::optional<platform::ScreenRecord> targetScreenForFullScreen(platform::WindowService& windows,
                                                                const std::vector<std::string>& processNames) {
    std::vector<QString> stems;
    for (const std::string& name : processNames) {
        // An empty stem would match every window.
        if (QString stem = stemOf(name); !stem.isEmpty()) stems.push_back(std::move(stem));
    }
    const std::vector<platform::ScreenRecord> screens = windows.screens();
    // The frontmost matching window decides, whatever the order of the process names. If its
    // centre lies on no screen, the search goes on to the next matching window.
    for (const platform::WindowRecord& window : windows.windowsFrontToBack()) {
        const QString owner = QString::fromStdString(window.ownerName);
        // A stem may sit anywhere in the owner's name, so "Game" also matches "game.exe" and "Game
        // Launcher".
        const bool matches =
            std::ranges::any_of(stems, [&](const QString& stem) { return owner.contains(stem, Qt::CaseInsensitive); });
        if (!matches) continue;
        const double centreX = window.bounds.x + window.bounds.width / 2.0;
        const double centreY = window.bounds.y + window.bounds.height / 2.0;
        for (const platform::ScreenRecord& screen : screens) {
            if (holds(screen.geometry, centreX, centreY)) return screen;
        }
    }
    return mainScreen(screens);
}

std::optional<patchers::PixelSize> targetScreenDimensions(platform::WindowService& windows,
                                                          const std::vector<std::string>& processNames,
                                                          bool fullResolution) {
    const std::optional<platform::ScreenRecord> screen = targetScreenForFullScreen(windows, processNames);
    if (!screen) return std::nullopt;
    // A scale below 1 is raised to 1. A 1512 by 982 screen at scale 2 gives 3024 by 1964 in full
    // resolution, otherwise 1512 by 982.
    const double scale = fullResolution ? std::max(1.0, screen->scaleFactor) : 1.0;
    return scaled(screen->geometry, scale);
}

std::optional<patchers::PixelSize> mainDisplayPixelDimensions(platform::WindowService& windows, bool fullResolution) {
    const std::optional<platform::ScreenRecord> screen = mainScreen(windows.screens());
    if (!screen) return std::nullopt;
    if (fullResolution && screen->pixelWidth > 0 && screen->pixelHeight > 0) {
        return patchers::PixelSize{screen->pixelWidth, screen->pixelHeight};
    }
    if (screen->geometry.width > 0 && screen->geometry.height > 0) return scaled(screen->geometry, 1.0);
    // Reached when the geometry is empty: the panel's pixels then serve even if full resolution
    // was not asked for.
    if (screen->pixelWidth >= 1 && screen->pixelHeight >= 1) {
        return patchers::PixelSize{screen->pixelWidth, screen->pixelHeight};
    }
    return std::nullopt;
}

int panelRefreshRate(platform::WindowService& windows) {
    const std::optional<platform::ScreenRecord> screen = mainScreen(windows.screens());
    if (!screen) return kLowestRefreshRate;
    // Rounds before applying the floor: 119.88 gives 120, 59.94 gives 60, and 48 or an unreported
    // 0 is raised to 60.
    return std::max(kLowestRefreshRate, static_cast<int>(std::lround(screen->refreshRateHz)));
}

}  // namespace tolvane::app::CrossOverEngine
