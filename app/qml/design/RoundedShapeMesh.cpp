#include "app/qml/design/RoundedShapeMesh.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace tolvane::design {
namespace {

// How far, in device pixels, a corner's chords may fall inside its arc.
constexpr qreal kChordDepth = 0.05;
constexpr int kMostSegmentsPerCorner = 24;

// A point of the mesh before it is coloured: where it lies, and how much of its layer covers it there.
struct MeshPoint {
    QPointF at;
    qreal coverage;
};
using Triangle = std::array<MeshPoint, 3>;

// How much of the layer lies at `inset` item units inside the shape's edge: a layer's edge ring runs between them.
struct Level {
    qreal inset;
    qreal coverage;
};

int segmentsPerCorner(qreal radiusPixels) {
    if (radiusPixels <= kChordDepth) return 1;
    const qreal step = 2 * std::acos(1 - kChordDepth / radiusPixels);
    return std::clamp(static_cast<int>(std::ceil((std::numbers::pi / 2) / step)), 1, kMostSegmentsPerCorner);
}

// The outline `inset` inside the edge of a `size` shape with corners of `radius` (outside it for a negative inset),
// clockwise from the top left corner's left end, `segments` chords to a corner. Its corners are those of the edge
// moved in, so their radius shrinks by the inset; a corner of no radius repeats its point, so that every outline of
// one shape has as many points and rings join them point by point.
std::vector<QPointF> outline(const QSizeF& size, qreal radius, qreal inset, int segments) {
    inset = std::min(inset, std::min(size.width(), size.height()) / 2);
    const QRectF box = QRectF(QPointF(), size).adjusted(inset, inset, -inset, -inset);
    const qreal r = std::clamp(radius - inset, qreal(0), std::min(box.width(), box.height()) / 2);
    const std::array<QPointF, 4> centres{
        QPointF(box.left() + r, box.top() + r), QPointF(box.right() - r, box.top() + r),
        QPointF(box.right() - r, box.bottom() - r), QPointF(box.left() + r, box.bottom() - r)};
    constexpr qreal pi = std::numbers::pi;
    constexpr std::array<qreal, 4> starts{pi, 1.5 * pi, 0, 0.5 * pi};
    std::vector<QPointF> points;
    points.reserve(4 * (segments + 1));
    for (std::size_t corner = 0; corner < centres.size(); ++corner) {
        for (int i = 0; i <= segments; ++i) {
            const qreal angle = starts[corner] + (pi / 2) * i / segments;
            points.push_back(centres[corner] + QPointF(std::cos(angle), std::sin(angle)) * r);
        }
    }
    return points;
}

// The triangles between two outlines of equal points, covered `outer.coverage` at the first and `inner.coverage` at
// the second.
void appendRing(std::vector<Triangle>& triangles, const std::vector<QPointF>& outer, qreal outerCoverage,
                const std::vector<QPointF>& inner, qreal innerCoverage) {
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t next = (i + 1) % outer.size();
        const MeshPoint a{outer[i], outerCoverage};
        const MeshPoint b{outer[next], outerCoverage};
        const MeshPoint c{inner[next], innerCoverage};
        const MeshPoint d{inner[i], innerCoverage};
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
    }
}

// The triangles of a layer running from the edge inwards through `levels`; the last level's outline is filled when
// `filled`.
std::vector<Triangle> layerTriangles(const QSizeF& size, qreal radius, int segments, const std::vector<Level>& levels,
                                     bool filled) {
    std::vector<Triangle> triangles;
    std::vector<QPointF> outer = outline(size, radius, levels.front().inset, segments);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].inset == levels[i - 1].inset) continue;
        std::vector<QPointF> inner = outline(size, radius, levels[i].inset, segments);
        appendRing(triangles, outer, levels[i - 1].coverage, inner, levels[i].coverage);
        outer = std::move(inner);
    }
    if (filled) {
        const MeshPoint centre{QPointF(size.width() / 2, size.height() / 2), levels.back().coverage};
        for (std::size_t i = 0; i < outer.size(); ++i) {
            triangles.push_back({centre, MeshPoint{outer[i], centre.coverage},
                                 MeshPoint{outer[(i + 1) % outer.size()], centre.coverage}});
        }
    }
    return triangles;
}

struct Premultiplied {
    qreal red;
    qreal green;
    qreal blue;
    qreal alpha;
};

Premultiplied premultiplied(const QColor& colour) {
    const qreal alpha = colour.alphaF();
    return {colour.redF() * alpha, colour.greenF() * alpha, colour.blueF() * alpha, alpha};
}

// The gradient's colour at `t` along its line: between two stops their premultiplied colours blend in proportion, as
// a painter's gradient does.
Premultiplied colourAt(const QGradientStops& stops, qreal t) {
    if (t <= stops.front().first) return premultiplied(stops.front().second);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (t > stops[i].first) continue;
        const qreal span = stops[i].first - stops[i - 1].first;
        const qreal share = span > 0 ? (t - stops[i - 1].first) / span : 1;
        const Premultiplied a = premultiplied(stops[i - 1].second);
        const Premultiplied b = premultiplied(stops[i].second);
        return {a.red + (b.red - a.red) * share, a.green + (b.green - a.green) * share,
                a.blue + (b.blue - a.blue) * share, a.alpha + (b.alpha - a.alpha) * share};
    }
    return premultiplied(stops.back().second);
}

