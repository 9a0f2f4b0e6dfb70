#include "app/kit/ArtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "app/kit/ArtComposition.h"
#include "core/kit/GaussianBlur.h"

namespace tolvane::app::kit {
namespace {

// Levels a channel of the reduced blur may differ by from the full-size one. The test picture's fine checker of 40
// levels is harsher than game art: within a radius of the edges, where the full-size blur extends the edge
// pixel (one phase of the checker) and the reduced one the average of a few, the two differ the most.
constexpr int kBlurToleranceInside = 6;
constexpr int kBlurToleranceAtEdges = 14;

// A noisy opaque picture: a gradient with a fine checker, so every resampling shows.
QImage splash(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int checker = ((x / 3 + y / 2) % 2) * 40;
            image.setPixel(x, y,
                           qRgba((x * 255 / width + checker) % 256, (y * 255 / height) % 256, (x + y) % 256, 255));
        }
    }
    return image;
}

// A half-transparent emblem: the shadowed draws go through it.
QImage emblem() {
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(220, 60, 40, 200));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QRectF(6, 6, 84, 52));
    return image;
}

// Every kind of layer the kit draws, over an opaque first layer.
QImage layered(CanvasBacking backing) {
    ArtCanvas canvas(400, 300, backing);
    canvas.verticalGradient(canvas.toPainter(0, 0, 400, 300), QColor(8, 10, 18), QColor(60, 70, 120));
    canvas.painter().setOpacity(0.52);
    canvas.drawAspectFill(gaussianBlurred(splash(160, 90), 6), canvas.toPainter(0, 0, 400, 300));
    canvas.painter().setOpacity(1);
    canvas.draw(splash(160, 90), canvas.toPainter(210, 0, 190, 300), true);
    canvas.fill(canvas.toPainter(0, 0, 212, 300), QColor::fromRgbF(0.03f, 0.04f, 0.07f, 0.9f));
    canvas.horizontalGradient(canvas.toPainter(200, 0, 120, 300),
                              {{0, QColor(8, 10, 18, 245)}, {0.55, QColor(8, 10, 18, 115)}, {1, QColor(8, 10, 18, 0)}});
    canvas.drawWithShadow(emblem(), canvas.toPainter(40, 120, 120, 80), {0.75, 0, -6, 18}, false);
    canvas.textBlock(QStringLiteral("Night Racer Deluxe"), canvas.toPainter(20, 20, 360, 80), 34, QFont::Bold,
                     QSizeF(360, 80));
    canvas.verticalGradient(canvas.toPainter(0, 0, 400, 90), QColor(8, 10, 18, 184), QColor(8, 10, 18, 0));
    return canvas.finish();
}

// A canvas whose first layer is opaque may skip its alpha: every later layer then gives the very pixels the
// cleared premultiplied canvas holds.
TEST(ArtCanvas, AnOpaqueCanvasHoldsThePixelsOfATransparentOneUnderTheSameLayers) {
    const QImage transparent = layered(CanvasBacking::transparent);
    const QImage opaque = layered(CanvasBacking::opaque);
    ASSERT_EQ(opaque.size(), transparent.size());
    EXPECT_FALSE(opaque.hasAlphaChannel());
    int differing = 0;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb expected = transparent.pixel(x, y);
            ASSERT_EQ(qAlpha(expected), 255) << x << "," << y;
            if ((opaque.pixel(x, y) & 0xffffff) != (expected & 0xffffff)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A wide blur is made at a reduced size; drawn over the rectangle its picture covers, it shows what the blur at
// full size shows there, for each of the kit's two radii.
TEST(ArtCanvas, AReducedWideBlurDrawsAsTheFullSizeBlur) {
    const QImage source = splash(640, 360);
    for (const double radius : {26.0, 22.0}) {
        QImage full = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        tolvane::kit::gaussianBlurPremultiplied(std::span(full.bits(), static_cast<std::size_t>(full.sizeInBytes())),
                                                full.width(), full.height(),
                                                static_cast<std::size_t>(full.bytesPerLine()), radius);
        const QImage reduced = gaussianBlurred(source, radius);
        ASSERT_LT(reduced.width(), source.width() / 4) << radius;
        ArtCanvas canvas(640, 360);
        canvas.drawAspectFill(reduced, canvas.toPainter(0, 0, 640, 360), source.size());
        const QImage drawn = canvas.finish();
        int worstInside = 0;
        int worstAtEdges = 0;
        const int margin = static_cast<int>(radius);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb e = full.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                                 std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
                const bool inside =
                    x >= margin && y >= margin && x < drawn.width() - margin && y < drawn.height() - margin;
                int& worst = inside ? worstInside : worstAtEdges;
                worst = std::max(worst, difference);
            }
        }
        EXPECT_LE(worstInside, kBlurToleranceInside) << "radius " << radius;
        EXPECT_LE(worstAtEdges, kBlurToleranceAtEdges) << "radius " << radius;
    }
}

// A narrow blur keeps its picture's size; a wide one comes reduced by the whole factor that leaves sigma at 3 or more.
TEST(ArtCanvas, OnlyAWideBlurIsReduced) {
    EXPECT_EQ(gaussianBlurred(splash(160, 90), 5).size(), QSize(160, 90));
    EXPECT_EQ(gaussianBlurred(splash(1920, 1080), 26).size(), QSize(240, 135));
}

// The capsule, hero and poster start with an opaque gradient and are written without alpha; the icon's corners
// and the logo's margin stay transparent.
TEST(ArtCanvas, OnlyTheIconAndTheLogoKeepAlpha) {
    const Accent accent{0.24, 0.56, 0.98};
    EXPECT_FALSE(composeWideCapsule(splash(320, 180), emblem(), {}, QStringLiteral("Road"), accent).hasAlphaChannel());
    EXPECT_FALSE(composeHeroBanner(splash(320, 180), emblem(), accent).hasAlphaChannel());
    EXPECT_FALSE(composePortraitPoster({}, emblem(), {}, QStringLiteral("Road"), accent).hasAlphaChannel());
    EXPECT_TRUE(composeSquareIcon(emblem(), {}, QStringLiteral("Road"), accent).hasAlphaChannel());
    EXPECT_TRUE(prepareTransparentLogo(emblem()).hasAlphaChannel());
}

}  // namespace
}  // namespace tolvane::app::kit
