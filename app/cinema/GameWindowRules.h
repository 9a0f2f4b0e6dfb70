#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a running game's window is told apart from every other window on the desktop, and the name it is shown
// under. Plain functions over the window list as the window service reports it: no window system, no Qt.
namespace tolvane::app::cinema {

// One window of another program: owner name, title, process id, bounds (desktop pixels, origin at the top
// left, y growing down) and layer. X11 has no window layers: windows read from it are all layer 0.
struct DiscoveredGameWindow {
    std::uint64_t windowID = 0;
    std::string ownerName;
    std::string title;
    std::int32_t pid = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    int layer = 0;

    bool operator==(const DiscoveredGameWindow&) const = default;
};

enum class WindowSearch {
    general,  // any window a token names, and windows of Windows programs as a last resort
    ambient,  // stricter: big enough for a game, no Steam client windows, Wine windows raised by floors
};

// The tokens trimmed and lower-cased, empty ones dropped, in their order. The ambient search also drops the
// generic "steam", "crossover" and "wine": they name every Wine window.
std::vector<std::string> normaliseTokens(const std::vector<std::string>& tokens, WindowSearch search);

// Launchers, store helpers, Wine's own system processes and this application: never a game window.
bool isExcludedOwner(std::string_view ownerName);

// The window's score for the (normalised) tokens under the search's rules, or absent when the window is no
// candidate at all (too small, a layer out of range, an excluded owner or title, nothing that matches).
std::optional<int> candidateScore(const DiscoveredGameWindow& window, const std::vector<std::string>& normalisedTokens,
                                  WindowSearch search);

// The best candidate of the window list (front-most first): the highest score, then the largest area, then
// the front-most. Windows of `ownPid` are never candidates.
std::optional<DiscoveredGameWindow> bestGameWindow(const std::vector<DiscoveredGameWindow>& frontToBack,
                                                   const std::vector<std::string>& tokens, WindowSearch search,
                                                   std::int32_t ownPid);

// The ambient search first, whose answer wins; only without one the general search.
std::optional<DiscoveredGameWindow> findGameWindow(const std::vector<DiscoveredGameWindow>& frontToBack,
                                                   const std::vector<std::string>& tokens, std::int32_t ownPid);

// The name the game is shown under: its title, a Wine desktop's title without " - Wine desktop", else the
// owner without ".exe".
std::string friendlyTitle(const DiscoveredGameWindow& window);

// Whether a Windows program owns the window (for the toggle: cinema rather than the window's own full screen).
bool isWindowsProgramWindow(const DiscoveredGameWindow& window);

// Whether the ambient monitor puts the window into the cinema mode by itself: smaller than its screen by at
// least 80 in either direction, a Wine desktop, or a window of a Windows executable. Without a screen the
// screen is taken as 1728 by 1117.
struct ScreenSize {
    double width = 0;
    double height = 0;
};
inline constexpr ScreenSize kFallbackScreenSize{1728, 1117};
bool qualifiesForAmbientCinema(const DiscoveredGameWindow& window, std::optional<ScreenSize> screen);

// Whether the window's size moved far enough from the size the display was last fitted for to fit it anew.
bool needsRefit(ScreenSize lastFitted, ScreenSize now);

// The text contains the needle, both compared lower-cased.
bool containsIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace tolvane::app::cinema
