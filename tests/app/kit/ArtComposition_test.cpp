/*
 * Checks the composers mostly by sampling single pixels of pictures made from one-colour sources,
 * so the colour found at a point tells which layer ended up there. Where layers blend, the checks
 * use bounds instead of exact values. Rectangles in the messages count y up from the bottom edge
 * while QImage counts down, hence the "900 -" and "620 -" in the sample points.
 */
#include "app/kit/ArtComposition.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/kit/ArtCanvas.h"

namespace tolvane::app::kit {
namespace {

QImage solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

constexpr Accent kRed{1, 0, 0};

// A null QImage stands for a source that is not there. The four composers must still return a
// full-size picture, whereas the logo has nothing to fall back on and stays null.
TEST(ArtComposition, EveryPictureHasItsSizeWithoutAnySource) {
    EXPECT_EQ(composeSquareIcon({}, {}, "Road Racer", kRed).size(), kIconSize);
    EXPECT_EQ(composeWideCapsule(std::nullopt, {}, {}, "Road Racer", kRed).size(), kCapsuleSize);
    EXPECT_EQ(composeHeroBanner({}, {}, kRed).size(), kHeroSize);
    EXPECT_EQ(composePortraitPoster({}, {}, {}, "Road Racer", kRed).size(), kPosterSize);
    EXPECT_TRUE(prepareTransparentLogo({}).isNull());
}

TEST(ArtComposition, IconCornersAreClearAndTheBorderTakesTheAccent) {
    const QImage icon = composeSquareIcon(solid(64, 64, Qt::blue), {}, "Game", kRed);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
    }
    const QColor border = icon.pixelColor(3, 128);
    EXPECT_GT(border.red(), 140);
    EXPECT_LT(border.blue(), 60);
    EXPECT_EQ(icon.pixelColor(128, 128), QColor(Qt::blue)) << "the badge fills the middle";
}

// The first two words give one upper-case letter each, and a title without words gives "GM". A tab
// does not part words here, so "road\tracer" yields a single "R".
TEST(ArtComposition, Initials) {
    const struct {
        const char* title;
        const char* initials;
    } cases[] = {{"", "GM"},     {"   ", "GM"},        {"road racer deluxe", "RR"},
                 {"racer", "R"}, {"road\tracer", "R"}, {"\xC3\xA9lan vital", "\xC3\x89V"}};
    for (const auto& c : cases) EXPECT_EQ(titleInitials(QString::fromUtf8(c.title)), QString::fromUtf8(c.initials));
}

// The crop is the box round the pixels of alpha 15 or more: from (2, 3) to (9, 12) it is 9 - 2 + 1
// = 8 wide and 12 - 3 + 1 = 10 high. Pictures 4 pixels wide or high, and boxes a single pixel wide
// or high, come back at their own size.
TEST(ArtComposition, TrimmingKeepsPicturesItCannotCrop) {
    auto withPixels = [](int width, int height, std::initializer_list<std::pair<int, int>> visible, int alpha) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (const auto& [x, y] : visible) image.setPixel(x, y, qRgba(255, 0, 0, alpha));
        return image;
    };
    const struct {
        const char* name;
        QImage image;
        QSize trimmed;
    } cases[] = {
        {"4 wide", withPixels(4, 100, {{1, 1}, {2, 50}}, 255), {4, 100}},
        {"4 high", withPixels(100, 4, {{1, 1}, {50, 2}}, 255), {100, 4}},
        {"transparent", withPixels(20, 20, {}, 255), {20, 20}},
        {"one row", withPixels(20, 20, {{2, 5}, {9, 5}}, 255), {20, 20}},
        {"one column", withPixels(20, 20, {{5, 2}, {5, 9}}, 255), {20, 20}},
        {"alpha 14 is not visible", withPixels(20, 20, {{2, 3}, {9, 12}}, 14), {20, 20}},
        {"alpha 15 is", withPixels(20, 20, {{2, 3}, {9, 12}}, 15), {8, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(trimTransparent(c.image).size(), c.trimmed) << c.name;
}

// The expected sizes follow from a scale of 4 below a width of 400 and 2 from there on, plus 24
// pixels of margin on each side, limited to 1280 by 400. So 100 by 50 gives 448 by 248, while 1000
// by 300 would give 2048 by 648 and is held to the limit.
TEST(ArtComposition, LogoMagnificationAndClamp) {
    const struct {
        QSize logo;
        QSize canvas;
    } cases[] = {{{100, 50}, {448, 248}}, {{399, 20}, {1280, 128}}, {{400, 20}, {848, 88}}, {{1000, 300}, {1280, 400}}};
    for (const auto& c : cases) {
        EXPECT_EQ(prepareTransparentLogo(solid(c.logo.width(), c.logo.height(), Qt::red)).size(), c.canvas)
            << c.logo.width();
    }
    // Squeezed into (24, 24, 1232, 352): opaque inside, clear beyond the shadow.
    const QImage logo = prepareTransparentLogo(solid(1000, 300, Qt::red));
    // Both points lie 6 pixels inside opposite corners of the area. A centred logo that kept its
    // proportions would be 1173 pixels wide and leave x 30 clear, so these checks require the
    // picture to be stretched.
    EXPECT_EQ(logo.pixelColor(30, 30), QColor(Qt::red));
    EXPECT_EQ(logo.pixelColor(1250, 370), QColor(Qt::red));
    EXPECT_EQ(qAlpha(logo.pixel(1279, 0)), 0);
}

TEST(ArtComposition, TheTitleShowsOnlyWhereThePartSaysSo) {
    const QImage splash = solid(900, 400, Qt::darkGreen);
    EXPECT_EQ(composeWideCapsule(splash, {}, {}, "One", kRed), composeWideCapsule(splash, {}, {}, "Two Words", kRed));
    // QImage() makes an optional that holds a null picture, unlike std::nullopt, which means that
    // there is no splash; only the latter brings the title into the capsule.
    EXPECT_EQ(composeWideCapsule(QImage(), {}, {}, "One", kRed),
              composeWideCapsule(QImage(), {}, {}, "Two Words", kRed))
        << "a splash that was given but unreadable keeps the title off";
    EXPECT_NE(composeWideCapsule(std::nullopt, {}, {}, "One", kRed),
              composeWideCapsule(std::nullopt, {}, {}, "Two Words", kRed));
    EXPECT_NE(composePortraitPoster(splash, {}, {}, "One", kRed),
              composePortraitPoster(splash, {}, {}, "Two Words", kRed));
}

TEST(ArtComposition, PosterAccentBarAndSplashArea) {
    const QImage poster = composePortraitPoster(solid(600, 530, Qt::green), {}, {}, "Game", kRed);
    const QColor bar = poster.pixelColor(300, 900 - 26);
    EXPECT_GT(bar.red(), 200);
    EXPECT_LT(bar.green(), 40);
    EXPECT_GT(poster.pixelColor(300, 900 - 600).green(), 200) << "the sharp splash in (0, 290, 600, 530)";
    EXPECT_LT(poster.pixelColor(300, 900 - 100).green(), 40) << "ink below";
}

TEST(ArtComposition, HeroSplashRightAlignedWithInkAndFade) {
    const QImage wide = composeHeroBanner(solid(4000, 620, Qt::green), {}, kRed);
    EXPECT_GT(wide.pixelColor(1900, 300).green(), 200) << "drawn over the whole width";
    EXPECT_GT(wide.pixelColor(600, 300).green(), 200) << "no ink fill past the fade";
    EXPECT_LT(wide.pixelColor(5, 300).green(), 40) << "the fade starts dark at x 0";

    const QImage square = composeHeroBanner(solid(620, 620, Qt::green), {}, kRed);
    EXPECT_GT(square.pixelColor(1900, 300).green(), 200);
    EXPECT_LT(square.pixelColor(600, 300).green(), 40) << "ink left of the picture";

    const QImage icon = composeHeroBanner({}, solid(64, 64, Qt::blue), kRed);
    // The centre of the icon: 1440 + 340 / 2 = 1610 across and 140 + 340 / 2 = 310 up.
    EXPECT_EQ(icon.pixelColor(1610, 620 - 310), QColor(Qt::blue)) << "the icon in (1440, 140, 340, 340)";
}

}  // namespace
}  // namespace tolvane::app::kit
