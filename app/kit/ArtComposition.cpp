/*
 * Paints each kit picture as a stack of layers on an ArtCanvas, from the bottom layer up, so the
 * order of the draw calls decides what covers what. Each composer starts with a background, adds
 * the best art it was given, lays dark fades over it where it needs them, and puts logo, text or
 * trim on top before finish() hands the picture over. Positions count from the bottom-left corner
 * and pass through toPainter. Opacity and clips set on the painter last until they are reset, so
 * every later layer depends on them.
 */
#include "app/kit/ArtComposition.h"

#include <QPainterPath>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "app/kit/ArtCanvas.h"

namespace tolvane::app::kit {

namespace {

QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

QColor ink(double alpha) { return rgba(0.03, 0.04, 0.07, alpha); }
QColor scrim(double alpha) { return rgba(0.02, 0.03, 0.06, alpha); }

// Takes a whole grapheme rather than one UTF-16 unit, so an emoji or a letter with combining marks
// is not cut in half. An empty word gives an empty string.
QString firstCharacter(const QString& word) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = graphemes.toNextBoundary();
    return word.left(end > 0 ? end : 1);
}

// The splash blurred and spread over the whole canvas, faint.
void drawBlurredBackdrop(ArtCanvas& canvas, const QImage& splash, double radius, double alpha, const QRectF& rect) {
    // The opacity applies to whatever the painter draws next, so it is put back to 1 before the
    // sharp layers follow.
    canvas.painter().setOpacity(alpha);
    // The blurred picture may be a reduced copy, so the splash's own size is passed to place it as
    // the original would be.
    canvas.drawAspectFill(gaussianBlurred(splash, radius), rect, splash.size());
    canvas.painter().setOpacity(1);
}

}  // namespace

QString titleInitials(const QString& title) {
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString initials;
    // Runs of spaces leave no empty words, so "  the long road" gives "TL" and a single word gives
    // one initial.
    for (qsizetype i = 0; i < std::min<qsizetype>(words.size(), 2); ++i) initials += firstCharacter(words[i]);
    initials = initials.toUpper();
    return initials.isEmpty() ? QStringLiteral("GM") : initials;
}

QImage composeSquareIcon(const QImage& badge, const QImage& splash, const QString& title, const Accent& accent) {
    ArtCanvas canvas(kIconSize.width(), kIconSize.height());
    QPainterPath tile;
    tile.addRoundedRect(canvas.toPainter(0, 0, 256, 256), 48, 48);
    // The clip stays on until the end and rounds the corners of every layer, including a splash
    // that spills past the tile.
    canvas.painter().setClipPath(tile);
    canvas.verticalGradient(canvas.toPainter(0, 0, 256, 256), rgba(0.04, 0.06, 0.10, 1),
                            rgba(0.25 * accent.r, 0.28 * accent.g, 0.38 * accent.b, 1));
    if (!badge.isNull()) {
        const QImage trimmed = trimTransparent(badge);
        // Fits the trimmed badge into 208 by 208, enlarging small ones: 104 x 52 gets s = min(2,
        // 4) = 2, is drawn at 208 x 104 and is placed at (24, 76).
        const double s = std::min(208.0 / trimmed.width(), 208.0 / trimmed.height());
        const double w = trimmed.width() * s;
        const double h = trimmed.height() * s;
        canvas.drawWithShadow(trimmed, canvas.toPainter((256 - w) / 2, (256 - h) / 2, w, h), {0.78, 0, -4, 10}, true);
    } else if (!splash.isNull()) {
        canvas.drawAspectFill(splash, canvas.toPainter(0, 0, 256, 256));
    } else {
        canvas.textBlock(titleInitials(title), canvas.toPainter(0, 0, 256, 256), 88, QFont::ExtraBold,
                         QSizeF(256, 256));
    }
    QPainterPath border;
    // Inset by 3 with a pen of 5, the stroke runs from 0.5 to 5.5 pixels inside the edge, so the
    // clip does not shave it. The radius of 45 is the tile's 48 less the inset.
    border.addRoundedRect(canvas.toPainter(3, 3, 250, 250), 45, 45);
    canvas.painter().setRenderHint(QPainter::Antialiasing);
    canvas.painter().strokePath(border, QPen(rgba(accent.r, accent.g, accent.b, 0.65), 5));
    return canvas.finish();
}

QImage prepareTransparentLogo(const QImage& logo) {
    if (logo.isNull()) return {};
    const QImage trimmed = trimTransparent(logo);
    // Logos under 400 pixels wide are magnified four times, others twice. The added 48 leaves 24
    // pixels on each side for the shadow: 300 x 80 gives a canvas of 1248 x 368.
    const int k = trimmed.width() < 400 ? 4 : 2;
    const int width = std::min(trimmed.width() * k + 48, kLargestLogo.width());
    const int height = std::min(trimmed.height() * k + 48, kLargestLogo.height());
    ArtCanvas canvas(width, height);
    canvas.drawWithShadow(trimmed, canvas.toPainter(24, 24, width - 48, height - 48), {0.85, 0, -5, 10}, true);
    return canvas.finish();
}

