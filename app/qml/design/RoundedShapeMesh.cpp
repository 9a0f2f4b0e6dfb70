#include "app/qml/design/RoundedShapeMesh.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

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

// One layer's points and its triangles over them, before colouring.
struct LayerMesh {
    std::vector<MeshPoint> points;
    std::vector<std::array<int, 3>> triangles;

    int add(const MeshPoint& point) {
        points.push_back(point);
        return static_cast<int>(points.size()) - 1;
    }

    // Adds the triangle of three points unless it covers nothing, as where a corner of no radius repeats its point.
    void addTriangle(int a, int b, int c) {
        const QPointF ab = points[static_cast<std::size_t>(b)].at - points[static_cast<std::size_t>(a)].at;
        const QPointF ac = points[static_cast<std::size_t>(c)].at - points[static_cast<std::size_t>(a)].at;
        if (std::abs(ab.x() * ac.y() - ab.y() * ac.x()) < 1e-12) return;
        triangles.push_back({a, b, c});
    }
};

// Where an outline's points start in its layer, and the centres its corners bend around.
struct Outline {
    int first;
    std::array<QPointF, 4> centres;
};

// Adds the outline `inset` inside the edge of a `size` shape with corners of `radius` (outside it for a negative
// inset), clockwise from the top left corner's left end, `segments` chords to a corner, and answers its first point.
// Its corners are those of the edge moved in, so their radius shrinks by the inset; a corner of no radius repeats its
// point, so that every outline of one shape has as many points and rings join them point by point.
Outline addOutline(LayerMesh& mesh, const QSizeF& size, qreal radius, const Level& level, int segments) {
    const qreal inset = std::min(level.inset, std::min(size.width(), size.height()) / 2);
    const QRectF box = QRectF(QPointF(), size).adjusted(inset, inset, -inset, -inset);
    const qreal r = std::clamp(radius - inset, qreal(0), std::min(box.width(), box.height()) / 2);
    constexpr qreal pi = std::numbers::pi;
    const std::array<QPointF, 4> centres{
        QPointF(box.left() + r, box.top() + r), QPointF(box.right() - r, box.top() + r),
        QPointF(box.right() - r, box.bottom() - r), QPointF(box.left() + r, box.bottom() - r)};
    constexpr std::array<qreal, 4> starts{pi, 1.5 * pi, 0, 0.5 * pi};
    const int first = static_cast<int>(mesh.points.size());
    for (std::size_t corner = 0; corner < centres.size(); ++corner) {
        for (int i = 0; i <= segments; ++i) {
            const qreal angle = starts[corner] + (pi / 2) * i / segments;
            mesh.add({centres[corner] + QPointF(std::cos(angle), std::sin(angle)) * r, level.coverage});
        }
    }
    return {first, centres};
}

