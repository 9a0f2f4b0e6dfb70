/*
 * Turns an image address into a picture. pictureFor splits the address at the first question mark,
 * chooses the source by the route before it and reads the rest as a query; requestImage then
 * shrinks the result for the view. An unknown route, an address without a question mark or a
 * missing picture ends as a null image.
 */
#include "app/artwork/ArtImageProvider.h"

#include <QUrl>
#include <QUrlQuery>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalArtwork.h"
#include "app/artwork/SteamArtViews.h"

namespace tolvane::app::artwork {

ArtImageProvider::ArtImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ArtImageProvider::pictureFor(const QString& id) {
    const qsizetype mark = id.indexOf(QLatin1Char('?'));
    if (mark < 0) return {};
    const QString route = id.left(mark);
    const QUrlQuery query(id.mid(mark + 1));
    // Full decoding gives back the real characters of a path, so %20 becomes a space and %26 an
    // ampersand; an absent item gives an empty string.
    const auto value = [&](const char* name) { return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    if (route == QLatin1String("custom")) return CustomArtworkStore::customImage(value("key"));
    if (route == QLatin1String("file")) return readImageFile(value("path"));
    if (route == QLatin1String("local")) {
        const QString target = value("target");
        if (target.isEmpty()) return {};
        BoundedLocalArtStore& memory = BoundedLocalArtStore::shared();
        if (std::optional<ExtractedArt> cached = memory.cachedArt(target)) return cached->image;
        // A remembered miss stays one; a picture that left the memory is found again, mostly as a saved cover.
        if (memory.hasKnownOutcome(target)) return {};
        const std::optional<ExtractedArt> art = resolveArtwork(target, value("dir"), false);
        return art ? art->image : QImage();
    }
    if (route == QLatin1String("steam")) {
        const std::optional<SteamViewRequest> request = steamViewRequest(query);
        return request ? steamViewPicture(request->view, request->appID) : QImage();
    }
    return {};
}

QImage ArtImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QImage picture = pictureFor(id);
    // Reports the size before scaling, which is what Qt Quick expects of a provider as the
    // original size.
    if (size != nullptr) *size = picture.size();
    return scaledToCover(picture, requestedSize);
}

QImage ArtImageProvider::scaledToCover(const QImage& picture, const QSize& requestedSize) {
    if (picture.isNull() || requestedSize.width() <= 0 || requestedSize.height() <= 0) return picture;
    if (picture.width() <= requestedSize.width() && picture.height() <= requestedSize.height()) return picture;
    // The smallest size with the picture's proportions that covers the request: 600x900 asked for
    // at 200x200 becomes 200x300.
    const QSize covering = picture.size().scaled(requestedSize, Qt::KeepAspectRatioByExpanding);
    // Covering may need enlarging when only one side exceeds the request: 600x900 for 700x300
    // would become 700x1050, so the stored picture is returned instead.
    if (covering.width() >= picture.width()) return picture;
    return picture.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tolvane::app::artwork
