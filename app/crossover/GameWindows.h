#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/crossover/LaunchServices.h"
#include "app/platform/windows/WindowService.h"

// The windows of Windows programs run through Wine, as the desktop shows them, and bringing one forward.
namespace tolvane::app::CrossOverEngine {

// One on-screen window of a Wine-side process.
struct DetectedWindow {
    std::uint64_t windowID = 0;
    std::string ownerName;  // the owning process's executable name; empty when unknown
    std::string title;      // empty when the window has none
    std::int32_t pid = 0;   // 0 when unknown
    double area = 0;        // width times height

    bool operator==(const DetectedWindow&) const = default;
};

// The smallest window that counts: splash screens and tool windows are smaller.
inline constexpr int kMinimumWineWindowWidth = 120;
inline constexpr int kMinimumWineWindowHeight = 80;

// The windows, front to back, that are at least 120 by 80 and whose owner is Wine-side: its lower-cased name
// holds "wine", "crossover", "steam" or "rdr2", or ends in ".exe". Titles play no part.
std::vector<DetectedWindow> onScreenWineWindows(platform::WindowService& windows);

// Brings forward the best window for the first token that finds one: for each token (trimmed, lower-cased,
// empty ones dropped) the largest Wine window whose "owner title" text holds it, the front-most on equal
// areas; when that window's process has ended, the next token is tried. When no token finds a Wine window,
// any program whose executable name holds a token (tokens in order, programs front to back) is brought
// forward instead. True when something was activated.
bool bringWineWindowForward(platform::WindowService& windows, const std::vector<std::string>& tokens);

// The launch's view of the desktop: the Wine windows' titles and bringing one forward, through a window service.
class DesktopWineWindows final : public WineWindows {
public:
    explicit DesktopWineWindows(std::shared_ptr<platform::WindowService> service);

    std::vector<std::string> titles() override;
    bool bringForward(const std::vector<std::string>& tokens) override;

private:
    std::shared_ptr<platform::WindowService> service_;
};

}  // namespace tolvane::app::CrossOverEngine
