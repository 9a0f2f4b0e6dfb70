#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QQuickItem;
class QQuickWindow;
class QSGNode;

namespace tolvane::design {

// The pixels an item of `size` covers at `ratio`, rounded to whole pixels: the picture and the rectangle it is
// drawn over, as a painted item's texture and node would have them.
QSize texturePixels(const QSizeF& size, qreal ratio);

// The node that draws `picture`, made at `ratio` pixels to the item's unit, over `item` as a painted item would
// draw its texture, the texture shared with every other node of the window showing the same picture (equal
// QImage::cacheKey), so the equal cards of a page hold one texture between them and no painted copy of their own.
// Answers `old` updated, a new node, or nothing (deleting `old`) for an empty picture. Called from the item's
// updatePaintNode, on the window's render thread.
QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QImage& picture, qreal ratio);

// How many textures the window's shared pictures hold now.
qsizetype sharedPictureTextures(const QQuickWindow* window);

}  // namespace tolvane::design
