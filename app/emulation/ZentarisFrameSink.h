#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

namespace tolvane::app::emulation {

class ZentarisCanvas;

// The latest emulation frame and the canvases that show it (the stage and the full-screen view). A canvas
// that registers late shows the latest frame at once; released canvases drop out by themselves. GUI thread.
class ZentarisFrameSink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows `image` (null blanks the canvases) on every registered canvas.
    void present(const QImage& image, bool isPixelArt);
    void registerCanvas(ZentarisCanvas* canvas);
    void unregisterCanvas(ZentarisCanvas* canvas);

    const QImage& latestFrame() const { return latestFrame_; }
    bool isPixelArt() const { return isPixelArt_; }
    int canvasCount();

private:
    void prune(const ZentarisCanvas* also = nullptr);

    std::vector<QPointer<ZentarisCanvas>> targets_;
    QImage latestFrame_;
    // Pixel art until a session says otherwise, so a fresh canvas starts crisp.
    bool isPixelArt_ = true;
};

}  // namespace tolvane::app::emulation
