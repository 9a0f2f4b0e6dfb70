#pragma once

#include "app/platform/windows/WindowService.h"

namespace tolvane::app::platform {

// The desktop of a run without a window system (offscreen rendering, native Wayland, automatic tests): it has
// no windows and no screens, and every request is refused.
class NoWindowService final : public WindowService {
public:
    std::vector<WindowRecord> windowsFrontToBack() override { return {}; }
    bool activate(const WindowRecord&) override { return false; }
    std::vector<ScreenRecord> screens() override { return {}; }
    bool moveWindow(std::uint64_t, int, int) override { return false; }
    bool restackBelow(std::uint64_t, std::uint64_t) override { return false; }
    bool iconify(std::uint64_t) override { return false; }
    bool requestClose(std::uint64_t) override { return false; }
    bool requestFullScreen(std::uint64_t) override { return false; }
    bool hasFullScreenState(std::uint64_t) override { return false; }
    bool makeSticky(std::uint64_t) override { return false; }
    std::vector<DisplayModeRecord> displayModes(const std::string&) override { return {}; }
    std::optional<DisplayModeRecord> currentDisplayMode(const std::string&) override { return std::nullopt; }
    bool switchDisplayMode(const std::string&, std::uint32_t) override { return false; }
};

}  // namespace tolvane::app::platform
