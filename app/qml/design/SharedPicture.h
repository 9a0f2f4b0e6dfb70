#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <optional>
#include <type_traits>

class QPainter;
class QQuickItem;
class QQuickWindow;
class QSGNode;

namespace tolvane::design {

// The pixels an item of `size` covers at `ratio`, rounded to whole pixels: the picture and the rectangle it is
// drawn over, as a painted item's texture and node would have them.
QSize texturePixels(const QSizeF& size, qreal ratio);

// How a picture narrower than its item is drawn over it: its first and last `endPixels` columns (along
// Qt::Horizontal) or rows (Qt::Vertical) as they are at both ends, and its one middle column or row stretched
// between them. For a shape whose middle is the same all along, such as a rounded rectangle whose gradient runs
// across the stretch, this draws the pixels of the whole picture from a sliver of it.
struct PictureStretch {
    Qt::Orientation along = Qt::Horizontal;
    int endPixels = 0;
};

// The node that draws the picture `key` names, made at `ratio` pixels to the item's unit, over `item` as a painted
// item would draw its texture. The texture is shared with every other node of the window showing a picture of the
// same key, so the equal cards of a page hold one texture between them; `make` draws the picture only when no
// node of the window shows it yet, and the picture is not kept once its texture holds it. `key` holds everything
// the picture depends on. With a `stretch`, the picture is that narrow one (2 * endPixels + 1 pixels across the
// stretch). Answers `old` updated, a new node, or nothing (deleting `old`) for an empty picture. Called from the
// item's updatePaintNode, on the window's render thread.
QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QByteArray& key, const std::function<QImage()>& make,
                           qreal ratio, std::optional<PictureStretch> stretch = std::nullopt);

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
