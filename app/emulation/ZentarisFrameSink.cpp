/*
 * Fans the newest frame out to a list of weak canvas pointers; destroyed canvases are pruned
 * before the list is used, so what remains can be dereferenced.
 */
#include "app/emulation/ZentarisFrameSink.h"

#include <algorithm>

#include "app/emulation/ZentarisCanvas.h"

namespace tolvane::app::emulation {

void ZentarisFrameSink::prune(const ZentarisCanvas* also) {
    std::erase_if(targets_,
                  [also](const QPointer<ZentarisCanvas>& canvas) { return canvas.isNull() || canvas == also; });
}

void ZentarisFrameSink::present(const QImage& image, bool isPixelArt) {
    latestFrame_ = image;
    isPixelArt_ = isPixelArt;
    prune();
    for (const QPointer<ZentarisCanvas>& canvas : targets_) canvas->showFrame(image, isPixelArt);
}

void ZentarisFrameSink::registerCanvas(ZentarisCanvas* canvas) {
    // Removing the canvas first means that registering it twice still leaves one entry, and each
    // frame reaches it once.
    prune(canvas);
    targets_.emplace_back(canvas);
    canvas->showFrame(latestFrame_, isPixelArt_);
}

void ZentarisFrameSink::unregisterCanvas(ZentarisCanvas* canvas) { prune(canvas); }

int ZentarisFrameSink::canvasCount() {
    prune();
    return static_cast<int>(targets_.size());
}

}  // namespace tolvane::app::emulation
