/*
 * Asks image providers for a picture and draws it through the scene graph. Completion, a new
 * source or identity, or a larger size leads to load(), which numbers the request and asks the
 * provider directly or on the global thread pool; accept() takes an answer only while its number
 * is the latest. An empty answer under an identity falls back to fetched_ and starts the fetch,
 * which ends in fetchEnded(). Pictures pass through show(), which replaces picture_ and schedules
 * updatePaintNode().
 */
#include "app/qml/artwork/ArtPicture.h"

#include "app/qml/design/DroppedPaintNode.h"
#include "app/qml/design/SharedPicture.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageProvider>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QThreadPool>
#include <QUrl>

#include <cmath>

namespace tolvane::artwork {

namespace {

// The provider of an "image://name/id" address and the id, or none when it is not of the wanted type.
template <typename Provider>
std::pair<Provider*, QString> providerFor(QQmlEngine* engine, const QString& source,
                                          QQmlImageProviderBase::ImageType type) {
    const QUrl url(source);
    if (engine == nullptr || url.scheme() != QLatin1String("image")) return {nullptr, {}};
    auto* provider = dynamic_cast<Provider*>(engine->imageProvider(url.host()));
    // The cast alone does not settle it: QQuickAsyncImageProvider derives from
    // QQuickImageProvider, and pixmap providers share that class too, so the type decides which
    // request method may be called.
    if (provider == nullptr || provider->imageType() != type) return {nullptr, {}};
    // The id is everything after the provider's name, as written.
    const QString prefix = QStringLiteral("image://") + url.host() + QLatin1Char('/');
    return {provider, source.startsWith(prefix, Qt::CaseInsensitive) ? source.mid(prefix.size()) : QString()};
}

}  // namespace

ArtPicture::ArtPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

// No fetchingChanged from here, as its handlers would read an item half destroyed. A pool request
// still running finds its QPointer cleared and drops the picture.
ArtPicture::~ArtPicture() { cancelFetch(false); }

void ArtPicture::setSource(const QString& source) {
    if (source_ == source) return;
    source_ = source;
    emit sourceChanged();
    load();
}

void ArtPicture::setRadius(qreal radius) {
    if (qFuzzyCompare(radius_, radius)) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void ArtPicture::setCrop(bool crop) {
    if (crop_ == crop) return;
    crop_ = crop;
    emit cropChanged();
    update();
}

// Takes effect at the next load(); a request already under way is left alone.
void ArtPicture::setAsynchronous(bool asynchronous) {
    if (asynchronous_ == asynchronous) return;
    asynchronous_ = asynchronous;
    emit asynchronousChanged();
}

void ArtPicture::setIdentity(const QString& identity) {
    if (identity_ == identity) return;
    identity_ = identity;
    emit identityChanged();
    // Everything held for the old identity goes before load(), which would otherwise keep the
    // shown picture because the identity is not empty. Resetting fetchAsked_ gives the new
    // identity its own fetch.
    cancelFetch();
    fetched_ = QImage();
    fetchAsked_ = false;
    show(QImage());
    load();
}

// Only stored: the address is read in startFetch(), so a change by itself asks nothing.
void ArtPicture::setFetchSource(const QString& fetchSource) {
    if (fetchSource_ == fetchSource) return;
    fetchSource_ = fetchSource;
    emit fetchSourceChanged();
}

void ArtPicture::componentComplete() {
    QQuickItem::componentComplete();
    load();
}

void ArtPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
    // A bigger item asks again for a sharper picture; a smaller one keeps what it has.
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to cover a partial pixel: a width of 101 at a ratio of 1.5 is 151.5 and asks for
    // 152.
    const QSize wanted(static_cast<int>(std::ceil(newGeometry.width() * ratio)),
                       static_cast<int>(std::ceil(newGeometry.height() * ratio)));
    // requested_ starts as an invalid size of -1 by -1, so the first geometry passes and load()
    // decides whether there is an area to fill.
    if (wanted.width() > requested_.width() || wanted.height() > requested_.height()) load();
}

void ArtPicture::load() {
    if (!isComponentComplete()) return;
    // Raised even when no request follows, so an answer still on its way for the previous source
    // no longer matches. The first number is 1, which leaves 0 free to mean that none is awaited.
    const std::uint64_t request = ++request_;
    // Without an identity every source is another picture; with one, the shown picture stays until the answer.
    if (identity_.isEmpty()) show(QImage());
    const auto [provider, id] =
        providerFor<QQuickImageProvider>(qmlEngine(this), source_, QQmlImageProviderBase::Image);
    // Ends the wait without starting a fetch; a picture kept for an identity stays shown.
    if (provider == nullptr || id.isEmpty() || width() <= 0 || height() <= 0) {
        awaitAnswer(0);
        return;
    }
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    requested_ = QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    const QSize wanted = requested_;
    if (!asynchronous_) {
        awaitAnswer(0);
        QSize size;
        accept(request, provider->requestImage(id, &size, wanted));
        return;
    }
    awaitAnswer(request);
    const QPointer<ArtPicture> self(this);
    QThreadPool::globalInstance()->start([self, provider, id, wanted, request] {
        QSize size;
        const QImage picture = provider->requestImage(id, &size, wanted);
        // The answer crosses to the GUI thread through the application object's queue. The item is
        // destroyed on that thread, so it cannot go between the check of self and the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, picture] {
                if (self) self->accept(request, picture);
            },
            Qt::QueuedConnection);
    });
}

