/*
 * Draws the newest frame of a sink as one textured scene graph node. A frame arrives in showFrame
 * and reaches the screen by one of two paths: a full item update through updatePaintNode, or, when
 * the node already fits it, a bare window update whose synchronization runs swapTexture. The two
 * paths share frameChanged_, which stays set until a texture has been made of the frame.
 * followWindow ties the second path to the item's current window and forgets the node whenever the
 * window changes.
 */
#include "app/emulation/ZentarisCanvas.h"

#include <QtQml/qqml.h>
#include <QQuickWindow>
#include <QSGImageNode>

namespace tolvane::app::emulation {

ZentarisCanvas::ZentarisCanvas(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    // A parent given here brought the item into its window before this class could follow it.
    followWindow(window());
}

ZentarisCanvas::~ZentarisCanvas() {
    // Disconnects first, so the window's signals no longer reach an item being torn down.
    followWindow(nullptr);
    if (sink_) sink_->unregisterCanvas(this);
}

void ZentarisCanvas::registerQmlType() { qmlRegisterType<ZentarisCanvas>("Tolvane.Emulation", 1, 0, "ZentarisCanvas"); }

void ZentarisCanvas::attach(ZentarisFrameSink* sink) {
    if (sink_ == sink) {
        if (sink_) sink_->registerCanvas(this);
        return;
    }
    if (sink_) sink_->unregisterCanvas(this);
    sink_ = sink;
    if (sink_) sink_->registerCanvas(this);
    emit sinkChanged();
}

void ZentarisCanvas::showFrame(const QImage& frame, bool isPixelArt) {
    frame_ = frame;
    isPixelArt_ = isPixelArt;
    frameChanged_ = true;
    // A null frame never fits, so it goes through updatePaintNode, which removes the node and
    // leaves the item empty.
    const bool fitsNode =
        node_ != nullptr && !frame.isNull() && frame.size() == nodeFrameSize_ && isPixelArt == nodePixelArt_;
    if (fitsNode) {
        window()->update();
    } else {
        update();
    }
}

void ZentarisCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void ZentarisCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) followWindow(value.window);
}

void ZentarisCanvas::followWindow(QQuickWindow* window) {
    QObject::disconnect(synchronizing_);
    QObject::disconnect(invalidated_);
    // The old window drops the item's nodes with the item.
    node_ = nullptr;
    if (window == nullptr) return;
    // A direct connection runs swapTexture inside the synchronization, on the thread that emits
    // the signal; a queued one would run on the GUI thread after the synchronization had passed.
    synchronizing_ =
        connect(window, &QQuickWindow::beforeSynchronizing, this, &ZentarisCanvas::swapTexture, Qt::DirectConnection);
    invalidated_ = connect(
        window, &QQuickWindow::sceneGraphInvalidated, this, [this] { node_ = nullptr; }, Qt::DirectConnection);
}

bool ZentarisCanvas::isMinified() const {
    const QSizeF fitted = QSizeF(frame_.size()).scaled(boundingRect().size(), Qt::KeepAspectRatio);
    return fitted.width() < frame_.width() || fitted.height() < frame_.height();
}

void ZentarisCanvas::swapTexture() {
    if (node_ == nullptr || !frameChanged_ || frame_.isNull()) return;
    // A new texture each frame; mipmaps only where the frame is shrunk, for trilinear filtering.
    const auto options = isMinified() ? QQuickWindow::TextureHasMipmaps : QQuickWindow::CreateTextureOptions();
    node_->setTexture(window()->createTextureFromImage(frame_, options));
    frameChanged_ = false;
}

QSGNode* ZentarisCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const QRectF bounds = boundingRect();
    if (frame_.isNull() || bounds.isEmpty()) {
        delete node;
        node_ = nullptr;
        return nullptr;
    }
    // Letterboxed: the largest rectangle of the frame's aspect that fits, centred.
    const QSizeF fitted = QSizeF(frame_.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
    // A 160x144 frame in a 640x480 item is scaled to 533.3x480 and starts 53.3 from the left.
    const QRectF target(bounds.x() + (bounds.width() - fitted.width()) / 2,
                        bounds.y() + (bounds.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    const bool minified = isMinified();
    if (node == nullptr) {
        node = window()->createImageNode();
        // The node deletes the texture it replaces; without this each new frame would leak one.
        node->setOwnsTexture(true);
    }
    node_ = node;
    const QSGTexture* shown = node->texture();
    // Shrinking the item under an unchanged frame leaves a texture without mipmaps, so the frame
    // is uploaded once more with them.
    if (shown == nullptr || (minified && !shown->hasMipmaps())) frameChanged_ = true;
    swapTexture();
    if (minified) {
        node->setFiltering(QSGTexture::Linear);
        node->setMipmapFiltering(node->texture()->hasMipmaps() ? QSGTexture::Linear : QSGTexture::None);
    } else {
        node->setFiltering(isPixelArt_ ? QSGTexture::Nearest : QSGTexture::Linear);
        node->setMipmapFiltering(QSGTexture::None);
    }
    node->setRect(target);
    node->setSourceRect(QRectF(QPointF(0, 0), frame_.size()));
    nodeFrameSize_ = frame_.size();
    nodePixelArt_ = isPixelArt_;
    return node;
}

}  // namespace tolvane::app::emulation
