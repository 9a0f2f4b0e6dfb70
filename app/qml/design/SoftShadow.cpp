#include "app/qml/design/SoftShadow.h"

#include "app/qml/design/DroppedPaintNode.h"
#include "app/qml/design/SharedPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvane::design {
namespace {

// Three box passes of a third of the radius each approximate a Gaussian whose spread matches the radius.
int blurBox(int radius) { return std::max(1, radius / 3); }

// How far the picture reaches past the shape on every side: the blur, in whole pixels.
int blurMargin(qreal blurRadius) { return static_cast<int>(std::ceil(blurRadius)); }

// The corners of the shape: no rounder than half its shorter side.
qreal shapeCornerRadius(const QSizeF& shape, qreal cornerRadius) {
    return std::min({cornerRadius, shape.width() / 2, shape.height() / 2});
}

// One horizontal box-blur pass over the alpha channel of every row; transposing between passes blurs columns.
void boxBlurRows(std::vector<float>& alpha, int width, int height, int radius) {
    std::vector<float> row(static_cast<std::size_t>(width));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* line = alpha.data() + static_cast<std::ptrdiff_t>(y) * width;
        float sum = 0;
        for (int x = -radius; x <= radius; ++x) sum += line[std::clamp(x, 0, width - 1)];
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)] = sum * scale;
            sum += line[std::min(x + radius + 1, width - 1)] - line[std::max(x - radius, 0)];
        }
        std::copy(row.begin(), row.end(), line);
    }
}

// Everything a shadow's picture depends on, as the bytes of its texture's key.
QByteArray shadowKey(const QSizeF& shape, qreal cornerRadius, qreal blurRadius, const QColor& color) {
    QByteArray key;
    for (const qreal value : {shape.width(), shape.height(), cornerRadius, blurRadius}) appendToPictureKey(key, value);
    appendToPictureKey(key, quint64(color.rgba64()));
    return key;
}

std::vector<float> transposed(const std::vector<float>& alpha, int width, int height) {
    std::vector<float> out(alpha.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(x) * height + y] = alpha[static_cast<std::size_t>(y) * width + x];
    return out;
}

}  // namespace

void blurAlpha(QImage& image, int radius) {
    if (radius <= 0 || image.isNull()) return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y) * width + x] = qAlpha(line[x]);
    }
    const int box = blurBox(radius);
    for (int pass = 0; pass < 3; ++pass) boxBlurRows(alpha, width, height, box);
    alpha = transposed(alpha, width, height);
    for (int pass = 0; pass < 3; ++pass) boxBlurRows(alpha, height, width, box);
    alpha = transposed(alpha, height, width);

    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a =
                std::clamp(static_cast<int>(std::lround(alpha[static_cast<std::size_t>(y) * width + x])), 0, 255);
            line[x] = qRgba(a, a, a, a);  // premultiplied white; tinted when drawn
        }
    }
}

namespace {

// The white rounded rectangle, blurred, with the blur's reach around it.
QImage blurredShape(const QSizeF& shape, qreal cornerRadius, qreal blurRadius) {
    const int margin = blurMargin(blurRadius);
    const QSize size(static_cast<int>(std::ceil(shape.width())) + 2 * margin,
                     static_cast<int>(std::ceil(shape.height())) + 2 * margin);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const qreal radius = shapeCornerRadius(shape, cornerRadius);
        painter.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), radius, radius);
    }
    blurAlpha(image, margin);
    return image;
}

}  // namespace

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &SoftShadow::appearanceChanged, this, [this] {
        relayout();
        update();
    });
    relayout();
}

void SoftShadow::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit appearanceChanged();
}

#define TOLVANE_SHADOW_SETTER(setter, field)             \
    void SoftShadow::setter(qreal value) {               \
        if (qFuzzyCompare(field + 1, value + 1)) return; \
        field = value;                                   \
        emit appearanceChanged();                        \
    }
TOLVANE_SHADOW_SETTER(setBlurRadius, blurRadius_)
TOLVANE_SHADOW_SETTER(setCornerRadius, cornerRadius_)
TOLVANE_SHADOW_SETTER(setOffsetX, offsetX_)
TOLVANE_SHADOW_SETTER(setOffsetY, offsetY_)
TOLVANE_SHADOW_SETTER(setShapeWidth, shapeWidth_)
TOLVANE_SHADOW_SETTER(setShapeHeight, shapeHeight_)
#undef TOLVANE_SHADOW_SETTER

// The item extends past the shape by the blur on every side and is moved by the offset.
void SoftShadow::relayout() {
    const qreal margin = blurMargin(blurRadius_);
    setX(offsetX_ - margin);
    setY(offsetY_ - margin);
    setWidth(shapeWidth_ + 2 * margin);
    setHeight(shapeHeight_ + 2 * margin);
}

// Past the corners and the blur's reach from them every column of the picture is the same, and so is every row: the
// blur adds and takes away equal pixels there, so even its rounding is the same. Each end keeps a pixel to spare
// for smooth drawing to blend in.
PictureStretch SoftShadow::stretch() const {
    const int margin = blurMargin(blurRadius_);
    const qreal radius = shapeCornerRadius(QSizeF(shapeWidth_, shapeHeight_), cornerRadius_);
    const int ends = margin + static_cast<int>(std::ceil(radius)) + 3 * blurBox(margin) + 2;
    return {.columnEnds = stretchFits(width(), 1, ends) ? ends : 0,
            .rowEnds = stretchFits(height(), 1, ends) ? ends : 0};
}

// The picture is of the shadow's own pixels whatever the screen: a blur has no detail a finer picture would keep.
QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (shapeWidth_ <= 0 || shapeHeight_ <= 0 || color_.alpha() == 0) return dropPaintNode(old);
    const PictureStretch stretched = stretch();
    // The shape whose shadow is painted: the item's, narrowed along each stretch, so shadows of any length share it.
    const QSizeF reach(width() - shapeWidth_, height() - shapeHeight_);
    const QSizeF shape = stretchedPictureSize(size(), 1, stretched) - reach;
    return sharedPictureNode(
        this, old, shadowKey(shape, cornerRadius_, blurRadius_, color_),
        [&] { return softShadowImage(shape, cornerRadius_, blurRadius_, color_); }, 1, stretched);
}

QImage softShadowImage(const QSizeF& shape, qreal cornerRadius, qreal blurRadius, const QColor& color) {
    QImage picture = blurredShape(shape, cornerRadius, blurRadius);
    // Tint the white mask with the colour, keeping its alpha.
    QPainter tint(&picture);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(picture.rect(), color);
    tint.end();
    return picture;
}

}  // namespace tolvane::design
