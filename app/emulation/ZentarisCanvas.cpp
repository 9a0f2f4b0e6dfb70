#include "app/emulation/ZentarisCanvas.h"

#include <QtQml/qqml.h>
#include <QQuickWindow>
#include <QSGImageNode>

namespace tolvane::app::emulation {

ZentarisCanvas::ZentarisCanvas(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

ZentarisCanvas::~ZentarisCanvas() {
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
    update();
}

void ZentarisCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode* ZentarisCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const QRectF bounds = boundingRect();
    if (frame_.isNull() || bounds.isEmpty()) {
        delete node;
        return nullptr;
    }
    // Letterboxed: the largest rectangle of the frame's aspect that fits, centred.
    const QSizeF fitted = QSizeF(frame_.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
    const QRectF target(bounds.x() + (bounds.width() - fitted.width()) / 2,
                        bounds.y() + (bounds.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    const bool minified = fitted.width() < frame_.width() || fitted.height() < frame_.height();
    if (node == nullptr) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        frameChanged_ = true;
    }
    if (frameChanged_ || (minified && !node->texture()->hasMipmaps())) {
        // A new texture each frame; mipmaps only where the frame is shrunk, for trilinear filtering.
        const auto options = minified ? QQuickWindow::TextureHasMipmaps : QQuickWindow::CreateTextureOptions();
        node->setTexture(window()->createTextureFromImage(frame_, options));
        frameChanged_ = false;
    }
    if (minified) {
        node->setFiltering(QSGTexture::Linear);
        node->setMipmapFiltering(node->texture()->hasMipmaps() ? QSGTexture::Linear : QSGTexture::None);
    } else {
        node->setFiltering(isPixelArt_ ? QSGTexture::Nearest : QSGTexture::Linear);
        node->setMipmapFiltering(QSGTexture::None);
    }
    node->setRect(target);
    node->setSourceRect(QRectF(QPointF(0, 0), frame_.size()));
    return node;
}

}  // namespace tolvane::app::emulation
