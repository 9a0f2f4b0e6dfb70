/*
 * Draws a named asset through the window's shared pictures. setName() notes whether the asset
 * exists and schedules a repaint; updatePaintNode() builds the key from name, pixel size and
 * ratio, and hands over a callback that makes the picture.
 */
#include "app/qml/design/AssetPicture.h"

#include <QQuickWindow>

#include "app/icons/ImageAssets.h"
#include "app/qml/design/SharedPicture.h"

namespace tolvane::design {

AssetPicture::AssetPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void AssetPicture::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    // Set before nameChanged, which also notifies ready, so handlers read both new values.
    ready_ = !app::imageAssetPath(name_).isEmpty();
    emit nameChanged();
    update();
}

QSGNode* AssetPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = texturePixels(size(), ratio);
    QByteArray key = name_.toUtf8();
    appendToPictureKey(key, pixels.width());
    appendToPictureKey(key, pixels.height());
    appendToPictureKey(key, ratio);
    return sharedPictureNode(
        this, old, key, [this, pixels] { return app::imageAssetPicture(name_, pixels); }, ratio);
}

void AssetPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

}  // namespace tolvane::design
