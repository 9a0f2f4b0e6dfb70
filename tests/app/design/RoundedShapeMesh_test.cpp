/*
 * Compares two ways of drawing the same GlassShape: what the window's renderer puts on screen and
 * the picture the item paints of itself. The drawing test places a table of shapes side by side in
 * one black window, grabs that window once and cuts each shape's box out of the grab to set it
 * against the shape's picture laid over black. The helpers reduce the comparison to two figures,
 * the worst pixel and the sum of colour, which are held to each case's limits. The second test
 * needs no window and asks shapes directly for their triangles.
 */
#include "app/qml/design/RoundedShapeMesh.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/qml/design/GlassShape.h"
#include "tests/app/design/BlackWindow.h"

namespace tolvane::design {
namespace {

// Builds the list of position and colour maps that the shape's stop setters take. An empty list in
// a case means that the fill or the rim is absent.
QVariantList stops(std::initializer_list<std::pair<qreal, QColor>> list) {
    QVariantList out;
    for (const auto& [position, colour] : list) {
        out.append(QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("color"), colour}});
    }
    return out;
}

// A shape of the pages, placed in the window.
struct ShapeCase {
    const char* what;
    // In window coordinates and whole pixels, so that the same box both places the item and cuts
    // its pixels out of the grab.
    QRectF box;
    qreal radius;
    bool capsule;
    QVariantList fill;
    GlassShape::Direction fillDirection;
    QVariantList stroke;
    GlassShape::Direction strokeDirection;
    qreal strokeWidth;
    // How far the drawing may be from the painter's at any pixel, in levels, and in all, as a share.
    int most = 20;
    // Taken as a share of the painted picture's own total: with 0.002, a picture summing to
    // 1,000,000 may be drawn as anything from 998,000 to 1,002,000.
    double total = 0.002;
};

// The boxes must neither overlap nor leave the 560 by 260 window, because all the shapes are drawn
// together and each is judged by the pixels of its own box. A case that gives no limits keeps the
// defaults of ShapeCase; the hairline rim alone sets wider ones.
std::vector<ShapeCase> shapeCases() {
    const QColor white(255, 255, 255);
    return {
        {"a hero panel's diagonal tint",
         {10, 10, 300, 110},
         20,
         false,
         stops({{0, QColor(10, 132, 255, 160)}, {0.5, QColor(94, 92, 230, 60)}, {1, QColor(0, 0, 0, 0)}}),
         GlassShape::TopLeadingToBottomTrailing,
         {},
         GlassShape::TopLeadingToBottomTrailing,
         1},
        {"a specular rim",
         {330, 10, 200, 110},
         16,
         false,
         {},
         GlassShape::TopToBottom,
         stops({{0, QColor(255, 255, 255, 230)},
                {0.3, QColor(255, 255, 255, 40)},
                {0.7, QColor(255, 255, 255, 20)},
                {1, QColor(255, 255, 255, 150)}}),
         GlassShape::TopLeadingToBottomTrailing,
         1},
        {"a capsule lit from the top",
         {10, 140, 160, 36},
         0,
         true,
         stops({{0, QColor(255, 255, 255, 120)}, {1, QColor(255, 255, 255, 10)}}),
         GlassShape::TopToCenter,
         stops({{0, QColor(255, 255, 255, 90)}}),
         GlassShape::TopLeadingToBottomTrailing,
         1.5},
        {"a square tile across",
         {190, 140, 120, 70},
         0,
         false,
         stops({{0, QColor(255, 69, 58)}, {1, QColor(48, 209, 88)}}),
         GlassShape::LeadingToTrailing,
         stops({{0, white}}),
         GlassShape::TopToBottom,
         1},
        {"a card with a thick rim",
         {330, 140, 140, 90},
         12,
         false,
         stops({{0, QColor(255, 255, 255, 60)}}),
         GlassShape::TopToBottom,
         stops({{0, QColor(255, 214, 10)}, {1, QColor(191, 90, 242)}}),
         GlassShape::TopLeadingToBottomTrailing,
         3},
        {"a small round badge",
         {490, 140, 22, 22},
         0,
         true,
         stops({{0, QColor(10, 132, 255)}}),
         GlassShape::TopToBottom,
         {},
         GlassShape::TopToBottom,
         1},
        {"a hairline rim",
         {10, 200, 160, 40},
         10,
         false,
         stops({{0, QColor(255, 255, 255, 30)}}),
         GlassShape::TopToBottom,
         stops({{0, white}}),
         GlassShape::TopToBottom,
         0.5,
         // Where a rim of half a pixel bends, the painter's two curves overlap: its corners show more than any line
         // so narrow covers. Its straight edges, half covered, agree.
         80,
         0.01},
    };
}

