#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/platform/windows/WindowService.h"

namespace tolvane::testing {

// A screen of the given layout size; its pixel size follows the scale factor.
inline app::platform::ScreenRecord screen(std::string name, app::platform::DesktopRect geometry, double refresh = 60,
                                          bool primary = false, double scale = 1) {
    app::platform::ScreenRecord record;
    record.name = std::move(name);
    record.geometry = geometry;
    record.pixelWidth = static_cast<int>(geometry.width * scale);
    record.pixelHeight = static_cast<int>(geometry.height * scale);
    record.refreshRateHz = refresh;
    record.primary = primary;
    record.scaleFactor = scale;
    return record;
}

// A desktop written down by a test: its windows front to back, its screens, which processes still run, and
// every activation asked of it.
class FakeWindowService final : public app::platform::WindowService {
public:
    std::vector<app::platform::WindowRecord> windows;
    std::vector<app::platform::ScreenRecord> screenList;
    std::set<std::int32_t> endedProcesses;
    std::vector<std::uint64_t> activated;

    std::vector<app::platform::WindowRecord> windowsFrontToBack() override { return windows; }
    std::vector<app::platform::ScreenRecord> screens() override { return screenList; }
    bool activate(const app::platform::WindowRecord& window) override {
        if (endedProcesses.contains(window.pid)) return false;
        activated.push_back(window.id);
        return true;
    }

    // Adds a window behind the ones added before.
    app::platform::WindowRecord& add(std::uint64_t id, std::int32_t pid, std::string owner, std::string title,
                                     app::platform::DesktopRect bounds = {0, 0, 800, 600}) {
        app::platform::WindowRecord record;
        record.id = id;
        record.pid = pid;
        record.ownerName = std::move(owner);
        record.title = std::move(title);
        record.bounds = bounds;
        windows.push_back(record);
        return windows.back();
    }
};

}  // namespace tolvane::testing
