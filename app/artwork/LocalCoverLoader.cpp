/*
 * Answers cover tiles from memory at once and sends what is not yet known to a background pool. A
 * tile calls startLoad, keeps the ticket of a pending answer, and passes the outcome announced by
 * loadFinished back into displayedArt. Pictures do not travel this way: answers carry flags and an
 * address, while the pixels stay in the stores. Pool threads only resolve; the signal is emitted
 * on the loader's own thread.
 */
#include "app/artwork/LocalCoverLoader.h"

#include <QMetaObject>
#include <QThread>
#include <QUrl>

#include <algorithm>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/ArtKeys.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalArtwork.h"

namespace tolvane::app::artwork {

namespace {

// Paths may contain the separators of the query: "A&B" becomes "A%26B", so it cannot be read as
// the start of another field.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString address(const QString& route, const QString& query) {
    return QStringLiteral("image://") + QLatin1String(ArtImageProvider::kName) + QLatin1Char('/') + route +
           QLatin1Char('?') + query;
}

QVariantMap shownArt(bool wide, const QString& source) {
    return {{QStringLiteral("shown"), true}, {QStringLiteral("wide"), wide}, {QStringLiteral("source"), source}};
}

QVariantMap placeholder() {
    return {{QStringLiteral("shown"), false}, {QStringLiteral("wide"), false}, {QStringLiteral("source"), QString()}};
}

QVariantMap done(bool shown, bool wide) {
    return {{QStringLiteral("state"), QStringLiteral("done")},
            {QStringLiteral("shown"), shown},
            {QStringLiteral("wide"), wide}};
}

}  // namespace

// The pool gets half the ideal thread count, but at least 2: 12 gives 6, while 1 would halve to 0
// and gives 2.
LocalCoverLoader::LocalCoverLoader(QObject* parent) : QObject(parent) {
    // Resolutions walk folders and may run ffmpeg; they keep to the background, a few at a time.
    pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    pool_.setThreadPriority(QThread::LowPriority);
}

// Running resolutions hold a pointer to this object, so they must end before it goes.
LocalCoverLoader::~LocalCoverLoader() { pool_.waitForDone(); }

LocalCoverLoader& LocalCoverLoader::shared() {
    static LocalCoverLoader loader;
    return loader;
}

QString LocalCoverLoader::customSource(const QString& artKey, quint64 revision) {
    return address(QStringLiteral("custom"),
                   QStringLiteral("key=") + encoded(artKey) + QStringLiteral("&revision=") + QString::number(revision));
}

QString LocalCoverLoader::localSource(const QString& targetPath, const QString& workingDirectory, quint64 revision) {
    return address(QStringLiteral("local"), QStringLiteral("target=") + encoded(targetPath) + QStringLiteral("&dir=") +
                                                encoded(workingDirectory) + QStringLiteral("&revision=") +
                                                QString::number(revision));
}

QVariantMap LocalCoverLoader::displayedArt(const QString& targetPath, const QString& workingDirectory,
                                           const QString& loadedPath, bool loadedShown, bool loadedWide,
                                           quint64 revision) const {
    if (targetPath.isEmpty()) return placeholder();
    const QString key = localArtKey(targetPath);
    // Custom covers are looked up by the art key, the local memory by the plain target path; the
    // two are not interchangeable.
    if (CustomArtworkStore::hasCustomImage(key)) return shownArt(true, customSource(key, revision));
    const QString local = localSource(targetPath, workingDirectory, revision);
    // A tile can be reused for another game, so its finished load counts only for the same path. A
    // load that found nothing falls through to the memory, where a picture resolved since then can
    // still turn up.
    if (loadedPath == targetPath && loadedShown) return shownArt(loadedWide, local);
    if (const std::optional<ExtractedArt> cached = BoundedLocalArtStore::shared().cachedArt(targetPath)) {
        return shownArt(cached->isWideCover, local);
    }
    return placeholder();
}

QVariantMap LocalCoverLoader::startLoad(const QString& targetPath, const QString& workingDirectory) {
    if (targetPath.isEmpty()) return {{QStringLiteral("state"), QStringLiteral("idle")}};
    if (CustomArtworkStore::hasCustomImage(localArtKey(targetPath))) {
        return {{QStringLiteral("state"), QStringLiteral("custom")}};
    }
    BoundedLocalArtStore& memory = BoundedLocalArtStore::shared();
    if (const std::optional<ExtractedArt> cached = memory.cachedArt(targetPath)) return done(true, cached->isWideCover);
    if (memory.hasKnownOutcome(targetPath)) return done(false, false);

    // Tickets start at 1 and grow with each resolution, so a tile can tell its latest load from an
    // outdated one for the same path.
    const quint64 ticket = ++lastTicket_;
    pool_.start([this, ticket, targetPath, workingDirectory] {
        // Without a forced refresh, a load that waited in the queue can use a picture stored
        // meanwhile by another load of the same target.
        const std::optional<ExtractedArt> art = resolveArtwork(targetPath, workingDirectory, false);
        const bool shown = art.has_value();
        const bool wide = shown && art->isWideCover;
        // Queued, so the signal comes from the loader's event loop. A caller on that thread
        // therefore has its ticket from startLoad before loadFinished can arrive.
        QMetaObject::invokeMethod(
            this, [this, ticket, targetPath, shown, wide] { emit loadFinished(ticket, targetPath, shown, wide); },
            Qt::QueuedConnection);
    });
    return {{QStringLiteral("state"), QStringLiteral("pending")}, {QStringLiteral("ticket"), ticket}};
}

// Waits for the pool only: announcements may still be queued, and arrive once the loader's event
// loop runs.
void LocalCoverLoader::waitForLoads() { pool_.waitForDone(); }

}  // namespace tolvane::app::artwork
