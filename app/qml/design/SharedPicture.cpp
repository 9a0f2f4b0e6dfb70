#include "app/qml/design/SharedPicture.h"

#include <QHash>
#include <QMutex>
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

// An image node with its share of the texture: the texture stays while any node of the window draws it.
class SharedPictureNode : public QSGNode {
public:
    explicit SharedPictureNode(QSGImageNode* image) : image_(image) { appendChildNode(image_); }
    ~SharedPictureNode() override {
        // The image node goes before the texture it draws.
        delete image_;
    }
    SharedPictureNode(const SharedPictureNode&) = delete;
    SharedPictureNode& operator=(const SharedPictureNode&) = delete;

    void show(std::shared_ptr<QSGTexture> texture, const QRectF& target, const QRectF& source, bool smooth) {
        if (texture != texture_) {
            image_->setTexture(texture.get());
            texture_ = std::move(texture);
        }
        image_->setRect(target);
        image_->setSourceRect(source);
        image_->setFiltering(smooth ? QSGTexture::Linear : QSGTexture::Nearest);
    }

private:
    QSGImageNode* image_;
    std::shared_ptr<QSGTexture> texture_;
};

}  // namespace

QSize texturePixels(const QSizeF& size, qreal ratio) {
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QByteArray& key, const std::function<QImage()>& make,
                           qreal ratio) {
    QQuickWindow* window = item->window();
    const QRectF target(QPointF(), texturePixels(item->size(), 1));
    std::shared_ptr<QSGTexture> texture =
        window != nullptr && !target.isEmpty() ? textureFor(window, key, make) : nullptr;
    // The texture's pixels of the item, of a picture that may reach past them (a blur's rounded-up reach).
    const QRectF source = texture ? QRectF(QPointF(), texturePixels(item->size(), ratio))
                                        .intersected(QRectF(QPointF(), texture->textureSize()))
                                  : QRectF();
    if (source.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<SharedPictureNode*>(old);
    if (node == nullptr) node = new SharedPictureNode(window->createImageNode());
    node->show(std::move(texture), target, source, item->smooth());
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
