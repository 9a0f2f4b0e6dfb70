#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>

#include "app/emulation/ZentarisFrameSink.h"

namespace tolvane::app::emulation {

// Shows the emulation frames of a sink, fitted into the item with its aspect kept on a transparent
// background. Pixel art is magnified without smoothing, everything else linearly; a shrunk frame is
// filtered through mipmaps. Frames change the picture only, never the item's size, so they never lay the
// page out again.
class ZentarisCanvas : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::emulation::ZentarisFrameSink* sink READ sink WRITE attach NOTIFY sinkChanged)

public:
    explicit ZentarisCanvas(QQuickItem* parent = nullptr);
    ~ZentarisCanvas() override;

    ZentarisFrameSink* sink() const { return sink_; }
    // Registers with `sink`, leaving the previous one; attaching to the same sink again refreshes the picture.
    void attach(ZentarisFrameSink* sink);
    void showFrame(const QImage& frame, bool isPixelArt);

    const QImage& currentFrame() const { return frame_; }
    bool isPixelArt() const { return isPixelArt_; }

    // Registers the item for QML as Tolvane.Emulation's ZentarisCanvas.
    static void registerQmlType();

signals:
    void sinkChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QPointer<ZentarisFrameSink> sink_;
    QImage frame_;
    bool isPixelArt_ = true;
    bool frameChanged_ = false;
};

}  // namespace tolvane::app::emulation
