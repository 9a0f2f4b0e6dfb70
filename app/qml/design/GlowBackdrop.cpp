#include "app/qml/design/GlowBackdrop.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include "app/qml/design/GlassShape.h"
#include "app/qml/design/SharedPicture.h"

namespace tolvane::design {

namespace {

// The glows hold no detail finer than a few pixels: the backdrop is painted at a quarter of the window's pixels
// each way and drawn smoothed over it, a sixteenth of the painting and of the texture.
constexpr qreal kPixelsPerPaintedPixel = 4;

}  // namespace

GlowBackdrop::GlowBackdrop(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &GlowBackdrop::appearanceChanged, this, [this] { update(); });
}

QImage GlowBackdrop::picture(qreal ratio) const {
    const QSize pixels = texturePixels(size(), ratio);
    if (pixels.isEmpty()) return {};
    QImage picture(pixels, color_.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.fill(color_);
    QPainter painter(&picture);
    painter.scale(ratio, ratio);
    const QRectF box(0, 0, width(), height());
    for (const QVariant& entry : glows_) {
        const QVariantMap glow = entry.toMap();
        const QGradientStops stops = gradientStopsFrom(glow.value(QStringLiteral("stops")).toList());
        const qreal endRadius = glow.value(QStringLiteral("endRadius")).toReal();
        if (stops.isEmpty() || endRadius <= 0) continue;
        // The focal circle carries the start radius, so the colours spread between the two radii.
        const QPointF centre(glow.value(QStringLiteral("centerX")).toReal(),
                             glow.value(QStringLiteral("centerY")).toReal());
        QRadialGradient gradient(centre, endRadius, centre, glow.value(QStringLiteral("startRadius")).toReal());
        gradient.setStops(stops);
        painter.fillRect(box, gradient);
    }
    painter.end();
    return picture;
}

QSGNode* GlowBackdrop::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const qreal ratio = window()->effectiveDevicePixelRatio() / kPixelsPerPaintedPixel;
    return sharedPictureNode(this, old, picture(ratio), ratio);
}

void GlowBackdrop::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

}  // namespace tolvane::design