QImage composeWideCapsule(const std::optional<QImage>& splash, const QImage& icon, const QImage& logo,
                          const QString& title, const Accent& accent) {
    ArtCanvas canvas(kCapsuleSize.width(), kCapsuleSize.height(), CanvasBacking::opaque);
    // The numbers must follow kCapsuleSize: the canvas is opaque and starts unpainted, so a first
    // layer that is smaller or translucent would let leftover memory show. The hero and the poster
    // depend on the same rule.
    canvas.verticalGradient(canvas.toPainter(0, 0, 920, 430), rgba(0.04, 0.05, 0.09, 1),
                            rgba(0.25 * accent.r, 0.28 * accent.g, 0.36 * accent.b, 1));
    if (splash && !splash->isNull()) {
        canvas.drawAspectFill(*splash, canvas.toPainter(0, 0, 920, 430));
        // Darkens the lowest 185 pixels, which hold the whole logo area (22 to 160).
        canvas.verticalGradient(canvas.toPainter(0, 0, 920, 185), scrim(0.86), scrim(0));
    } else if (!icon.isNull()) {
        canvas.drawWithShadow(trimTransparent(icon), canvas.toPainter(370, 155, 180, 180), {0.75, 0, -6, 18}, false);
    }
    if (!logo.isNull()) {
        const double s = std::min(520.0 / logo.width(), 138.0 / logo.height());
        canvas.draw(logo, canvas.toPainter(28, 22, logo.width() * s, logo.height() * s), true);
    } else if (!splash) {
        canvas.textBlock(title, canvas.toPainter(40, 34, 840, 90), 40, QFont::Bold, QSizeF(840, 90));
    }
    return canvas.finish();
}

QImage composeHeroBanner(const QImage& splash, const QImage& icon, const Accent& accent) {
    ArtCanvas canvas(kHeroSize.width(), kHeroSize.height(), CanvasBacking::opaque);
    canvas.verticalGradient(canvas.toPainter(0, 0, 1920, 620), ink(1),
                            rgba(0.18 * accent.r, 0.22 * accent.g, 0.30 * accent.b, 1));
    if (!splash.isNull()) {
        drawBlurredBackdrop(canvas, splash, 26, 0.52, canvas.toPainter(0, 0, 1920, 620));
        // The width the splash takes at the full height of 620, at most the canvas width. The cast
        // avoids integer division. A square splash gives d = 620 and x = 1300, so it stands at the
        // right edge.
        const double d = std::min(1920.0, static_cast<double>(splash.width()) / std::max(splash.height(), 1) * 620);
        const double x = 1920 - d;
        canvas.draw(splash, canvas.toPainter(x, 0, d, 620), true);
        // Reaches 2 pixels over the splash so that no bright line shows at the join.
        if (x > 0) canvas.fill(canvas.toPainter(0, 0, x + 2, 620), ink(0.9));
        // The fade covers at most 48% of the splash: for d = 620 it is 297.6 wide and starts at
        // 1290, 10 pixels before the picture's edge.
        const double fade = std::min(420.0, 0.48 * d);
        canvas.horizontalGradient(canvas.toPainter(std::max(x - 10, 0.0), 0, fade, 620),
                                  {{0, ink(0.96)}, {0.55, ink(0.45)}, {1, ink(0)}});
    } else if (!icon.isNull()) {
        canvas.drawWithShadow(trimTransparent(icon), canvas.toPainter(1440, 140, 340, 340), {0.7, 0, -8, 24}, false);
    }
    canvas.verticalGradient(canvas.toPainter(0, 0, 1920, 190), ink(0.72), ink(0));
    return canvas.finish();
}

QImage composePortraitPoster(const QImage& splash, const QImage& icon, const QImage& logo, const QString& title,
                             const Accent& accent) {
    ArtCanvas canvas(kPosterSize.width(), kPosterSize.height(), CanvasBacking::opaque);
    canvas.verticalGradient(canvas.toPainter(0, 0, 600, 900), ink(1),
                            rgba(0.22 * accent.r, 0.26 * accent.g, 0.34 * accent.b, 1));
    if (!splash.isNull()) {
        drawBlurredBackdrop(canvas, splash, 22, 0.5, canvas.toPainter(0, 0, 600, 900));
        // drawAspectFill does not clip, so the splash is held to the band from 290 to 820. Without
        // the restore, the panels, logo and text below would be cut to that band too.
        canvas.painter().save();
        canvas.painter().setClipRect(canvas.toPainter(0, 290, 600, 530));
        canvas.drawAspectFill(splash, canvas.toPainter(0, 290, 600, 530));
        canvas.painter().restore();
        // The panels and fades overlap the band's edges by a few pixels (294 over 290, 816 under
        // 820), which hides the seams. Logo and title stay below 290, on the dark panel.
        canvas.fill(canvas.toPainter(0, 0, 600, 294), ink(0.95));
        canvas.verticalGradient(canvas.toPainter(0, 288, 600, 220), ink(0.96), ink(0));
        canvas.fill(canvas.toPainter(0, 816, 600, 84), ink(0.88));
        canvas.verticalGradient(canvas.toPainter(0, 700, 600, 124), ink(0), ink(0.88));
    } else if (!icon.isNull()) {
        canvas.drawWithShadow(trimTransparent(icon), canvas.toPainter(180, 440, 240, 240), {0.8, 0, -8, 20}, false);
    }
    if (!logo.isNull()) {
        const double s = std::min(530.0 / logo.width(), 175.0 / logo.height());
        const double w = logo.width() * s;
        canvas.draw(logo, canvas.toPainter((600 - w) / 2, 92, w, logo.height() * s), true);
    } else {
        canvas.textBlock(title, canvas.toPainter(36, 96, 528, 180), 42, QFont::Bold, QSizeF(528, 180));
    }
    canvas.fill(canvas.toPainter(48, 24, 504, 4), rgba(accent.r, accent.g, accent.b, 0.85));
    return canvas.finish();
}

}  // namespace tolvane::app::kit
