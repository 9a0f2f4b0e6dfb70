#include "app/qml/design/SharedPicture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QVariantMap>

#include <memory>
#include <vector>

#include "app/qml/design/GlassShape.h"
#include "app/qml/design/SoftShadow.h"
#include "tests/app/design/BlackWindow.h"
#include "tests/app/design/GradientStops.h"

namespace tolvane::design {
namespace {

std::unique_ptr<GlassShape> cardAt(QQuickWindow& window, QPointF at, const QColor& rim) {
    auto shape = std::make_unique<GlassShape>(window.contentItem());
    shape->setPosition(at);
    shape->setSize(QSizeF(60, 40));
    shape->setRadius(12);
    shape->setFillStops(oneStop(QColor(255, 255, 255, 60)));
    shape->setStrokeStops(oneStop(rim));
    shape->setStrokeWidth(2);
    return shape;
}

std::unique_ptr<SoftShadow> shadowAt(QQuickWindow& window, QPointF at, const QColor& colour) {
    auto shadow = std::make_unique<SoftShadow>(window.contentItem());
    shadow->setOffsetX(at.x());
    shadow->setOffsetY(at.y());
    shadow->setShapeWidth(60);
    shadow->setShapeHeight(40);
    shadow->setCornerRadius(12);
    shadow->setBlurRadius(10);
    shadow->setColor(colour);
    return shadow;
}

// Shows `window` as showBlack does, where the software renderer draws it: the one that shows shapes' pictures.
void showSoftwareDrawn(QQuickWindow& window, QSize size) {
    ASSERT_NO_FATAL_FAILURE(showBlack(window, size));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
}

// A page of equal shadows holds one texture for them, and each shows its picture's pixels; a shadow that looks
// otherwise has a texture of its own, and the textures go with the last item drawing them.
TEST(SharedPictureTest, EqualItemsOfAWindowDrawOneTexture) {
    QQuickWindow window;
    ASSERT_NO_FATAL_FAILURE(showBlack(window, QSize(400, 200)));

    const QColor grey(0, 0, 0, 90);
    const QColor blue(10, 132, 255, 120);
    std::vector<std::unique_ptr<QQuickItem>> items;
    for (const qreal x : {20, 110, 200}) items.push_back(shadowAt(window, {x, 20}, grey));
    items.push_back(shadowAt(window, {290, 20}, blue));
    const QImage grab = window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 2) << "two looks of shadow";

    const QImage shadow = softShadowImage(QSizeF(60, 40), 12, 10, grey);
    for (const int x : {20, 110, 200}) {
        EXPECT_EQ(grabbedAt(grab, QRect(x - 10, 20 - 10, shadow.width(), shadow.height())), overBlack(shadow)) << x;
    }
    EXPECT_NE(grabbedAt(grab, QRect(290 - 10, 20 - 10, shadow.width(), shadow.height())), overBlack(shadow));

    items.erase(items.begin(), items.begin() + 3);
    window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 1) << "the equal shadows' texture went with the last of them";
    items.clear();
    window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 0);
}

// A shadow long enough is drawn from the shadow of a short shape, stretched across, down or both ways, and shows the
// pixels of its whole picture: with a blur reaching past its margin, and a fractional length left whole. Shadows of
// any length with the same corners, blur and colour share the small texture.
TEST(SharedPictureTest, AStretchedShadowShowsItsWholePicture) {
    QQuickWindow window;
    ASSERT_NO_FATAL_FAILURE(showBlack(window, QSize(760, 560)));

    struct Case {
        QRectF shape;
        qreal cornerRadius;
        qreal blurRadius;
    };
    const std::vector<Case> cases = {
        {{40, 40, 300, 60}, 20, 28},      // across only: too short to stretch down
        {{420, 40, 200, 160}, 12, 18},    // both ways
        {{420, 260, 150, 130}, 12, 18},   // both ways, sharing the one above's texture
        {{40, 200, 120, 90}, 8, 2},       // a blur that reaches further than its margin
        {{40, 340, 200.5, 160}, 12, 18},  // a fractional width: down only
    };
    std::vector<std::unique_ptr<SoftShadow>> shadows;
    for (const Case& c : cases) {
        auto shadow = std::make_unique<SoftShadow>(window.contentItem());
        shadow->setOffsetX(c.shape.x());
        shadow->setOffsetY(c.shape.y());
        shadow->setShapeWidth(c.shape.width());
        shadow->setShapeHeight(c.shape.height());
        shadow->setCornerRadius(c.cornerRadius);
        shadow->setBlurRadius(c.blurRadius);
        shadow->setColor(QColor(10, 20, 60, 140));
        shadows.push_back(std::move(shadow));
    }
    const QImage grab = window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 4) << "the two shadows stretched both ways share their square";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QImage whole = softShadowImage(c.shape.size(), c.cornerRadius, c.blurRadius, QColor(10, 20, 60, 140));
        const QRect area(shadows[i]->position().toPoint(), whole.size());
        EXPECT_EQ(grabbedAt(grab, area), overBlack(whole)) << "case " << i;
    }
}