// The window's content item becomes the parent, which puts the shape in the scene, while the
// returned pointer owns it. The pointer must go before the window does, or the item would be
// deleted twice.
std::unique_ptr<GlassShape> shapeIn(QQuickWindow& window, const ShapeCase& shape) {
    auto item = std::make_unique<GlassShape>(window.contentItem());
    item->setPosition(shape.box.topLeft());
    item->setSize(shape.box.size());
    item->setRadius(shape.radius);
    item->setCapsule(shape.capsule);
    item->setFillStops(shape.fill);
    item->setFillDirection(shape.fillDirection);
    item->setStrokeStops(shape.stroke);
    item->setStrokeDirection(shape.strokeDirection);
    item->setStrokeWidth(shape.strokeWidth);
    return item;
}

// The largest gap in one colour channel, not the sum of the gaps: (10, 200, 30) against (12, 195,
// 30) gives 5. Alpha is left out, as both images are compared over black.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Adds red, green and blue of every pixel, so a white pixel counts 765 and a black one nothing.
// Over a black ground this measures how much of the shape was drawn.
qint64 channelTotal(const QImage& image) {
    qint64 total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            total += qRed(pixel) + qGreen(pixel) + qBlue(pixel);
        }
    }
    return total;
}

// The hardware draws each shape of the pages as a painter paints its picture: every pixel within a few levels,
// through gradients of several stops running any way and along straight and curved edges alike, and as much colour
// in all (no edge moved or fading wider than the painter's).
TEST(RoundedShapeMeshTest, TheHardwareDrawsWhatThePainterPaints) {
    QQuickWindow window;
    ASSERT_NO_FATAL_FAILURE(showBlack(window, QSize(560, 260)));
    // The software renderer shows the shapes' pictures, so under it the test would compare the
    // pictures with themselves and prove nothing about the mesh.
    ASSERT_TRUE(QSGRendererInterface::isApiRhiBased(window.rendererInterface()->graphicsApi()));

    const std::vector<ShapeCase> cases = shapeCases();
    // Declared after the window, so the items are destroyed before it.
    std::vector<std::unique_ptr<GlassShape>> items;
    for (const ShapeCase& shape : cases) items.push_back(shapeIn(window, shape));
    const QImage grab = window.grabWindow();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QRect area = cases[i].box.toRect();
        // At a scale of 1 the picture has one pixel for each unit of the item, so its pixels line
        // up with those of the grabbed box.
        const QImage painted = overBlack(items[i]->picture(1));
        const QImage drawn = grabbedAt(grab, area);
        int most = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                most = std::max(most, channelDifference(drawn.pixel(x, y), painted.pixel(x, y)));
            }
        }
        EXPECT_LE(most, cases[i].most) << cases[i].what;
        const qint64 paintedTotal = channelTotal(painted);
        // Catches an edge that is slightly off all along, which no single pixel betrays. The round
        // badge sums to about 151,000 (some 380 pixels of 397 each), so its allowance is about
        // 300, less than one full pixel.
        EXPECT_NEAR(double(channelTotal(drawn)), double(paintedTotal), cases[i].total * double(paintedTotal))
            << cases[i].what;
        // The middle of the top edge lies away from the corners and is held to 3 levels in every
        // case, so the hairline rim's wide limit of 80 cannot hide a wrong straight edge.
        const QPoint topMiddle(area.width() / 2, 0);
        EXPECT_LE(channelDifference(drawn.pixel(topMiddle), painted.pixel(topMiddle)), 3) << cases[i].what;
    }
}

// A shape with nothing to show draws no triangle, and so no node; the triangles' corners are vertices of the mesh.
TEST(RoundedShapeMeshTest, OnlyWhatIsShownIsDrawn) {
    const QVariantList white = stops({{0, QColor(255, 255, 255)}});
    const struct {
        const char* what;
        QSizeF size;
        QVariantList fill;
        QVariantList stroke;
        qreal strokeWidth;
        // Whether the mesh should hold any triangle at all.
        bool drawn;
    } cases[] = {
        {"no stops", {40, 20}, {}, {}, 1, false},     {"a rim of no width", {40, 20}, {}, white, 0, false},
        {"no size", {0, 20}, white, white, 1, false}, {"a fill", {40, 20}, white, {}, 1, true},
        {"a rim", {40, 20}, {}, white, 1, true},
    };
    for (const auto& c : cases) {
        // The shape has no parent and no window: its mesh follows from its properties alone, and
        // nothing is rendered.
        GlassShape shape;
        shape.setSize(c.size);
        shape.setRadius(6);
        shape.setFillStops(c.fill);
        shape.setStrokeStops(c.stroke);
        shape.setStrokeWidth(c.strokeWidth);
        const ShapeMesh mesh = shape.mesh(1);
        EXPECT_EQ(!mesh.indices.empty(), c.drawn) << c.what;
        // Three indices make a triangle. This and the next check also hold for an empty mesh, so
        // they apply to every case.
        EXPECT_EQ(mesh.indices.size() % 3, 0U) << c.what;
        // An index past the last vertex would have the renderer read outside the vertex data.
        EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](quint16 index) {
            return index < mesh.vertices.size();
        })) << c.what;
    }
}

}  // namespace
}  // namespace tolvane::design
