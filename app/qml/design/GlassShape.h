#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>

#include "app/qml/design/RoundedShapeMesh.h"
#include "app/qml/design/SharedPicture.h"

namespace tolvane::design {

// A rounded rectangle (a capsule when the radius reaches half the shorter side) with an optional gradient
// fill and an optional gradient stroke lying inside its edge. The graphics hardware draws it from triangles whose
// corners carry its colours, so it holds no texture and needs no shader of its own. The software renderer, which
// draws no triangles, shows it painted with QPainter instead: that texture is shared by the equal shapes of a
// window, so a page of equal cards holds one of each, and no copy of the picture is kept beside it.
//
// Gradient stops are lists of {position, color} objects; a single colour is one stop.
class GlassShape : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList fillStops READ fillStops WRITE setFillStops NOTIFY appearanceChanged)
    Q_PROPERTY(Direction fillDirection READ fillDirection WRITE setFillDirection NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList strokeStops READ strokeStops WRITE setStrokeStops NOTIFY appearanceChanged)
    Q_PROPERTY(Direction strokeDirection READ strokeDirection WRITE setStrokeDirection NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)

public:
    enum Direction {
        TopToBottom,
        TopToCenter,
        LeadingToTrailing,
        TopLeadingToBottomTrailing,
    };
    Q_ENUM(Direction)

    explicit GlassShape(QQuickItem* parent = nullptr);

    // Paints the shape straight with `painter`, in item coordinates.
    void paint(QPainter* painter) const;
    // The picture of the shape in device pixels at `ratio`, as large as the item's texture would be.
    QImage picture(qreal ratio) const;
    // The triangles the graphics hardware draws the shape from at `ratio`, in item units.
    ShapeMesh mesh(qreal ratio) const;

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool capsule() const { return capsule_; }
    void setCapsule(bool capsule);
    QVariantList fillStops() const { return fillStops_; }
    void setFillStops(const QVariantList& stops);
    Direction fillDirection() const { return fillDirection_; }
    void setFillDirection(Direction direction);
    QVariantList strokeStops() const { return strokeStops_; }
    void setStrokeStops(const QVariantList& stops);
    Direction strokeDirection() const { return strokeDirection_; }
    void setStrokeDirection(Direction direction);
    qreal strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(qreal width);

    // The corner radius actually drawn: the capsule's half height, or the radius limited to half the shorter side.
    Q_INVOKABLE qreal effectiveRadius() const;

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    template <typename T>
    void assign(T& field, const T& value);
    // Fills the outline of a `size` shape with corners of `radius` and strokes its inner edge with `painter` as
    // it stands.
    void paintShape(QPainter* painter, const QSizeF& size, qreal radius, const QGradientStops& fill,
                    const QGradientStops& stroke) const;
    // How the picture may be drawn stretched at `ratio`: when both gradients run across one direction and the item
    // spans whole pixels along the other, its middle is the same all along it. No stretch otherwise.
    PictureStretch stretch(qreal ratio) const;
    // The shape painted at `shape` size in device pixels at `ratio`.
    QImage pictureAt(const QSizeF& shape, qreal ratio) const;
    // `old`, a node of the shape's triangles, updated, or a new one; nothing (deleting `old`) for an empty shape.
    QSGNode* meshNode(QSGNode* old, qreal ratio) const;

    qreal radius_ = 0;
    bool capsule_ = false;
    QVariantList fillStops_;
    Direction fillDirection_ = TopToBottom;
    QVariantList strokeStops_;
    Direction strokeDirection_ = TopLeadingToBottomTrailing;
    qreal strokeWidth_ = 1;
};

// Reads a QML list of {position, color} objects into gradient stops.
QGradientStops gradientStopsFrom(const QVariantList& stops);

}  // namespace tolvane::design