// A layer running from the edge inwards through `levels`, its last level's outline filled when `filled`.
LayerMesh layerMesh(const QSizeF& size, qreal radius, int segments, const std::vector<Level>& levels, bool filled) {
    LayerMesh mesh;
    const int count = 4 * (segments + 1);
    Outline outer = addOutline(mesh, size, radius, levels.front(), segments);
    for (std::size_t l = 1; l < levels.size(); ++l) {
        if (levels[l].inset == levels[l - 1].inset) continue;
        const Outline inner = addOutline(mesh, size, radius, levels[l], segments);
        for (int i = 0; i < count; ++i) {
            const int next = (i + 1) % count;
            mesh.addTriangle(outer.first + i, outer.first + next, inner.first + next);
            mesh.addTriangle(outer.first + i, inner.first + next, inner.first + i);
        }
        outer = inner;
    }
    if (!filled) return mesh;
    // Each corner is fanned around its centre, the straight sides between the centres are bands, and the middle is
    // the rectangle of the centres: few triangles reach far over the shape.
    const qreal coverage = levels.back().coverage;
    std::array<int, 4> centres{};
    for (std::size_t c = 0; c < centres.size(); ++c) centres[c] = mesh.add({outer.centres[c], coverage});
    const auto arc = [&](int corner, int i) { return outer.first + corner * (segments + 1) + i; };
    for (int corner = 0; corner < 4; ++corner) {
        const int next = (corner + 1) % 4;
        const int centre = centres[static_cast<std::size_t>(corner)];
        for (int i = 0; i < segments; ++i) mesh.addTriangle(centre, arc(corner, i), arc(corner, i + 1));
        mesh.addTriangle(arc(corner, segments), arc(next, 0), centres[static_cast<std::size_t>(next)]);
        mesh.addTriangle(arc(corner, segments), centres[static_cast<std::size_t>(next)], centre);
    }
    mesh.addTriangle(centres[0], centres[1], centres[2]);
    mesh.addTriangle(centres[0], centres[2], centres[3]);
    return mesh;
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

// A corner of a piece of a triangle: a point of the layer, and the triangle's edge it lies on (both ends the point
// itself for one of the triangle's own corners). Pieces of neighbouring triangles find their cuts on a shared edge
// at the same point, so no crack opens between them.
struct PieceCorner {
    int point;
    int edgeFrom;
    int edgeTo;
};

// Cuts each triangle of a layer where its gradient's stops run and colours the pieces into the mesh.
class LayerColouring {
public:
    LayerColouring(LayerMesh& layer, const MeshGradient& gradient, ShapeMesh& mesh)
        : layer_(layer), gradient_(gradient), run_(gradient), mesh_(mesh), vertexOf_(layer.points.size(), -1) {
        if (gradient.stops.size() > 1) {
            for (const QGradientStop& stop : gradient.stops) cuts_.push_back(stop.first);
            cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
        }
    }

    void colour() {
        constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
        for (const auto& triangle : layer_.triangles) {
            const auto [least, most] = std::minmax({at(triangle[0]), at(triangle[1]), at(triangle[2])});
            for (std::size_t band = 0; band <= cuts_.size(); ++band) {
                const qreal low = band == 0 ? -unbounded : cuts_[band - 1];
                const qreal high = band == cuts_.size() ? unbounded : cuts_[band];
                if (most <= low || least >= high) continue;
                std::vector<PieceCorner> piece;
                for (const int corner : triangle) piece.push_back({corner, corner, corner});
                if (least < low) piece = clipped(piece, band - 1, 1);
                if (most > high) piece = clipped(piece, band, -1);
                for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
                    for (const PieceCorner& corner : {piece[0], piece[i], piece[i + 1]}) {
                        mesh_.indices.push_back(vertexFor(corner.point));
                    }
                }
            }
        }
    }

private:
    qreal at(int point) const { return run_.at(layer_.points[static_cast<std::size_t>(point)].at); }

    // The part of the convex `piece` on `side` (+1 past, -1 short of) of cut `cut`.
    std::vector<PieceCorner> clipped(const std::vector<PieceCorner>& piece, std::size_t cut, int side) {
        std::vector<PieceCorner> kept;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const PieceCorner& a = piece[i];
            const PieceCorner& b = piece[(i + 1) % piece.size()];
            const bool aKept = side * (at(a.point) - cuts_[cut]) >= 0;
            const bool bKept = side * (at(b.point) - cuts_[cut]) >= 0;
            if (aKept) kept.push_back(a);
            if (aKept != bKept) kept.push_back(crossing(a, b, cut));
        }
        return kept;
    }

    // Where the cut crosses the side from `a` to `b`, found on the triangle's edge that side lies along.
    PieceCorner crossing(const PieceCorner& a, const PieceCorner& b, std::size_t cut) {
        const auto own = [](const PieceCorner& c) { return c.edgeFrom == c.edgeTo; };
        int from = a.edgeFrom;
        int to = b.edgeFrom;
        if (own(a) && !own(b)) std::tie(from, to) = std::pair{b.edgeFrom, b.edgeTo};
        if (!own(a)) std::tie(from, to) = std::pair{a.edgeFrom, a.edgeTo};
        if (from > to) std::swap(from, to);
        const auto key = std::tuple{from, to, cut};
        if (const auto found = crossings_.find(key); found != crossings_.end()) return {found->second, from, to};
        const MeshPoint& p = layer_.points[static_cast<std::size_t>(from)];
        const MeshPoint& q = layer_.points[static_cast<std::size_t>(to)];
        const qreal share = (cuts_[cut] - at(from)) / (at(to) - at(from));
        const int point = layer_.add({p.at + (q.at - p.at) * share, p.coverage + (q.coverage - p.coverage) * share});
        vertexOf_.push_back(-1);
        crossings_.emplace(key, point);
        return {point, from, to};
    }

    quint16 vertexFor(int point) {
        int& vertex = vertexOf_[static_cast<std::size_t>(point)];
        if (vertex < 0) {
            const MeshPoint& mp = layer_.points[static_cast<std::size_t>(point)];
            const Premultiplied colour = colourAt(gradient_.stops, run_.at(mp.at));
            const qreal c = mp.coverage;
            QSGGeometry::ColoredPoint2D coloured;
            coloured.set(static_cast<float>(mp.at.x()), static_cast<float>(mp.at.y()), channel(colour.red * c),
                         channel(colour.green * c), channel(colour.blue * c), channel(colour.alpha * c));
            vertex = static_cast<int>(mesh_.vertices.size());
            mesh_.vertices.push_back(coloured);
        }
        return static_cast<quint16>(vertex);
    }

    LayerMesh& layer_;
    const MeshGradient& gradient_;
    GradientRun run_;
    ShapeMesh& mesh_;
    std::vector<qreal> cuts_;
    std::vector<int> vertexOf_;
    std::map<std::tuple<int, int, std::size_t>, int> crossings_;
};

}  // namespace

ShapeMesh roundedShapeMesh(const QSizeF& size, qreal radius, qreal ratio, const MeshGradient& fill,
                           const MeshGradient& stroke, qreal strokeWidth) {
    ShapeMesh mesh;
    if (size.isEmpty() || ratio <= 0) return mesh;
    // Every edge fades from covered to clear across a device pixel centred on it.
    const qreal fade = 0.5 / ratio;
    const int segments = segmentsPerCorner((radius + fade) * ratio);
    if (!fill.stops.isEmpty()) {
        LayerMesh layer = layerMesh(size, radius, segments, {{-fade, 0}, {fade, 1}}, true);
        LayerColouring(layer, fill, mesh).colour();
    }
    if (!stroke.stops.isEmpty() && strokeWidth > 0) {
        // A pixel covers as much of the rim as lies within half a pixel of its middle: rising from the edge's outer
        // fade, all of it (or the whole rim, narrower than a pixel) along the middle, none past the inner fade.
        const qreal most = std::min(qreal(1), strokeWidth * ratio);
        LayerMesh layer = layerMesh(size, radius, segments,
                                    {{-fade, 0},
                                     {std::min(fade, strokeWidth - fade), most},
                                     {std::max(fade, strokeWidth - fade), most},
                                     {strokeWidth + fade, 0}},
                                    false);
        LayerColouring(layer, stroke, mesh).colour();
    }
    return mesh;
}

}  // namespace tolvane::design
