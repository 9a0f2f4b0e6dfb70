#include "app/qml/design/RadialGlow.h"

#include <QPainter>
#include <QRadialGradient>

#include "app/qml/design/GlassShape.h"

namespace tolvane::design {

RadialGlow::RadialGlow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &RadialGlow::appearanceChanged, this, [this] { update(); });
}

void RadialGlow::paint(QPainter* painter) {
    const QGradientStops stops = gradientStopsFrom(stops_);
    if (stops.isEmpty() || endRadius_ <= 0) return;
    // The focal circle carries the start radius, so the colours spread between the two radii.
    const QPointF centre(centerX_, centerY_);
    QRadialGradient gradient(centre, endRadius_, centre, startRadius_);
    gradient.setStops(stops);
    painter->fillRect(QRectF(0, 0, width(), height()), gradient);
}

}  // namespace tolvane::design
