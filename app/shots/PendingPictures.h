#pragma once

#include <chrono>

class QQuickItem;

namespace tolvane::app::shots {

// Whether a picture under `root` (the item itself included) is still on its way: an image loading, an art picture
// awaiting its answer or its download, or a local cover whose lookup runs in the background. Pages load their
// pictures in the background in every mode, so a shot waits for them instead of having them drawn at once.
bool picturesPending(const QQuickItem& root);

// Runs the event loop until no picture under `root` is pending, or `limit` has passed; true when none is.
bool awaitPictures(const QQuickItem& root, std::chrono::milliseconds limit);

}  // namespace tolvane::app::shots
