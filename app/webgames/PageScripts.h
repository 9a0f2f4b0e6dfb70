#pragma once

#include <string>
#include <string_view>

// The scripts the browser runs inside a page. They share these names with each other: the window properties
// `__tolvaneAudioHooked`, `__tolvaneAudioContexts` (the page's audio contexts, oldest first, at most 17) and
// `__tolvaneMuted`; the style elements "tolvane-browser-enhancer-style" and "tolvane-hiding-rule"; the overlay
// "tolvane-crt-overlay"; the class "tolvane-focus-stage".
namespace tolvane::app::webgames::pagescripts {

// What the graphics and cleaner script puts into the page.
struct PageLook {
    double brightness = 1.0;
    double contrast = 1.0;
    double saturation = 1.0;
    bool pixelSharpness = false;
    bool crtScanlines = false;
    bool gameFocusMode = false;
    bool muteAudio = false;
    bool adBlockerEnabled = true;
};

// The CSS filter: "brightness(1.05) contrast(1.12) saturate(1.10)" with each factor further than 0.005 from 1
// (two decimals, a point whatever the locale), or "none".
std::string filterText(double brightness, double contrast, double saturation);

// One self-running function: the filter, pixel scaling, advertising hiding and focus stage in one style element,
// the scanline overlay, the focus stage on the largest canvas or frame above 40000 square pixels, muting of
// media elements and audio contexts, and inline hiding of advertising nodes. Its value is the number of nodes it
// hid (0 with blocking off).
std::string graphicsAndCleanerScript(const PageLook& look);

// Installed at document creation in every frame while blocking is on: the content rules' hiding rule, the
// elements that `selector` matches not displayed, in a style element of its own.
std::string hidingRuleScript(std::string_view selector);

// Installed at document creation in every frame: keeps the page's audio contexts so that muting reaches them.
extern const std::string_view kAudioHookScript;
// Gives the first canvas keyboard focus.
extern const std::string_view kCanvasFocusScript;
// Asks the first canvas, else the largest frame, else the page, to fill the screen.
extern const std::string_view kFullScreenRequestScript;

}  // namespace tolvane::app::webgames::pagescripts
