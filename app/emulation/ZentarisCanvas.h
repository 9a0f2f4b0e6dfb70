#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>

#include "app/emulation/ZentarisFrameSink.h"

class QSGImageNode;

namespace tolvane::app::emulation {

// Shows the emulation frames of a sink, fitted into the item with its aspect kept on a transparent
// background. Pixel art is magnified without smoothing, everything else linearly; a shrunk frame is
// filtered through mipmaps. Frames change the picture only, never the item's size, so they never lay the
// page out again. A frame of the size and kind already shown only swaps the node's texture while the scene
// graph synchronizes, without marking the item dirty: a dirty item makes the window send a hover event
// through its whole item tree with the frame, which a page of controls would pay for every game frame.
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
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Follows the window the item is shown in: its synchronization swaps the textures of new frames.
    void followWindow(QQuickWindow* window);
    // Puts a changed frame's texture on the node. Scene graph side, while the GUI thread waits.
    void swapTexture();
    // Whether the frame is drawn smaller than its pixels, and so filtered through mipmaps.
    bool isMinified() const;

    QPointer<ZentarisFrameSink> sink_;
    QImage frame_;
    bool isPixelArt_ = true;
    bool frameChanged_ = false;
    // The node drawing the frame; only the scene graph side touches it, while the GUI thread waits.
    QSGImageNode* node_ = nullptr;
    // The size and kind of frame the node was laid out for: another needs the item's own update.
    QSize nodeFrameSize_;
    bool nodePixelArt_ = true;
    QMetaObject::Connection synchronizing_;
    QMetaObject::Connection invalidated_;
};

}  // namespace tolvane::app::emulation
