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

using TextureKey = std::pair<const QQuickWindow*, qint64>;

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

std::shared_ptr<QSGTexture> textureFor(QQuickWindow* window, const QImage& picture) {
    SharedTextures& textures = sharedTextures();
    const TextureKey key{window, picture.cacheKey()};
    const QMutexLocker locked(&textures.guard);
    if (std::shared_ptr<QSGTexture> kept = textures.alive.value(key).lock()) return kept;
    std::shared_ptr<QSGTexture> made(window->createTextureFromImage(picture), [key](QSGTexture* texture) {
        SharedTextures& all = sharedTextures();
        {
            const QMutexLocker lockedAgain(&all.guard);
            // Another node may have made the picture's texture anew since this one's last user let go.
            if (const auto at = all.alive.constFind(key); at != all.alive.cend() && at->expired()) all.alive.erase(at);
            if (--all.counts[key.first] == 0) all.counts.remove(key.first);
        }
        delete texture;
    });
    textures.alive.insert(key, made);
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

QSGNode* sharedPictureNode(QQuickItem* item, QSGNode* old, const QImage& picture, qreal ratio) {
    QQuickWindow* window = item->window();
    // The texture's pixels of the item, of a picture that may reach past them (a blur's rounded-up reach).
    const QRectF target(QPointF(), texturePixels(item->size(), 1));
    const QRectF source = QRectF(QPointF(), texturePixels(item->size(), ratio)).intersected(QRectF(picture.rect()));
    if (window == nullptr || picture.isNull() || target.isEmpty() || source.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<SharedPictureNode*>(old);
    if (node == nullptr) node = new SharedPictureNode(window->createImageNode());
    node->show(textureFor(window, picture), target, source, item->smooth());
    return node;
}

qsizetype sharedPictureTextures(const QQuickWindow* window) {
    SharedTextures& textures = sharedTextures();
    const QMutexLocker locked(&textures.guard);
    return textures.counts.value(window);
}

}  // namespace tolvane::design
