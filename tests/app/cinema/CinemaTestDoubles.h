#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/cinema/CinemaOverlays.h"
#include "app/cinema/StudioWindow.h"
#include "app/cinema/Ticker.h"

namespace tolvane::testing {

// A clock the test moves by hand: actions run in the order they fall due, also those scheduled meanwhile.
class VirtualTicker final : public app::cinema::Ticker {
public:
    Id after(std::chrono::milliseconds delay, std::function<void()> action) override {
        const Id id = next_++;
        // The key sorts by due time and then by id, so two actions due at the same moment run in
        // the order they were scheduled.
        pending_[{now_ + delay, id}] = std::move(action);
        return id;
    }
    void cancel(Id id) override {
        // The id is the second half of the key, so the whole map is searched; an id that has
        // already run removes nothing.
        std::erase_if(pending_, [&](const auto& entry) { return entry.first.second == id; });
    }

    void advance(std::chrono::milliseconds by) {
        const auto until = now_ + by;
        while (!pending_.empty() && pending_.begin()->first.first <= until) {
            auto first = pending_.begin();
            // The clock stands at the due time while the action runs, so a timer that re-arms
            // itself keeps its rhythm: with a period of 2200 ms, advance(6600ms) runs it three
            // times.
            now_ = first->first.first;
            std::function<void()> action = std::move(first->second);
            // Taken out before it runs, so the action can cancel its own id or schedule others
            // without harm to this loop.
            pending_.erase(first);
            action();
        }
        now_ = until;
    }
    std::size_t pendingCount() const { return pending_.size(); }
    std::chrono::milliseconds now() const { return now_; }

private:
    std::chrono::milliseconds now_{0};
    Id next_ = 1;
    std::map<std::pair<std::chrono::milliseconds, Id>, std::function<void()>> pending_;
};

// Overlays that only write down what they were asked to show.
class RecordingOverlays final : public app::cinema::CinemaOverlays {
public:
    static constexpr std::uint64_t kBackdropID = 9000;

    std::vector<std::string> calls;
    bool backdropUp = false;
    app::platform::DesktopRect backdropFrame, pillFrame, toastFrame, menuFrame;
    QString backdropLabel, pillLabel, toastTitle;
    bool pillUp = false, pillFullScreen = false, toastUp = false, menuUp = false;
    app::cinema::QuickMenuContent menu;

    void setActions(QObject*) override {}
    std::uint64_t presentBackdrop(const app::platform::DesktopRect& frame, const QString& label) override {
        calls.push_back("backdrop " + label.toStdString());
        backdropUp = true;
        backdropFrame = frame;
        backdropLabel = label;
        return kBackdropID;
    }
    void removeBackdrop() override {
        calls.push_back("remove backdrop");
        backdropUp = false;
    }
    void presentPill(const app::platform::DesktopRect& frame, const QString& label, bool fullScreen) override {
        calls.push_back("pill " + label.toStdString());
        pillUp = true;
        pillFrame = frame;
        pillLabel = label;
        pillFullScreen = fullScreen;
    }
    void removePill() override {
        calls.push_back("remove pill");
        pillUp = false;
    }
    void presentToast(const app::platform::DesktopRect& frame, const QString& title) override {
        calls.push_back("toast " + title.toStdString());
        toastUp = true;
        toastFrame = frame;
        toastTitle = title;
    }
    // Hiding and removing leave the same toastUp; only the text in calls tells them apart.
    void hideToast() override {
        calls.push_back("hide toast");
        toastUp = false;
    }
    void removeToast() override {
        calls.push_back("remove toast");
        toastUp = false;
    }
    void presentQuickMenu(const app::platform::DesktopRect& frame,
                          const app::cinema::QuickMenuContent& content) override {
        calls.push_back("menu " + content.gameTitle.toStdString());
        menuUp = true;
        menuFrame = frame;
        menu = content;
    }
    void hideQuickMenu() override {
        calls.push_back("hide menu");
        menuUp = false;
    }

    // Matches at the start of an entry only: "toast" counts "toast Tiny" but not "hide toast".
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
};

class FakeStudioWindow final : public app::cinema::StudioWindow {
public:
    bool present = true;
    bool fullScreen = false;
    int broughtForward = 0;

    bool exists() override { return present; }
    bool isFullScreen() override { return fullScreen; }
    void bringForward() override { ++broughtForward; }
    void setFullScreen(bool value) override { fullScreen = value; }
};

}  // namespace tolvane::testing
