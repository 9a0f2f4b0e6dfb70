#pragma once

#include <QGradientStops>
#include <QPointF>
#include <QSGGeometry>
#include <QSizeF>

#include <vector>

namespace tolvane::design {

// A linear gradient over a shape: its stops, and the line from where the stop at 0 lies to where the stop at 1 lies.
// Beyond the first and the last stop the colour stays theirs, as a painter pads a gradient.
struct MeshGradient {
    QGradientStops stops;
    QPointF from;
    QPointF to;
};

// Triangles over shared vertices: three indices into `vertices` each.
struct ShapeMesh {
    std::vector<QSGGeometry::ColoredPoint2D> vertices;
    std::vector<quint16> indices;
};

// The triangles that draw a `size` rounded rectangle with corners of `radius` (in item units, at most half the
// shorter side) at `ratio` device pixels to the unit: `fill` over its outline and, over it, `stroke` in the ring
// `strokeWidth` wide inside its edge. No stops leave a layer out. The vertices carry premultiplied colours that the
// hardware blends between exactly as a painter's gradient runs, for the triangles are cut where the colour's slope
// changes; the edges fade over a device pixel, as a painter's antialiasing blends them.
ShapeMesh roundedShapeMesh(const QSizeF& size, qreal radius, qreal ratio, const MeshGradient& fill,
                           const MeshGradient& stroke, qreal strokeWidth);

}  // namespace tolvane::design
