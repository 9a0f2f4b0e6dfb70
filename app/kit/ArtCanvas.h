#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

namespace tolvane::app::kit {

// A shadow under one draw: black at `alpha`, moved by (dx, dy) with dy growing upward, blurred by `blur` pixels.
struct Shadow {
    double alpha = 0;
    double dx = 0;
    double dy = 0;
    double blur = 0;
};

// What a canvas starts as. A transparent canvas is premultiplied 8-bit ARGB, cleared. An opaque canvas is for a
// picture whose first layer is an opaque fill over the whole canvas: it is 8-bit RGB with no alpha, left as it
// is allocated (the first layer paints every pixel), and its pixels are those the transparent canvas would hold
// under the same layers, so it is written as it stands, with no conversion out of premultiplied colour.
enum class CanvasBacking { transparent, opaque };

// The picture the kit's pictures are drawn on. Every rectangle given to it is (x, y, width, height) with the
// origin at the bottom-left corner and y growing upward; the canvas turns it into the painter's top-left
// coordinates in one place.
class ArtCanvas {
public:
    ArtCanvas(int width, int height, CanvasBacking backing = CanvasBacking::transparent);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    QPainter& painter() { return painter_; }
    // The rectangle in the painter's coordinates.
    QRectF toPainter(double x, double y, double width, double height) const;

    // From `bottom` at the rectangle's bottom edge to `top` at its top edge.
    void verticalGradient(const QRectF& rect, const QColor& bottom, const QColor& top);
    // Stops from the rectangle's left edge (0) to its right edge (1).
    void horizontalGradient(const QRectF& rect, const std::vector<std::pair<double, QColor>>& stops);
    void fill(const QRectF& rect, const QColor& colour);
    void draw(const QImage& image, const QRectF& rect, bool smooth);
    void drawWithShadow(const QImage& image, const QRectF& rect, const Shadow& shadow, bool smooth);
    // Covers the rectangle with the picture, centred and scaled with its aspect kept; nothing is clipped. With a
    // `fitted` size the picture is placed as one of that size would be (a reduced copy stands for its original).
    void drawAspectFill(const QImage& image, const QRectF& rect, QSize fitted = QSize());
    // White text in the interface font, centred and wrapped within the box's width, vertically centred on the
    // box by its height as measured for `measure` (width, height).
    void textBlock(const QString& text, const QRectF& box, int pixelSize, QFont::Weight weight, QSizeF measure);

    // Ends drawing and hands over the picture.
    QImage finish();

private:
    QImage image_;
    QPainter painter_;
};

// The picture cropped to its pixels of alpha 15 or more; the same picture when it is 4 pixels or less either
// way, or when the visible pixels do not span at least two columns and two rows.
QImage trimTransparent(const QImage& image);

// The picture blurred with edges extended (sigma `radius` pixels), premultiplied; null for a null picture. A wide
// blur keeps no detail finer than a few pixels, so it is done on a copy scaled down by the largest whole factor
// that leaves the reduced sigma at 3 pixels or more: drawn over the rectangle the picture would cover (scaled
// back up smoothly), it shows the same blur for a small part of the work. A narrow blur keeps the full size.
QImage gaussianBlurred(const QImage& image, double radius);

}  // namespace tolvane::app::kit
