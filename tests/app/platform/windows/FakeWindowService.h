#pragma once

#include <algorithm>
#include <map>
#include <optional>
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

// A desktop written down by a test: its windows front to back, its screens and their modes, which processes
// still run, and every request asked of it. Requests act on the written-down desktop as a window manager
// would: a move moves the window, a restack reorders the list, an iconified or closed window leaves it.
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

    // What was asked, in order: "move <id> <x> <y>", "restack <id> below <id>", "iconify <id>", "close <id>",
    // "fullscreen <id>", "sticky <id>", "mode <screen> <mode id>".
    std::vector<std::string> requests;
    std::set<std::uint64_t> fullScreen;
    bool honoursFullScreen = true;  // false: a window manager that ignores the request
    std::map<std::string, std::vector<app::platform::DisplayModeRecord>> modes;
    std::map<std::string, std::uint32_t> currentMode;

    bool moveWindow(std::uint64_t id, int x, int y) override {
        auto* window = find(id);
        requests.push_back("move " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
        if (window == nullptr) return false;
        window->bounds.x = x;
        window->bounds.y = y;
        return true;
    }
    bool restackBelow(std::uint64_t id, std::uint64_t sibling) override {
        requests.push_back("restack " + std::to_string(id) + " below " + std::to_string(sibling));
        auto moving = std::find_if(windows.begin(), windows.end(), [&](auto& w) { return w.id == id; });
        if (moving == windows.end() || find(sibling) == nullptr) return false;
        const app::platform::WindowRecord record = *moving;
        windows.erase(moving);
        auto above = std::find_if(windows.begin(), windows.end(), [&](auto& w) { return w.id == sibling; });
        windows.insert(above + 1, record);
        return true;
    }
    bool iconify(std::uint64_t id) override {
        requests.push_back("iconify " + std::to_string(id));
        return removeWindow(id);
    }
    bool requestClose(std::uint64_t id) override {
        requests.push_back("close " + std::to_string(id));
        return removeWindow(id);
    }
    bool requestFullScreen(std::uint64_t id) override {
        requests.push_back("fullscreen " + std::to_string(id));
        if (find(id) == nullptr) return false;
        if (honoursFullScreen) fullScreen.insert(id);
        return true;
    }
    bool hasFullScreenState(std::uint64_t id) override { return fullScreen.contains(id); }
    bool makeSticky(std::uint64_t id) override {
        requests.push_back("sticky " + std::to_string(id));
        return true;
    }
    std::vector<app::platform::DisplayModeRecord> displayModes(const std::string& screen) override {
        const auto it = modes.find(screen);
        return it == modes.end() ? std::vector<app::platform::DisplayModeRecord>{} : it->second;
    }
    std::optional<app::platform::DisplayModeRecord> currentDisplayMode(const std::string& screen) override {
        const auto current = currentMode.find(screen);
        if (current == currentMode.end()) return std::nullopt;
        for (const auto& mode : displayModes(screen)) {
            if (mode.id == current->second) return mode;
        }
        return std::nullopt;
    }
    bool switchDisplayMode(const std::string& screen, std::uint32_t modeID) override {
        requests.push_back("mode " + screen + " " + std::to_string(modeID));
        for (const auto& mode : displayModes(screen)) {
            if (mode.id != modeID) continue;
            currentMode[screen] = modeID;
            return true;
        }
        return false;
    }

    app::platform::WindowRecord* find(std::uint64_t id) {
        auto it = std::find_if(windows.begin(), windows.end(), [&](auto& w) { return w.id == id; });
        return it == windows.end() ? nullptr : &*it;
    }
    bool removeWindow(std::uint64_t id) {
        const auto before = windows.size();
        std::erase_if(windows, [&](auto& w) { return w.id == id; });
        return windows.size() != before;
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
