/*
 * Paints artwork into an in-memory image and offers two image helpers, one trimming transparent
 * borders and one blurring. An ArtCanvas opens its painter on its own image at construction, the
 * drawing methods paint through it, and finish() closes it and hands the image out, after which
 * the canvas can no longer be drawn on. Rectangles given to the drawing methods are in painter
 * coordinates, with y growing downwards; toPainter converts from a bottom-left origin.
 */
#include "app/kit/ArtCanvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <span>

#include "core/kit/GaussianBlur.h"

namespace tolvane::app::kit {

namespace {

constexpr int kVisibleAlpha = 15;
constexpr double kSmallestReducedSigma = 3;
constexpr const char* kInterfaceFont = "Inter";

// Expects four bytes a pixel with premultiplied alpha. The non-const bits() detaches the image
// first, so another QImage sharing the same pixels is not blurred along with it.
void blurInPlace(QImage& image, double sigma) {
    tolvane::kit::gaussianBlurPremultiplied(std::span(image.bits(), static_cast<std::size_t>(image.sizeInBytes())),
                                            image.width(), image.height(),
                                            static_cast<std::size_t>(image.bytesPerLine()), sigma);
}

}  // namespace

ArtCanvas::ArtCanvas(int width, int height, CanvasBacking backing)
    : image_(width, height,
             backing == CanvasBacking::opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has uninitialised pixels. The opaque kind is not filled, so its user must paint
    // the whole area.
    if (backing == CanvasBacking::transparent) image_.fill(Qt::transparent);
    painter_.begin(&image_);
}

ArtCanvas::~ArtCanvas() {
    if (painter_.isActive()) painter_.end();
}

QRectF ArtCanvas::toPainter(double x, double y, double width, double height) const {
    // On a canvas 100 high, a box at y 10 with height 20 gets its painter top at 100 - 10 - 20 =
    // 70.
    return {x, image_.height() - y - height, width, height};
}

void ArtCanvas::verticalGradient(const QRectF& rect, const QColor& bottom, const QColor& top) {
    QLinearGradient gradient(QPointF(0, rect.bottom()), QPointF(0, rect.top()));
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    painter_.fillRect(rect, gradient);
}

void ArtCanvas::horizontalGradient(const QRectF& rect, const std::vector<std::pair<double, QColor>>& stops) {
    QLinearGradient gradient(QPointF(rect.left(), 0), QPointF(rect.right(), 0));
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    painter_.fillRect(rect, gradient);
}

void ArtCanvas::fill(const QRectF& rect, const QColor& colour) { painter_.fillRect(rect, colour); }

void ArtCanvas::draw(const QImage& image, const QRectF& rect, bool smooth) {
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_.drawImage(rect, image);
    painter_.restore();
}

void ArtCanvas::drawWithShadow(const QImage& image, const QRectF& rect, const Shadow& shadow, bool smooth) {
    // Leaves room for the blur to fade out: a blur of 10 has sigma 5 and gets 22 pixels on each
    // side, a little over four sigmas.
    const int margin = static_cast<int>(std::ceil(shadow.blur * 2)) + 2;
    const QRect bounds = rect.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur works on the layer's bytes.
        QPainter shape(&layer);
        shape.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        shape.drawImage(rect.translated(-bounds.topLeft()), image);
        // SourceIn keeps the shape's alpha and replaces its colour, leaving a black silhouette
        // scaled by the shadow's alpha.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(layer.rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(shadow.alpha)));
    }
    blurInPlace(layer, shadow.blur / 2);
    // dy is subtracted because it counts upwards: a dy of -4 moves the shadow 4 pixels down. The
    // image goes on top afterwards.
    painter_.drawImage(QPointF(bounds.left() + shadow.dx, bounds.top() - shadow.dy), layer);
    draw(image, rect, smooth);
}

void ArtCanvas::drawAspectFill(const QImage& image, const QRectF& rect, QSize fitted) {
    if (image.isNull()) return;
    const QSize own = fitted.isEmpty() ? image.size() : fitted;
    // The larger ratio covers the whole rect: a 100 by 50 image in a 200 by 200 rect takes max(2,
    // 4) = 4 and becomes 400 by 200, reaching 100 pixels past each side. Nothing is clipped here.
    // A given `fitted` size replaces the image's own proportions.
    const double scale = std::max(rect.width() / own.width(), rect.height() / own.height());
    const QSizeF size(own.width() * scale, own.height() * scale);
    draw(image,
         QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                size.height()),
         true);
}

void ArtCanvas::textBlock(const QString& text, const QRectF& box, int pixelSize, QFont::Weight weight, QSizeF measure) {
    QFont font(QString::fromLatin1(kInterfaceFont));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // With a height of 40 and a box centred at 100, the block starts at 100 - 20 - 6 = 74 and,
    // being 46 high, ends at 120.
    const double height = QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), measure), flags, text).height();
    // Centred on the box's middle, measured from the bottom-left origin: the block's top lies half its height
    // above the middle.
    const QRectF block(box.left(), box.center().y() - height / 2 - 6, box.width(), height + 6);
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(Qt::white);
    painter_.drawText(block, flags, text);
    painter_.restore();
}

QImage ArtCanvas::finish() {
    // The painter must let go of the image before it is moved out; the destructor then finds it
    // inactive.
    painter_.end();
    return std::move(image_);
}

QImage trimTransparent(const QImage& image) {
    if (image.width() <= 4 || image.height() <= 4) return image;
    // Guarantees 32-bit pixels, which the cast to QRgb below relies on.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inverted, so an image with no visible pixel fails the check after the loop
    // and is returned whole.
    int minX = pixels.width();
    int maxX = 0;
    int minY = pixels.height();
    int maxY = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(line[x]) < kVisibleAlpha) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (minX >= maxX || minY >= maxY) return image;
    return pixels.copy(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

QImage gaussianBlurred(const QImage& image, double radius) {
    if (image.isNull()) return {};
    // Large blurs run on a smaller image to save work. A radius of 12 gives factor 4, while
    // anything below 6 stays at full size. The reduced result is not scaled back, so a 400 by 200
    // image comes out as 100 by 50.
    const int factor = std::max(1, static_cast<int>(radius / kSmallestReducedSigma));
    if (factor == 1) {
        QImage blurred = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        blurInPlace(blurred, radius);
        return blurred;
    }
    const QSize reducedSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(image.width()) / factor))),
                            std::max(1, static_cast<int>(std::lround(static_cast<double>(image.height()) / factor))));
    QImage reduced = image.scaled(reducedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Scaling down averages boxes of `factor` pixels, a blur of its own (variance factor² / 12): the reduced
    // blur makes up the rest.
    const double remaining = std::sqrt(std::max(radius * radius - factor * factor / 12.0, 0.0));
    // Dividing converts sigma to reduced pixels: radius 12 and factor 4 leave sqrt(144 - 16 / 12),
    // about 11.94, and so a sigma of about 2.99.
    blurInPlace(reduced, remaining / factor);
    return reduced;
}

}  // namespace tolvane::app::kit
