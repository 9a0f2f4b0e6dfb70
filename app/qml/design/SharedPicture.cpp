#include "app/qml/design/SharedPicture.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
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

// The pieces of a picture drawn whole: the texture's pixels of the item, of a picture that may reach past them (a
// blur's rounded-up reach).
QList<PicturePiece> wholePicture(const QQuickItem* item, const QSize& texture, qreal ratio) {
    const QRectF source = QRectF(QPointF(), texturePixels(item->size(), ratio)).intersected(QRectF(QPointF(), texture));
    if (source.isEmpty()) return {};
    return {{QRectF(QPointF(), texturePixels(item->size(), 1)), source}};
}

// The three pieces of a stretched picture: both ends as they are, the middle column or row between them.
QList<PicturePiece> stretchedPicture(const QQuickItem* item, const QSize& texture, qreal ratio,
                                     const PictureStretch& stretch) {
    const bool across = stretch.along == Qt::Horizontal;
    const qreal length = across ? item->width() : item->height();
    const qreal breadth = across ? item->height() : item->width();
    const int sourceBreadth = across ? texture.height() : texture.width();
    const qreal end = stretch.endPixels / ratio;
    // Along the stretch in item units and in texture pixels, across it the whole breadth.
    const auto piece = [&](qreal at, qreal size, int sourceAt, int sourceSize, bool nearest) {
        return across
                   ? PicturePiece{QRectF(at, 0, size, breadth), QRectF(sourceAt, 0, sourceSize, sourceBreadth), nearest}
                   : PicturePiece{QRectF(0, at, breadth, size), QRectF(0, sourceAt, sourceBreadth, sourceSize),
                                  nearest};
    };
    return {piece(0, end, 0, stretch.endPixels, false), piece(end, length - 2 * end, stretch.endPixels, 1, true),
            piece(length - end, end, stretch.endPixels + 1, stretch.endPixels, false)};
}

// Image nodes with their share of the texture: the texture stays while any node of the window draws it.
class SharedPictureNode : public QSGNode {
public:
    ~SharedPictureNode() override {
        // The image nodes go before the texture they draw.
        removeAllChildNodes();
        qDeleteAll(images_);
    }

    void show(QQuickWindow* window, std::shared_ptr<QSGTexture> texture, const QList<PicturePiece>& pieces,
              bool smooth) {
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
            image->setFiltering(smooth && !pieces[i].nearest ? QSGTexture::Linear : QSGTexture::Nearest);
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

QSize texturePixels(const QSizeF& size, qreal ratio) {
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QByteArray& key, const std::function<QImage()>& make,
                           qreal ratio, std::optional<PictureStretch> stretch) {
    QQuickWindow* window = item->window();
    const bool shown = window != nullptr && !texturePixels(item->size(), 1).isEmpty();
    std::shared_ptr<QSGTexture> texture = shown ? textureFor(window, key, make) : nullptr;
    const QList<PicturePiece> pieces = !texture  ? QList<PicturePiece>()
                                       : stretch ? stretchedPicture(item, texture->textureSize(), ratio, *stretch)
                                                 : wholePicture(item, texture->textureSize(), ratio);
    if (pieces.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<SharedPictureNode*>(old);
    if (node == nullptr) node = new SharedPictureNode;
    node->show(window, std::move(texture), pieces, item->smooth());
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
