/*
 * Picks Wine-side windows from the desktop's front-to-back list and brings one forward by name.
 * The search for a window to activate runs in two passes: first the Wine windows by owner and
 * title, then the windows of any program by owner name alone. Tokens and window texts go through
 * the same lowering, so they can be compared as plain substrings.
 */
#include "app/crossover/GameWindows.h"

#include <QString>

#include "core/text/WhiteSpace.h"

namespace tolvane::app::CrossOverEngine {
namespace {

// Lower case as the user reads it (not only A-Z): game and window names are often not ASCII.
std::string lowered(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

bool isWineSideOwner(const std::string& ownerName) {
    const std::string owner = lowered(ownerName);
    // The markers must be written in lower case, since they are searched in the lowered name. An
    // empty owner name matches none of them.
    for (const char* marker : {"wine", "crossover", "steam", "rdr2"}) {
        if (owner.find(marker) != std::string::npos) return true;
    }
    return owner.ends_with(".exe");
}

std::vector<std::string> normalisedTokens(const std::vector<std::string>& tokens) {
    std::vector<std::string> normalised;
    for (const std::string& token : tokens) {
        const std::string trimmed = lowered(std::string(text::trimUnicodeWhiteSpace(token)));
        if (!trimmed.empty()) normalised.push_back(trimmed);
    }
    return normalised;
}

// Bounds are not carried over, so the record keeps its default ones; it serves to identify the
// window for activate.
platform::WindowRecord recordOf(const DetectedWindow& window) {
    platform::WindowRecord record;
    record.id = window.windowID;
    record.pid = window.pid;
    record.ownerName = window.ownerName;
    record.title = window.title;
    return record;
}

}  // namespace

std::vector<DetectedWindow> onScreenWineWindows(platform::WindowService& windows) {
    std::vector<DetectedWindow> found;
    for (const platform::WindowRecord& window : windows.windowsFrontToBack()) {
        // Either side too small drops the window: 120 by 80 stays, 119 by 500 goes.
        if (window.bounds.width < kMinimumWineWindowWidth || window.bounds.height < kMinimumWineWindowHeight) continue;
        if (!isWineSideOwner(window.ownerName)) continue;
        // The sides are widened before multiplying, so a huge window cannot overflow an int.
        found.push_back({window.id, window.ownerName, window.title, window.pid,
                         static_cast<double>(window.bounds.width) * static_cast<double>(window.bounds.height)});
    }
    return found;
}

bool bringWineWindowForward(platform::WindowService& windows, const std::vector<std::string>& tokens) {
    const std::vector<std::string> wanted = normalisedTokens(tokens);
    if (wanted.empty()) return false;

    const std::vector<DetectedWindow> wine = onScreenWineWindows(windows);
    for (const std::string& token : wanted) {
        const DetectedWindow* best = nullptr;
        for (const DetectedWindow& window : wine) {
            if (lowered(window.ownerName + " " + window.title).find(token) == std::string::npos) continue;
            // The strict comparison keeps the earlier, front-most window when two areas are equal,
            // for example two of 800 by 600.
            if (best == nullptr || window.area > best->area) best = &window;
        }
        // If activation fails, the search moves to the next token, not to a smaller window for the
        // same one.
        if (best != nullptr && windows.activate(recordOf(*best))) return true;
    }

    // No Wine window answered: any running program with windows whose name holds a token.
    const std::vector<platform::WindowRecord> all = windows.windowsFrontToBack();
    // This list is taken afresh and is not filtered by size or owner. Here a failed activation
    // moves on to the next window for the same token.
    for (const std::string& token : wanted) {
        for (const platform::WindowRecord& window : all) {
            if (lowered(window.ownerName).find(token) == std::string::npos) continue;
            if (windows.activate(window)) return true;
        }
    }
    return false;
}

DesktopWineWindows::DesktopWineWindows(std::shared_ptr<platform::WindowService> service)
    : service_(std::move(service)) {}

std::vector<std::string> DesktopWineWindows::titles() {
    std::vector<std::string> titles;
    for (const DetectedWindow& window : onScreenWineWindows(*service_)) titles.push_back(window.title);
    return titles;
}

bool DesktopWineWindows::bringForward(const std::vector<std::string>& tokens) {
    return bringWineWindowForward(*service_, tokens);
}

}  // namespace tolvane::app::CrossOverEngine