uchar channel(qreal value) { return static_cast<uchar>(std::clamp(std::lround(value * 255), 0L, 255L)); }

// Where the layer's gradient is along its line at each point.
class GradientRun {
public:
    explicit GradientRun(const MeshGradient& gradient)
        : from_(gradient.from),
          along_(gradient.to - gradient.from),
          squaredLength_(QPointF::dotProduct(along_, along_)) {}

    qreal at(const QPointF& point) const {
        return squaredLength_ > 0 ? QPointF::dotProduct(point - from_, along_) / squaredLength_ : 0;
    }

private:
    QPointF from_;
    QPointF along_;
    qreal squaredLength_;
};

// The part of the convex `polygon` where the run is on `side` (+1 past, -1 short of) of `edge`.
std::vector<MeshPoint> clipped(const std::vector<MeshPoint>& polygon, const GradientRun& run, qreal edge, int side) {
    std::vector<MeshPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const MeshPoint& a = polygon[i];
        const MeshPoint& b = polygon[(i + 1) % polygon.size()];
        const qreal da = side * (run.at(a.at) - edge);
        const qreal db = side * (run.at(b.at) - edge);
        if (da >= 0) kept.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            const qreal share = da / (da - db);
            kept.push_back({a.at + (b.at - a.at) * share, a.coverage + (b.coverage - a.coverage) * share});
        }
    }
    return kept;
}

// Appends `triangles` coloured by `gradient`, each cut at the stops it spans so that the colour runs straight within
// every piece.
void appendColoured(std::vector<QSGGeometry::ColoredPoint2D>& vertices, const std::vector<Triangle>& triangles,
                    const MeshGradient& gradient) {
    const GradientRun run(gradient);
    std::vector<qreal> cuts;
    if (gradient.stops.size() > 1) {
        for (const QGradientStop& stop : gradient.stops) cuts.push_back(stop.first);
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    const auto add = [&](const MeshPoint& point) {
        const Premultiplied colour = colourAt(gradient.stops, run.at(point.at));
        const qreal c = point.coverage;
        QSGGeometry::ColoredPoint2D vertex;
        vertex.set(static_cast<float>(point.at.x()), static_cast<float>(point.at.y()), channel(colour.red * c),
                   channel(colour.green * c), channel(colour.blue * c), channel(colour.alpha * c));
        vertices.push_back(vertex);
    };
    constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
    for (const Triangle& triangle : triangles) {
        const auto [least, most] =
            std::minmax({run.at(triangle[0].at), run.at(triangle[1].at), run.at(triangle[2].at)});
        for (std::size_t band = 0; band <= cuts.size(); ++band) {
            const qreal low = band == 0 ? -unbounded : cuts[band - 1];
            const qreal high = band == cuts.size() ? unbounded : cuts[band];
            if (most <= low || least >= high) continue;
            std::vector<MeshPoint> piece(triangle.begin(), triangle.end());
            if (least < low) piece = clipped(piece, run, low, 1);
            if (most > high) piece = clipped(piece, run, high, -1);
            for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
                add(piece[0]);
                add(piece[i]);
                add(piece[i + 1]);
            }
        }
    }
}

}  // namespace

std::vector<QSGGeometry::ColoredPoint2D> roundedShapeTriangles(const QSizeF& size, qreal radius, qreal ratio,
                                                               const MeshGradient& fill, const MeshGradient& stroke,
                                                               qreal strokeWidth) {
    std::vector<QSGGeometry::ColoredPoint2D> vertices;
    if (size.isEmpty() || ratio <= 0) return vertices;
    // Every edge fades from covered to clear across a device pixel centred on it.
    const qreal fade = 0.5 / ratio;
    const int segments = segmentsPerCorner((radius + fade) * ratio);
    if (!fill.stops.isEmpty()) {
        appendColoured(vertices, layerTriangles(size, radius, segments, {{-fade, 0}, {fade, 1}}, true), fill);
    }
    if (!stroke.stops.isEmpty() && strokeWidth > 0) {
        // A pixel covers as much of the rim as lies within half a pixel of its middle: rising from the edge's outer
        // fade, all of it (or the whole rim, narrower than a pixel) along the middle, none past the inner fade.
        const qreal most = std::min(qreal(1), strokeWidth * ratio);
        const std::vector<Level> levels{{-fade, 0},
                                        {std::min(fade, strokeWidth - fade), most},
                                        {std::max(fade, strokeWidth - fade), most},
                                        {strokeWidth + fade, 0}};
        appendColoured(vertices, layerTriangles(size, radius, segments, levels, false), stroke);
    }
    return vertices;
}

}  // namespace tolvane::design
