#include "app/qml/design/GlassShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tolvane::design {
namespace {

QLinearGradient gradientAcross(const QRectF& box, GlassShape::Direction direction, const QGradientStops& stops) {
    QPointF from = box.topLeft();
    QPointF to = box.bottomLeft();
    switch (direction) {
    case GlassShape::TopToBottom: break;
    case GlassShape::TopToCenter: to = QPointF(box.left(), box.center().y()); break;
    case GlassShape::LeadingToTrailing: to = box.topRight(); break;
    case GlassShape::TopLeadingToBottomTrailing: to = box.bottomRight(); break;
    }
    QLinearGradient gradient(from, to);
    gradient.setStops(stops);
    return gradient;
}

QPainterPath roundedRect(const QRectF& box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

}  // namespace

QGradientStops gradientStopsFrom(const QVariantList& stops) {
    QGradientStops out;
    for (const QVariant& entry : stops) {
        const QVariantMap stop = entry.toMap();
        out.append(
            {stop.value(QStringLiteral("position")).toReal(), stop.value(QStringLiteral("color")).value<QColor>()});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

GlassShape::GlassShape(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GlassShape::appearanceChanged, this, [this] { update(); });
}

template <typename T>
void GlassShape::assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit appearanceChanged();
}

void GlassShape::setRadius(qreal radius) { assign(radius_, radius); }
void GlassShape::setCapsule(bool capsule) { assign(capsule_, capsule); }
void GlassShape::setFillStops(const QVariantList& stops) { assign(fillStops_, stops); }
void GlassShape::setFillDirection(Direction direction) { assign(fillDirection_, direction); }
void GlassShape::setStrokeStops(const QVariantList& stops) { assign(strokeStops_, stops); }
void GlassShape::setStrokeDirection(Direction direction) { assign(strokeDirection_, direction); }
void GlassShape::setStrokeWidth(qreal width) { assign(strokeWidth_, width); }

qreal GlassShape::effectiveRadius() const {
    const qreal half = std::min(width(), height()) / 2;
    return capsule_ ? half : std::clamp(radius_, qreal(0), half);
}

void GlassShape::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const qreal radius = effectiveRadius();
    const QPainterPath outline = roundedRect(box, radius);

    const QGradientStops fill = gradientStopsFrom(fillStops_);
    if (!fill.isEmpty()) {
        painter->setBrush(gradientAcross(box, fillDirection_, fill));
        painter->drawPath(outline);
    }
    const QGradientStops stroke = gradientStopsFrom(strokeStops_);
    if (!stroke.isEmpty() && strokeWidth_ > 0) {
        // The stroke lies inside the edge: the ring between the outline and the outline inset by its width.
        const QRectF inner = box.adjusted(strokeWidth_, strokeWidth_, -strokeWidth_, -strokeWidth_);
        QPainterPath ring = outline;
        if (!inner.isEmpty()) ring = outline.subtracted(roundedRect(inner, std::max(qreal(0), radius - strokeWidth_)));
        painter->setBrush(gradientAcross(box, strokeDirection_, stroke));
        painter->drawPath(ring);
    }
}

}  // namespace tolvane::design
