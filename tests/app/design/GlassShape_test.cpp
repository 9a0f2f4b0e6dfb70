#include "app/qml/design/GlassShape.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QVariantMap>

#include "tests/app/design/GradientStops.h"

namespace tolvane::design {
namespace {

// A card-like shape: a translucent fill and a rim of 2 pixels.
void shapeLikeACard(GlassShape& shape, const QColor& rim) {
    shape.setSize(QSizeF(60, 40));
    shape.setRadius(12);
    shape.setFillStops(oneStop(QColor(255, 255, 255, 60)));
    shape.setStrokeStops(oneStop(rim));
    shape.setStrokeWidth(2);
}

// Paints `shape` straight onto a cleared picture of the device's pixels, the painter scaled by the pixel ratio.
QImage paintedStraight(const GlassShape& shape, qreal ratio) {
    QImage picture(int(shape.width() * ratio), int(shape.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(ratio, ratio);
    shape.paint(&painter);
    return picture;
}

// The picture has the pixels of painting the curves straight, at the pixel ratios of ordinary and HiDPI screens.
TEST(GlassShapeTest, ThePictureGivesThePixelsOfPaintingStraight) {
    for (const qreal ratio : {1.0, 2.0}) {
        GlassShape shape;
        shapeLikeACard(shape, QColor(255, 255, 255, 200));
        EXPECT_EQ(shape.picture(ratio), paintedStraight(shape, ratio)) << "ratio " << ratio;
    }
}

// The rim lies only inside the edge: the middle of a shape with a rim and no fill stays clear.
TEST(GlassShapeTest, TheRimLeavesTheMiddleClear) {
    GlassShape shape;
    shapeLikeACard(shape, QColor(10, 132, 255));
    shape.setFillStops({});
    const QImage picture = shape.picture(1);
    EXPECT_EQ(picture.pixelColor(30, 20).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(30, 0), QColor(10, 132, 255));
    EXPECT_EQ(picture.pixelColor(30, 1), QColor(10, 132, 255));
    EXPECT_EQ(picture.pixelColor(30, 2).alpha(), 0);
}

// A shape whose looks differ from one already painted is painted anew, never given the other's picture.
TEST(GlassShapeTest, AnyDifferenceIsPaintedAnew) {
    GlassShape base;
    shapeLikeACard(base, QColor(255, 255, 255, 200));
    const QImage before = base.picture(1);
    const struct {
        const char* what;
        void (*change)(GlassShape&);
    } cases[] = {
        {"rim colour", [](GlassShape& s) { s.setStrokeStops(oneStop(QColor(255, 0, 0))); }},
        {"fill colour", [](GlassShape& s) { s.setFillStops(oneStop(QColor(0, 0, 0, 90))); }},
        {"fill direction",
         [](GlassShape& s) {
             s.setFillStops({QVariantMap{{"position", 0.0}, {"color", QColor(255, 255, 255, 60)}},
                             QVariantMap{{"position", 1.0}, {"color", QColor(255, 255, 255, 0)}}});
             s.setFillDirection(GlassShape::LeadingToTrailing);
         }},
        {"radius", [](GlassShape& s) { s.setRadius(4); }},
        {"capsule", [](GlassShape& s) { s.setCapsule(true); }},
        {"rim width", [](GlassShape& s) { s.setStrokeWidth(1); }},
    };
    for (const auto& c : cases) {
        GlassShape changed;
        shapeLikeACard(changed, QColor(255, 255, 255, 200));
        c.change(changed);
        EXPECT_NE(changed.picture(1), before) << c.what;
    }
    base.setSize(QSizeF(50, 40));
    const QImage narrower = base.picture(1);
    EXPECT_EQ(narrower.pixelColor(49, 20), before.pixelColor(59, 20)) << "a narrower shape has its rim at its edge";
    EXPECT_NE(narrower.pixelColor(49, 20), before.pixelColor(49, 20));
}

}  // namespace
}  // namespace tolvane::design
