#include "app/emulation/FrameImagePool.h"

#include <atomic>

namespace tolvane::app::emulation {

QImage* FrameImagePool::writable(int width, int height) {
    const QSize size(width, height);
    for (QImage& image : images_) {
        if (!image.isNull() && image.size() == size && image.isDetached()) {
            // The last holder's reads of this image happen before it let go.
            std::atomic_thread_fence(std::memory_order_acquire);
            return &image;
        }
    }
    // Every image of this size is still shown somewhere: a new one takes an empty, unused or the longest
    // replaced slot (a holder keeps its own reference).
    std::size_t slot = nextReplaced_;
    for (std::size_t i = 0; i < capacity; ++i) {
        if (images_[i].isNull() || images_[i].isDetached()) {
            slot = i;
            break;
        }
    }
    if (slot == nextReplaced_) nextReplaced_ = (nextReplaced_ + 1) % capacity;
    images_[slot] = QImage(width, height, QImage::Format_RGBX8888);
    return images_[slot].isNull() ? nullptr : &images_[slot];
}

}  // namespace tolvane::app::emulation
