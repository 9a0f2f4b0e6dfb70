#include "app/qml/design/SoftShadow.h"

#include <gtest/gtest.h>

#include <QImage>

namespace tolvane::design {
namespace {

// Equal shadows are equal pictures, so the one texture the equal cards of a window share shows each of them.
TEST(SoftShadowTest, EqualShadowsAreEqualPictures) {
    const QImage first = softShadowImage(QSizeF(240, 120), 16, 22, QColor(0, 0, 0, 28));
    const QImage again = softShadowImage(QSizeF(240, 120), 16, 22, QColor(0, 0, 0, 28));
    EXPECT_EQ(first, again);
}

TEST(SoftShadowTest, AnyDifferenceMakesAPictureOfItsOwn) {
    const QImage base = softShadowImage(QSizeF(240, 120), 16, 22, QColor(0, 0, 0, 28));
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {
        {"width", softShadowImage(QSizeF(241, 120), 16, 22, QColor(0, 0, 0, 28))},
        {"height", softShadowImage(QSizeF(240, 121), 16, 22, QColor(0, 0, 0, 28))},
        {"corner", softShadowImage(QSizeF(240, 120), 12, 22, QColor(0, 0, 0, 28))},
        {"blur", softShadowImage(QSizeF(240, 120), 16, 18, QColor(0, 0, 0, 28))},
        {"colour", softShadowImage(QSizeF(240, 120), 16, 22, QColor(10, 132, 255, 36))},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.picture, base) << c.what;
    }
}

// The picture reaches the blur past the shape on every side; inside the shape it is the colour, beyond the
// blur's reach nothing.
TEST(SoftShadowTest, ThePictureIsTheTintedBlurOfTheShape) {
    const QColor colour(10, 132, 255, 36);
    const QImage picture = softShadowImage(QSizeF(240, 120), 16, 18, colour);
    ASSERT_EQ(picture.size(), QSize(240 + 2 * 18, 120 + 2 * 18));
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(centre.alpha(), colour.alpha(), 1);
    EXPECT_NEAR(centre.red(), colour.red(), 8);
    EXPECT_NEAR(centre.blue(), colour.blue(), 8);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    const int edge = picture.pixelColor(18, picture.height() / 2).alpha();
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, colour.alpha()) << "the shape's edge is softened";
}

}  // namespace
}  // namespace tolvane::design
