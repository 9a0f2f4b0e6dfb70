/*
 * Composes the kit's logo, icon, capsule, hero and poster from scenes painted in code and compares
 * each result with a stored PNG. The three painters supply the source art, so a changed scene
 * changes the pictures made from it. Every result passes through expectMatchesGolden(), which
 * finds the stored file by name and size and counts the pixels that are too far off. The first
 * test feeds full artwork, the second leaves sources out to reach the fallbacks.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/kit/ArtComposition.h"
#include "tests/support/TempDir.h"

// The kit's pictures against checked-in renderings. A pixel may differ by 10 levels in any channel (text and
// smoothing vary a little between builds of the font stack); one pixel in 500 may differ more. On a mismatch or
// a missing rendering the picture is written as <name>.actual.png into the working folder, for review.
namespace tolvane::app::kit {
namespace {

constexpr int kChannelTolerance = 10;
// Multiplied by the pixel count to give the number of outliers allowed: a 256 by 256 icon has
// 65536 pixels, so 131 may exceed the tolerance and the 132nd fails the check.
constexpr double kOutlierShare = 0.002;
constexpr Accent kAmber{0.95, 0.62, 0.18};

// A dusk road: sky gradient, a sun, dark hills and a road narrowing to the horizon.
QImage splash() {
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 720);
    sky.setColorAt(0, QColor(40, 30, 90));
    sky.setColorAt(0.6, QColor(230, 110, 80));
    sky.setColorAt(1, QColor(30, 20, 40));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 210, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(900, 380), 110, 110);
    painter.setBrush(QColor(25, 20, 45));
    painter.drawPolygon(QPolygonF({{0, 460}, {300, 380}, {640, 440}, {1000, 360}, {1280, 430}, {1280, 720}, {0, 720}}));
    painter.setBrush(QColor(60, 60, 70));
    painter.drawPolygon(QPolygonF({{560, 720}, {720, 720}, {650, 450}, {630, 450}}));
    return image;
}

// A round emblem with a stripe, on transparency.
QImage badge() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. The area round the circle is not painted later, so
    // without this fill it could differ from run to run.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 6));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRectF(8, 8, 112, 112));
    painter.fillRect(QRectF(20, 54, 88, 20), QColor(250, 230, 60));
    return image;
}

// A wordmark-like plate with a wide transparent margin, as a logo texture has.
QImage logo() {
    QImage image(512, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(96, 88, 320, 80), 24, 24);
    painter.fillPath(plate, QColor(240, 240, 250));
    painter.fillRect(QRectF(120, 116, 272, 24), QColor(20, 90, 200));
    return image;
}

// The size is part of the file name, so a picture whose size changes is reported as a missing
// rendering and not as a pixel mismatch. The function returns void because FAIL() and ASSERT_EQ
// leave it with a plain return; the calling test then goes on to its next picture.
void expectMatchesGolden(const QImage& picture, const std::string& name) {
    const std::string file = name + "-" + std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    // Both sides go to ARGB32 so that rows can be read as QRgb and colours are compared
    // unpremultiplied, whatever format the composer or the PNG loader chose.
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage golden(QString::fromStdString(tolvane::testing::testDataPath("golden/" + file + ".png").string()));
    const QString review = QString::fromStdString(file + ".actual.png");
    if (golden.isNull()) {
        actual.save(review);
        FAIL() << "no rendering " << file << ".png; the picture was written as " << review.toStdString();
    }
    ASSERT_EQ(golden.size(), actual.size()) << file;
    const QImage expected = golden.convertToFormat(QImage::Format_ARGB32);
    int outliers = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // The largest of the four channel differences decides: a pixel off by 12 in blue alone
            // is one outlier, a pixel off by 10 in all four channels is none.
            const int difference =
                std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                          std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (difference > kChannelTolerance) ++outliers;
            worst = std::max(worst, difference);
        }
    }
    const bool matches = outliers <= kOutlierShare * actual.width() * actual.height();
    if (!matches) actual.save(review);
    EXPECT_TRUE(matches) << file << ": " << outliers << " pixels differ by more than the tolerance (worst " << worst
                         << "/255)";
}

TEST(ArtCompositionGolden, PicturesFromSplashBadgeAndLogo) {
    // The prepared logo is checked by itself and then goes into the capsule and the poster, so a
    // change in its preparation can show up in three pictures.
    const QImage prepared = prepareTransparentLogo(logo());
    expectMatchesGolden(prepared, "kit-logo");
    expectMatchesGolden(composeSquareIcon(badge(), splash(), "Night Racer", kAmber), "kit-icon-badge");
    expectMatchesGolden(composeWideCapsule(splash(), badge(), prepared, "Night Racer", kAmber), "kit-capsule-splash");
    expectMatchesGolden(composeHeroBanner(splash(), badge(), kAmber), "kit-hero-splash");
    expectMatchesGolden(composePortraitPoster(splash(), badge(), prepared, "Night Racer", kAmber), "kit-poster-splash");
}

TEST(ArtCompositionGolden, PicturesFromTheTitleAlone) {
    expectMatchesGolden(composeSquareIcon({}, {}, "Night Racer", kAmber), "kit-icon-initials");
    expectMatchesGolden(composeWideCapsule(std::nullopt, {}, {}, "Night Racer", kAmber), "kit-capsule-title");
    expectMatchesGolden(composeHeroBanner({}, badge(), kAmber), "kit-hero-badge");
    expectMatchesGolden(composePortraitPoster({}, {}, {}, "Night Racer", kAmber), "kit-poster-title");
}

}  // namespace
}  // namespace tolvane::app::kit
