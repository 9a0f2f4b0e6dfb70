#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <type_traits>

class QPainter;
class QQuickItem;
class QQuickWindow;
class QSGNode;

namespace tolvane::design {

// The pixels an item of `size` covers at `ratio`, rounded to whole pixels: the picture and the rectangle it is
// drawn over, as a painted item's texture and node would have them.
QSize texturePixels(const QSizeF& size, qreal ratio);

// How a picture smaller than its item is drawn over it: its first and last `columnEnds` columns as they are at the
// item's left and right ends, and its one middle column stretched between them; the same for `rowEnds` rows
// between the top and the bottom. No ends leave that direction as it is. For a shape whose middle is the same all
// along, such as a rounded rectangle whose gradient runs across the stretch or the blurred shadow of one, this draws
// the pixels of the whole picture from a sliver of it, or from a small square stretched both ways.
struct PictureStretch {
    int columnEnds = 0;
    int rowEnds = 0;
};

// Whether an item `length` units long at `ratio` may keep `ends` pixels at each end with a stretched middle: it spans
// whole pixels, and more than both ends and the middle pixel.
bool stretchFits(qreal length, qreal ratio, int ends);

// The size, in item units, a picture drawn over an `item`-sized item with `stretch` is painted at: the item's, but
// along each stretched direction its two ends and the middle pixel.
QSizeF stretchedPictureSize(const QSizeF& item, qreal ratio, const PictureStretch& stretch);

// The node that draws the picture `key` names, made at `ratio` pixels to the item's unit, over `item` as a painted
// item would draw its texture. The texture is shared with every other node of the window showing a picture of the
// same key, so the equal cards of a page hold one texture between them; `make` draws the picture only when no
// node of the window shows it yet, and the picture is not kept once its texture holds it. `key` holds everything
// the picture depends on. With a `stretch`, the picture is that small one (2 * ends + 1 pixels along each stretched
// direction). Answers `old` updated, a new node, or nothing (deleting `old`) for an empty picture. Called from the
// item's updatePaintNode, on the window's render thread.
QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QByteArray& key, const std::function<QImage()>& make,
                           qreal ratio, PictureStretch stretch = {});

// The same for a picture already drawn, shared with the nodes showing this very picture (equal QImage::cacheKey).
QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QImage& picture, qreal ratio);

// A transparent picture of `pixels` with what `paint` draws on it in item units, at `ratio` pixels to the unit.
QImage paintedPicture(const QSize& pixels, qreal ratio, const std::function<void(QPainter&)>& paint);

// Appends the bytes of `value`, a number or another plain value, to a picture's key.
template <typename Value>
void appendToPictureKey(QByteArray& key, const Value& value) {
    static_assert(std::is_trivially_copyable_v<Value>);
    key.append(reinterpret_cast<const char*>(&value), static_cast<qsizetype>(sizeof value));
}

// How many textures the window's shared pictures hold now.
qsizetype sharedPictureTextures(const QQuickWindow* window);

}  // namespace tolvane::design
