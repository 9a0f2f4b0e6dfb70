#pragma once

#include <QImage>

#include <cstdint>
#include <mutex>
#include <optional>

namespace tolvane::app::emulation {

struct DeliveredFrame {
    QImage image;
    bool isPixelArt = true;
    std::uint64_t attachNumber = 0;
};

// The one-slot hand-over of frames from the emulation thread to the GUI thread: a newer frame replaces one
// still waiting, and at most one hop to the GUI thread is outstanding, so a slow GUI thread never builds a
// backlog; it shows the newest frame.
class FrameMailbox {
public:
    // True when the caller must schedule a take() on the GUI thread (none is outstanding yet).
    bool put(QImage image, bool isPixelArt, std::uint64_t attachNumber) {
        std::lock_guard lock(mutex_);
        pending_ = DeliveredFrame{std::move(image), isPixelArt, attachNumber};
        const bool schedule = !scheduled_;
        scheduled_ = true;
        return schedule;
    }
    std::optional<DeliveredFrame> take() {
        std::lock_guard lock(mutex_);
        scheduled_ = false;
        return std::exchange(pending_, std::nullopt);
    }

private:
    std::mutex mutex_;
    std::optional<DeliveredFrame> pending_;
    bool scheduled_ = false;
};

}  // namespace tolvane::app::emulation
