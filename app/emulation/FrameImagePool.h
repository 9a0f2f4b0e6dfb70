#pragma once

#include <QImage>

#include <array>
#include <cstddef>

namespace tolvane::app::emulation {

// The images the emulation thread copies frames into. A frame is shared with the GUI thread (mailbox, sink,
// canvases), which lets go of it once a newer frame replaces it; an image nobody else holds any more is
// written again, so a few images go round instead of one allocation per frame. Emulation thread only.
class FrameImagePool {
public:
    static constexpr std::size_t capacity = 4;

    // An RGBX8888 image of `width` x `height` that only the pool holds, to be written and then shared; null
    // when none can be made.
    QImage* writable(int width, int height);

private:
    std::array<QImage, capacity> images_;
    std::size_t nextReplaced_ = 0;
};

}  // namespace tolvane::app::emulation