// Compares before and after, so going from request 4 to request 5 leaves loading true and
// announces nothing.
void ArtPicture::awaitAnswer(std::uint64_t request) {
    const bool was = loading();
    awaited_ = request;
    if (was != loading()) emit loadingChanged();
}

void ArtPicture::accept(std::uint64_t request, const QImage& picture) {
    if (request != request_) return;  // a newer source is on its way
    // The wait ends before the picture is shown, so handlers of readyChanged already read loading
    // as false.
    if (awaited_ == request) awaitAnswer(0);
    // Without an identity an empty answer needs no work, as load() has already dropped the old
    // picture.
    if (!picture.isNull() || identity_.isEmpty()) {
        if (!picture.isNull()) show(picture);
        return;
    }
    // The source has nothing for the identity (any more): what the fetch gave, else nothing; the fetch once.
    show(fetched_);
    startFetch();
}

void ArtPicture::show(const QImage& picture) {
    const bool wasReady = ready();
    // Only empty to empty counts as no change; two real pictures are not compared.
    const bool same = picture_.isNull() && picture.isNull();
    picture_ = picture;
    if (same) return;
    // Sent even when ready stays true, because pictureSize shares this signal.
    if (wasReady || ready()) emit readyChanged();
    update();
}

void ArtPicture::startFetch() {
    if (fetchAsked_ || !asynchronous_ || fetchSource_.isEmpty()) return;
    const auto [provider, id] =
        providerFor<QQuickAsyncImageProvider>(qmlEngine(this), fetchSource_, QQmlImageProviderBase::ImageResponse);
    if (provider == nullptr || id.isEmpty()) return;
    // Set only once a provider was found, so an address without one can be tried again at the next
    // empty answer.
    fetchAsked_ = true;
    response_ = provider->requestImageResponse(id, requested_);
    // The responses of the application's providers finish on the GUI thread, so the answer is taken before a
    // cancellation could miss it.
    connect(response_, &QQuickImageResponse::finished, this, &ArtPicture::fetchEnded);
    emit fetchingChanged();
}

void ArtPicture::fetchEnded() {
    QQuickImageResponse* response = response_;
    if (response == nullptr) return;
    // Cleared first, so fetching already reads false for handlers that show() reaches below.
    response_ = nullptr;
    QImage picture;
    if (response->errorString().isEmpty()) {
        if (QQuickTextureFactory* factory = response->textureFactory()) {
            picture = factory->image();
            delete factory;
        }
    }
    response->deleteLater();
    // Kept even when empty; with fetchAsked_ still set, a failed fetch is not repeated for this
    // identity.
    fetched_ = picture;
    if (!picture.isNull()) show(picture);
    emit fetchingChanged();
}

void ArtPicture::cancelFetch(bool announce) {
    QQuickImageResponse* response = response_;
    if (response == nullptr) return;
    response_ = nullptr;
    // Rewired before cancel(), which may emit finished at once and must not reach fetchEnded().
    disconnect(response, nullptr, this, nullptr);
    // A cancelled response still finishes; it goes then.
    connect(response, &QQuickImageResponse::finished, response, &QObject::deleteLater);
    response->cancel();
    if (announce) emit fetchingChanged();
}

void ArtPicture::paint(QPainter* painter) const {
    if (picture_.isNull() || width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, width(), height());
    const QSizeF pictureSize = picture_.size();
    QRectF target = bounds;
    QRectF from(QPointF(0, 0), pictureSize);
    // For a picture of 400 by 300 in an item of 100 by 100, cropping takes the 300 by 300 part
    // starting at x = 50 and fills the item; fitting draws the whole picture at 100 by 75,
    // starting at y = 12.5.
    if (crop_) {
        // The middle of the picture with the item's proportions.
        const QSizeF shown = bounds.size().scaled(pictureSize, Qt::KeepAspectRatio);
        from = QRectF(QPointF((pictureSize.width() - shown.width()) / 2, (pictureSize.height() - shown.height()) / 2),
                      shown);
    } else {
        const QSizeF fitted = pictureSize.scaled(bounds.size(), Qt::KeepAspectRatio);
        target =
            QRectF(QPointF((bounds.width() - fitted.width()) / 2, (bounds.height() - fitted.height()) / 2), fitted);
    }
    // Clips to the target and not to the item, so a fitted picture has its own corners rounded.
    QPainterPath clip;
    clip.addRoundedRect(target, radius_, radius_);
    painter->setClipPath(clip);
    painter->drawImage(target, picture_, from);
}

QSGNode* ArtPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (picture_.isNull()) return design::dropPaintNode(old);
    // The key holds each input of paint(). Items with equal keys share a texture, so a value left
    // out would let one item show another's picture. cacheKey() stands for the pixels and is the
    // same for copies of one QImage.
    QByteArray key;
    design::appendToPictureKey(key, picture_.cacheKey());
    for (const qreal value : {width(), height(), ratio, radius_}) design::appendToPictureKey(key, value);
    design::appendToPictureKey(key, crop_);
    return design::sharedPictureNode(
        this, old, key,
        [this, ratio] {
            return design::paintedPicture(design::texturePixels(size(), ratio), ratio,
                                          [this](QPainter& painter) { paint(&painter); });
        },
        ratio);
}

}  // namespace tolvane::artwork
