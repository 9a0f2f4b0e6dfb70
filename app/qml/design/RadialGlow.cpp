/*
 * Paints a radial gradient into an image with QPainter and hands it to the scene graph as a node.
 * A changed property or size only schedules an update. The scene graph then calls updatePaintNode,
 * which paints the picture afresh at the window's current pixel ratio.
 */
#include "app/qml/design/RadialGlow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include "app/qml/design/GlassShape.h"
#include "app/qml/design/SharedPicture.h"

namespace tolvane::design {

RadialGlow::RadialGlow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &RadialGlow::appearanceChanged, this, [this] { update(); });
}

QImage RadialGlow::picture(qreal ratio) const {
    const QGradientStops stops = gradientStopsFrom(stops_);
    const QSize pixels = texturePixels(size(), ratio);
    // Without stops QGradient would run from black to white, so a glow with nothing to show
    // answers a null image.
    if (stops.isEmpty() || endRadius_ <= 0 || pixels.isEmpty()) return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Centre and radii stay in item units: at ratio 2, an endRadius of 100 reaches 200 pixels.
    painter.scale(ratio, ratio);
    // The focal circle carries the start radius, so the colours spread between the two radii.
    const QPointF centre(centerX_, centerY_);
    QRadialGradient gradient(centre, endRadius_, centre, startRadius_);
    gradient.setStops(stops);
    painter.fillRect(QRectF(0, 0, width(), height()), gradient);
    painter.end();
    return picture;
}

QSGNode* RadialGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const qreal ratio = window()->effectiveDevicePixelRatio();
    return sharedPictureNode(this, old, picture(ratio), ratio);
}

void RadialGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

}  // namespace tolvane::design