QVariantList twoStops(const QColor& from, const QColor& to) {
    return {QVariantMap{{QStringLiteral("position"), 0.0}, {QStringLiteral("color"), from}},
            QVariantMap{{QStringLiteral("position"), 1.0}, {QStringLiteral("color"), to}}};
}

// The software renderer shows the shapes' pictures: a page of equal cards holds one texture for them, each card
// showing its picture's pixels, and a card that looks otherwise has one of its own.
TEST(GlassShapePictureTest, EqualCardsOfAWindowDrawOneTexture) {
    QQuickWindow window;
    ASSERT_NO_FATAL_FAILURE(showSoftwareDrawn(window, QSize(400, 100)));

    std::vector<std::unique_ptr<GlassShape>> cards;
    for (const qreal x : {20, 100, 180}) cards.push_back(cardAt(window, {x, 20}, QColor(255, 255, 255, 200)));
    cards.push_back(cardAt(window, {260, 20}, QColor(10, 132, 255)));
    const QImage grab = window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 2) << "two looks of card";

    const QImage card = cards.front()->picture(1);
    ASSERT_EQ(card.size(), QSize(60, 40));
    for (const int x : {20, 100, 180}) EXPECT_EQ(grabbedAt(grab, QRect(x, 20, 60, 40)), overBlack(card)) << x;
    EXPECT_NE(grabbedAt(grab, QRect(260, 20, 60, 40)), overBlack(card));
    cards.clear();
    window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 0);
}

// A shape whose gradients run across one direction is drawn from a sliver of its picture stretched along the
// other, and shows the pixels of its whole picture; cards of other lengths share the sliver's texture, and a
// shape that cannot be stretched (a diagonal gradient) draws its whole picture.
TEST(GlassShapePictureTest, AStretchedShapeShowsItsWholePicture) {
    QQuickWindow window;
    ASSERT_NO_FATAL_FAILURE(showSoftwareDrawn(window, QSize(480, 360)));

    const auto shapeAt = [&](QRectF box, GlassShape::Direction direction) {
        auto shape = std::make_unique<GlassShape>(window.contentItem());
        shape->setPosition(box.topLeft());
        shape->setSize(box.size());
        shape->setRadius(14);
        shape->setFillStops(twoStops(QColor(255, 255, 255, 40), QColor(10, 132, 255, 160)));
        shape->setFillDirection(direction);
        shape->setStrokeStops(twoStops(QColor(255, 255, 255, 220), QColor(255, 255, 255, 30)));
        shape->setStrokeDirection(direction);
        shape->setStrokeWidth(1.5);
        return shape;
    };
    std::vector<std::unique_ptr<GlassShape>> shapes;
    shapes.push_back(shapeAt({10, 10, 300, 60}, GlassShape::TopToBottom));
    shapes.push_back(shapeAt({10, 90, 220, 60}, GlassShape::TopToBottom));
    shapes.push_back(shapeAt({330, 10, 70, 200}, GlassShape::LeadingToTrailing));
    shapes.push_back(shapeAt({10, 170, 300, 90}, GlassShape::TopLeadingToBottomTrailing));
    const QImage grab = window.grabWindow();
    EXPECT_EQ(sharedPictureTextures(&window), 3) << "the two wide cards share their sliver";
    for (const auto& shape : shapes) {
        const QRect area = QRectF(shape->position(), shape->size()).toRect();
        EXPECT_EQ(grabbedAt(grab, area), overBlack(shape->picture(1))) << area.x() << "," << area.y();
    }
}

}  // namespace
}  // namespace tolvane::design
