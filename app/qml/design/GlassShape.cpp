/*
 * Draws a rounded rectangle with a gradient fill and a gradient stroke, by one of two routes that
 * updatePaintNode() picks from the window's graphics API. On RHI-based APIs the shape becomes a
 * triangle mesh; otherwise QPainter paints it into a picture shared by key, shortened where the
 * gradients allow stretching. Both routes take the radius from effectiveRadius() and the gradient
 * lines from gradientOver(), which keeps them alike. The setters go through assign(), whose
 * appearanceChanged signal schedules the repaint.
 */
#include "app/qml/design/GlassShape.h"

#include "app/qml/design/DroppedPaintNode.h"
#include "app/qml/design/SharedPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tolvane::design {
namespace {

// The gradient of `stops` running in `direction` over `box`: from the stop at 0 to the stop at 1.
MeshGradient gradientOver(const QRectF& box, GlassShape::Direction direction, const QGradientStops& stops) {
    QPointF to = box.bottomLeft();
    switch (direction) {
    case GlassShape::TopToBottom: break;
    case GlassShape::TopToCenter: to = QPointF(box.left(), box.center().y()); break;
    case GlassShape::LeadingToTrailing: to = box.topRight(); break;
    case GlassShape::TopLeadingToBottomTrailing: to = box.bottomRight(); break;
    }
    // In a box of 200 by 100 at the origin, TopToCenter runs from (0, 0) to (0, 50) and the
    // diagonal from (0, 0) to (200, 100). QPainter carries the last colour on past the end point.
    return {stops, box.topLeft(), to};
}

QLinearGradient gradientAcross(const QRectF& box, GlassShape::Direction direction, const QGradientStops& stops) {
    const MeshGradient over = gradientOver(box, direction, stops);
    QLinearGradient gradient(over.from, over.to);
    gradient.setStops(stops);
    return gradient;
}

QPainterPath roundedRect(const QRectF& box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// Everything a shape's picture depends on, as the bytes of its texture's key.
QByteArray pictureKey(const QSizeF& size, qreal ratio, qreal radius, const QGradientStops& fill, int fillDirection,
                      const QGradientStops& stroke, int strokeDirection, qreal strokeWidth) {
    QByteArray key;
    const auto add = [&key](const auto& value) { appendToPictureKey(key, value); };
    add(size.width());
    add(size.height());
    add(ratio);
    add(radius);
    add(strokeWidth);
    // Direction and stop count go before each list, so a stop moved from the fill to the stroke
    // cannot give the same bytes.
    for (const auto& [stops, direction] : {std::pair{&fill, fillDirection}, std::pair{&stroke, strokeDirection}}) {
        add(direction);
        add(stops->size());
        for (const QGradientStop& stop : *stops) {
            add(stop.first);
            add(stop.second.rgba64());
        }
    }
    return key;
}

}  // namespace

QGradientStops gradientStopsFrom(const QVariantList& stops) {
    QGradientStops out;
    for (const QVariant& entry : stops) {
        // A missing position reads as 0 and a missing colour as an invalid QColor; neither entry
        // is skipped.
        const QVariantMap stop = entry.toMap();
        out.append(
            {stop.value(QStringLiteral("position")).toReal(), stop.value(QStringLiteral("color")).value<QColor>()});
    }
    // Gradients need their stops in ascending order. The sort is stable because two stops at one
    // position make a hard edge: red then blue at 0.5 must not swap.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

GlassShape::GlassShape(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAntialiasing(true);
    connect(this, &GlassShape::appearanceChanged, this, [this] { update(); });
}

template <typename T>
void GlassShape::assign(T& field, const T& value) {
    // An equal value ends here, so a binding that gives the same result again costs no signal and
    // no repaint.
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
    // An item of 200 by 40 has a half of 20: a capsule gets 20, a radius of 30 is cut to 20 and a
    // negative one becomes 0.
    return capsule_ ? half : std::clamp(radius_, qreal(0), half);
}

void GlassShape::paint(QPainter* painter) const {
    paintShape(painter, size(), effectiveRadius(), gradientStopsFrom(fillStops_), gradientStopsFrom(strokeStops_));
}

QImage GlassShape::picture(qreal ratio) const { return pictureAt(size(), ratio); }

// `shape` may be shorter than the item, yet the radius is still the item's, so a shortened picture
// has the same corners as the full one. An empty pixel size gives a null image.
QImage GlassShape::pictureAt(const QSizeF& shape, qreal ratio) const {
    const QSize pixels = texturePixels(shape, ratio);
    if (pixels.isEmpty()) return {};
    return paintedPicture(pixels, ratio, [&](QPainter& painter) {
        paintShape(&painter, shape, effectiveRadius(), gradientStopsFrom(fillStops_), gradientStopsFrom(strokeStops_));
    });
}

// Finds the axis along which the middle of the shape repeats. When the gradients run only
// downwards, the columns between the corners are alike and one stretch of them can stand for any
// width; the same holds for rows when they run sideways.
PictureStretch GlassShape::stretch(qreal ratio) const {
    const bool stroked = !strokeStops_.isEmpty() && strokeWidth_ > 0;
    const auto runs = [&](std::initializer_list<Direction> directions) {
        const auto among = [&](Direction direction) {
            return std::find(directions.begin(), directions.end(), direction) != directions.end();
        };
        // A layer that is not drawn sets no condition, so its direction is ignored. A drawn
        // diagonal gradient fails both calls below, and the shape is painted in full.
        return (fillStops_.isEmpty() || among(fillDirection_)) && (!stroked || among(strokeDirection_));
    };
    // The ends hold the corners with a pixel to spare on each side of the middle, so the middle's neighbours,
    // which smooth drawing blends in, are themselves of the straight part.
    const int endPixels = static_cast<int>(std::ceil(effectiveRadius() * ratio)) + 2;
    // A radius of 12 at a ratio of 1.5 gives ends of 18 + 2 = 20 pixels each. A shape too short
    // for its ends fails stretchFits() and is not stretched this way.
    if (runs({TopToBottom, TopToCenter}) && stretchFits(width(), ratio, endPixels)) return {.columnEnds = endPixels};
    if (runs({LeadingToTrailing}) && stretchFits(height(), ratio, endPixels)) return {.rowEnds = endPixels};
    return {};
}

QSGNode* GlassShape::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (QSGRendererInterface::isApiRhiBased(window()->rendererInterface()->graphicsApi())) return meshNode(old, ratio);
    const PictureStretch stretched = stretch(ratio);
    // The key names the picture as painted, so equal cards of any length along the stretch share one sliver.
    const QSizeF shape = stretchedPictureSize(size(), ratio, stretched);
    // The radius is added by itself because it comes from the item and cannot be worked out from
    // the shortened size.
    const QByteArray key = pictureKey(shape, ratio, effectiveRadius(), gradientStopsFrom(fillStops_), fillDirection_,
                                      gradientStopsFrom(strokeStops_), strokeDirection_, strokeWidth_);
    return sharedPictureNode(
        this, old, key, [this, shape, ratio] { return pictureAt(shape, ratio); }, ratio, stretched);
}

ShapeMesh GlassShape::mesh(qreal ratio) const {
    const QRectF box(QPointF(), size());
    // Takes the same box, radius and stops as the QPainter route, so a change to the look has to
    // reach both this call and paintShape().
    return roundedShapeMesh(size(), effectiveRadius(), ratio,
                            gradientOver(box, fillDirection_, gradientStopsFrom(fillStops_)),
                            gradientOver(box, strokeDirection_, gradientStopsFrom(strokeStops_)), strokeWidth_);
}

QSGNode* GlassShape::meshNode(QSGNode* old, qreal ratio) const {
    const ShapeMesh drawn = mesh(ratio);
    if (drawn.indices.empty()) return dropPaintNode(old);
    // The cast relies on `old` having come from this method, not from sharedPictureNode(); the
    // choice of route in updatePaintNode() decides that.
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (node == nullptr) {
        node = new QSGGeometryNode;
        // Indices are 16 bits wide, so a mesh can address vertices 0 to 65535 at most.
        auto* geometry =
            new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // The ownership flags make the node delete its geometry and material, so dropPaintNode()
        // needs to delete only the node.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry* geometry = node->geometry();
    // The vertex count may change at each update. Allocation can replace the buffers, so the data
    // pointers below are taken after it.
    geometry->allocate(static_cast<int>(drawn.vertices.size()), static_cast<int>(drawn.indices.size()));
    std::copy(drawn.vertices.begin(), drawn.vertices.end(), geometry->vertexDataAsColoredPoint2D());
    std::copy(drawn.indices.begin(), drawn.indices.end(), geometry->indexDataAsUShort());
    // Without this mark the renderer would go on drawing the geometry it already has.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

void GlassShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no repaint, since the shape is drawn in item coordinates.
    if (newGeometry.size() != oldGeometry.size()) update();
}

void GlassShape::paintShape(QPainter* painter, const QSizeF& size, qreal radius, const QGradientStops& fill,
                            const QGradientStops& stroke) const {
    const QRectF box(QPointF(), size);
    painter->setRenderHint(QPainter::Antialiasing);
    // Without this, drawPath() would also trace the outline with the painter's current pen.
    painter->setPen(Qt::NoPen);
    const QPainterPath outline = roundedRect(box, radius);

    if (!fill.isEmpty()) {
        painter->setBrush(gradientAcross(box, fillDirection_, fill));
        painter->drawPath(outline);
    }
    if (!stroke.isEmpty() && strokeWidth_ > 0) {
        // The stroke lies inside the edge: the ring between the outline and the outline inset by its width, filled
        // by the odd-even rule rather than cut out of the outline, which would flatten both curves into polygons.
        const QRectF inner = box.adjusted(strokeWidth_, strokeWidth_, -strokeWidth_, -strokeWidth_);
        QPainterPath ring = outline;
        ring.setFillRule(Qt::OddEvenFill);
        // Taking the stroke width off the radius keeps both curves around one centre: 100 by 40
        // with radius 20 and stroke 2 has an inner outline of 96 by 36 with radius 18. A stroke
        // wider than the radius gives square inner corners. Once the stroke reaches half the
        // shorter side, the inner outline is empty and the stroke covers the whole shape.
        if (!inner.isEmpty()) ring.addPath(roundedRect(inner, std::max(qreal(0), radius - strokeWidth_)));
        // The gradient spans the outer box, so a wider stroke does not shift its colours.
        painter->setBrush(gradientAcross(box, strokeDirection_, stroke));
        painter->drawPath(ring);
    }
}

}  // namespace tolvane::design
