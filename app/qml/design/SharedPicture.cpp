#include "app/qml/design/SharedPicture.h"

#include "app/qml/design/DroppedPaintNode.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace tolvane::design {
namespace {

using TextureKey = std::pair<const QQuickWindow*, QByteArray>;

// The textures alive by window and picture. An entry goes with its texture's last node, so none outlives its
// window's scene graph and a picture made again later is uploaded afresh.
struct SharedTextures {
    QMutex guard;
    QHash<TextureKey, std::weak_ptr<QSGTexture>> alive;
    QHash<const QQuickWindow*, qsizetype> counts;
};

SharedTextures& sharedTextures() {
    static SharedTextures textures;
    return textures;
}

// The window's texture of the picture `key` names, made from `make()` when none is alive; nothing for an empty
// picture.
std::shared_ptr<QSGTexture> textureFor(QQuickWindow* window, const QByteArray& key,
                                       const std::function<QImage()>& make) {
    SharedTextures& textures = sharedTextures();
    const TextureKey textureKey{window, key};
    {
        const QMutexLocker locked(&textures.guard);
        if (std::shared_ptr<QSGTexture> kept = textures.alive.value(textureKey).lock()) return kept;
    }
    // Drawn outside the lock: only this window's render thread makes its textures, so no other maker races it.
    const QImage picture = make();
    if (picture.isNull()) return nullptr;
    std::shared_ptr<QSGTexture> made(window->createTextureFromImage(picture), [textureKey](QSGTexture* texture) {
        SharedTextures& all = sharedTextures();
        {
            const QMutexLocker lockedAgain(&all.guard);
            // Another node may have made the picture's texture anew since this one's last user let go.
            if (const auto at = all.alive.constFind(textureKey); at != all.alive.cend() && at->expired()) {
                all.alive.erase(at);
            }
            if (--all.counts[textureKey.first] == 0) all.counts.remove(textureKey.first);
        }
        delete texture;
    });
    const QMutexLocker locked(&textures.guard);
    textures.alive.insert(textureKey, made);
    ++textures.counts[window];
    return made;
}

// Where a piece of the texture is drawn over the item: `target` in item units, `source` in texture pixels.
struct PicturePiece {
    QRectF target;
    QRectF source;
    // A stretched middle is of equal pixels all along: taking the nearest one draws them exactly, where blending
    // equal neighbours can round.
    bool nearest = false;
};

// A stretch of the picture along one direction: where it lies over the item (units) and in the texture (pixels).
struct Span {
    qreal at;
    qreal length;
    int sourceAt;
    int sourceLength;
    bool stretched;
};

// The spans of one direction of an item `length` long: the whole picture's pixels of it (of a picture that may
// reach past them, as a blur's rounded-up reach does), or both ends as they are and the middle pixel between them.
QList<Span> spansAlong(qreal length, int texture, qreal ratio, int ends) {
    if (ends <= 0) {
        const int pixels = std::min(qRound(length * ratio), texture);
        if (pixels <= 0) return {};
        return {{0, qreal(qRound(length)), 0, pixels, false}};
    }
    const qreal end = ends / ratio;
    return {
        {0, end, 0, ends, false}, {end, length - 2 * end, ends, 1, true}, {length - end, end, ends + 1, ends, false}};
}

// The pieces of the picture over the item: every column span with every row span.
QList<PicturePiece> picturePieces(const QQuickItem* item, const QSize& texture, qreal ratio,
                                  const PictureStretch& stretch) {
    QList<PicturePiece> pieces;
    const QList<Span> rows = spansAlong(item->height(), texture.height(), ratio, stretch.rowEnds);
    for (const Span& column : spansAlong(item->width(), texture.width(), ratio, stretch.columnEnds)) {
        for (const Span& row : rows) {
            pieces.append({QRectF(column.at, row.at, column.length, row.length),
                           QRectF(column.sourceAt, row.sourceAt, column.sourceLength, row.sourceLength),
                           column.stretched || row.stretched});
        }
    }
    return pieces;
}

// Image nodes with their share of the texture: the texture stays while any node of the window draws it.
class SharedPictureNode : public QSGNode {
public:
    ~SharedPictureNode() override {
        // The image nodes go before the texture they draw.
        removeAllChildNodes();
        qDeleteAll(images_);
    }

    // `exact`: a texture pixel is a pixel of the window, so stretched pieces take the nearest pixel; a picture
    // magnified to the window is smoothed all over instead.
    void show(QQuickWindow* window, std::shared_ptr<QSGTexture> texture, const QList<PicturePiece>& pieces, bool smooth,
              bool exact) {
        while (images_.size() > pieces.size()) {
            removeChildNode(images_.last());
            delete images_.takeLast();
        }
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const bool made = i == images_.size();
            QSGImageNode* image = made ? window->createImageNode() : images_[i];
            image->setTexture(texture.get());
            image->setRect(pieces[i].target);
            image->setSourceRect(pieces[i].source);
            const bool nearest = !smooth || (exact && pieces[i].nearest);
            image->setFiltering(nearest ? QSGTexture::Nearest : QSGTexture::Linear);
            // A node joins the tree complete: a renderer may read it as soon as it is added.
            if (made) {
                images_.append(image);
                appendChildNode(image);
            }
        }
        texture_ = std::move(texture);
    }

private:
    QList<QSGImageNode*> images_;
    std::shared_ptr<QSGTexture> texture_;
};

}  // namespace

QImage paintedPicture(const QSize& pixels, qreal ratio, const std::function<void(QPainter&)>& paint) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(ratio, ratio);
    paint(painter);
    painter.end();
    return picture;
}

bool stretchFits(qreal length, qreal ratio, int ends) {
    const qreal pixels = length * ratio;
    return std::abs(pixels - std::round(pixels)) < 1e-6 && std::round(pixels) > 2 * ends + 1;
}

QSizeF stretchedPictureSize(const QSizeF& item, qreal ratio, const PictureStretch& stretch) {
    const auto along = [ratio](qreal length, int ends) { return ends > 0 ? (2 * ends + 1) / ratio : length; };
    return {along(item.width(), stretch.columnEnds), along(item.height(), stretch.rowEnds)};
}

QSize texturePixels(const QSizeF& size, qreal ratio) {
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QByteArray& key, const std::function<QImage()>& make,
                           qreal ratio, PictureStretch stretch) {
    QQuickWindow* window = item->window();
    const bool shown = window != nullptr && !texturePixels(item->size(), 1).isEmpty();
    std::shared_ptr<QSGTexture> texture = shown ? textureFor(window, key, make) : nullptr;
    const QList<PicturePiece> pieces =
        texture ? picturePieces(item, texture->textureSize(), ratio, stretch) : QList<PicturePiece>();
    if (pieces.isEmpty()) return dropPaintNode(old);
    auto* node = static_cast<SharedPictureNode*>(old);
    if (node == nullptr) node = new SharedPictureNode;
    node->show(window, std::move(texture), pieces, item->smooth(),
               qFuzzyCompare(ratio, window->effectiveDevicePixelRatio()));
    return node;
}

QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QImage& picture, qreal ratio) {
    const qint64 cacheKey = picture.cacheKey();
    return sharedPictureNode(
        item, old, QByteArray(reinterpret_cast<const char*>(&cacheKey), sizeof cacheKey),
        [&picture] { return picture; }, ratio);
}

qsizetype sharedPictureTextures(const QQuickWindow* window) {
    SharedTextures& textures = sharedTextures();
    const QMutexLocker locked(&textures.guard);
    return textures.counts.value(window);
}

}  // namespace tolvane::design
