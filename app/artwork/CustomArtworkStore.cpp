/*
 * Keeps the covers a user chose as PNG files named by art key, with a memory of pictures and known
 * misses in front of them. Reads try the memory first and then the disk. Installs and removals do
 * their file work in jobs on queue_, and the code counts on those jobs running in the order they
 * were submitted. A removal raises the key's generation; an install carries the number it was
 * asked under and gives up when that has changed, so a late install does not bring back a removed
 * cover.
 */
#include "app/artwork/CustomArtworkStore.h"

#include <QMetaObject>

#include <system_error>
#include <vector>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/BoundedArtCache.h"
#include "app/artwork/GameFolders.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/SavedPicture.h"
#include "app/paths/Paths.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

// Whichever bound is passed first drops the cover unused longest: a 1024x1024 picture costs 4 MiB,
// so 32 of them fill the byte budget well before the count is reached.
constexpr std::size_t kCountLimit = 128;
constexpr std::size_t kByteBudget = 128u * 1024 * 1024;
// A saved cover of a local game at least this wide fills its tile.
constexpr int kWideCoverWidth = 240;

// One cache for the process, reached without a store object because customImage is static and the
// image provider calls it directly.
BoundedArtCache<QImage>& memory() {
    // The misses are kept for the whole run: a key leaves them only when a cover is installed for it.
    static BoundedArtCache<QImage> cache(kCountLimit, kByteBudget, 0);
    return cache;
}

}  // namespace

CustomArtworkStore::CustomArtworkStore(QObject* parent) : QObject(parent) {}

// Install jobs capture `this` and use generations_, so the queue is drained before the members are
// destroyed.
CustomArtworkStore::~CustomArtworkStore() { queue_.drain(); }

CustomArtworkStore& CustomArtworkStore::shared() {
    static CustomArtworkStore store;
    return store;
}

// The key is hashed as given, so one that differs only in letter case names another file; pass
// keys as ArtKeys built them.
fs::path CustomArtworkStore::filePath(const QString& key) {
    return Paths::support() / "CustomArtwork" / customArtworkFileName(key).toStdString();
}

// A key is held, a known miss or unknown, tested in that order. Only an unknown key reaches the
// disk, and either result is remembered, so a view that asks again normally costs no file access.
QImage CustomArtworkStore::customImage(const QString& key) {
    if (std::optional<QImage> cached = memory().find(key)) return *cached;
    if (memory().isMiss(key)) return {};
    const QImage image = readImageFile(QString::fromStdString(filePath(key).string()));
    if (image.isNull()) {
        memory().addMissUnlessHeld(key);
        return {};
    }
    memory().insert(key, image, pictureCost(image.width(), image.height()));
    return image;
}

// Does not touch the disk: a null image only means that the picture is not in memory, and a saved
// file may still exist.
QImage CustomArtworkStore::cachedCustomImage(const QString& key) { return memory().find(key).value_or(QImage()); }

bool CustomArtworkStore::hasCustomImage(const QString& key) {
    if (memory().contains(key)) return true;
    if (memory().isMiss(key)) return false;
    // Only a read that found no picture remembers a miss: asking leaves the next read to look at the disk.
    std::error_code error;
    return fs::exists(filePath(key), error);
}

bool CustomArtworkStore::hasCustomImageFor(const QString& key, quint64) const { return hasCustomImage(key); }

QString CustomArtworkStore::keyForSteamGame(quint32 appID) const { return steamArtKey(appID); }

void CustomArtworkStore::installImageFile(const QString& file, const QString& key, const QString& localTargetPath,
                                          const QString& localWorkingDir) {
    // The file is read when the job runs, not now, so it must still be there then.
    // installImageData captures the bytes themselves.
    queueInstall([file] { return readImageFile(file, kLargestSide); }, key, localTargetPath, localWorkingDir);
}

void CustomArtworkStore::installImageData(const QByteArray& data, const QString& key, const QString& localTargetPath,
                                          const QString& localWorkingDir) {
    queueInstall([data] { return readImageData(data, kLargestSide); }, key, localTargetPath, localWorkingDir);
}

// The first local file wins, and the image data is used only when no local file was taken. True
// means that an install was queued, not that the picture could be read: decoding happens later in
// the job.
bool CustomArtworkStore::installDroppedImage(const DroppedItems& items, bool imagesOnly, const QString& key,
                                             const QString& localTargetPath, const QString& localWorkingDir) {
    if (!imagesOnly) {
        for (const QUrl& url : items.fileUrls) {
            if (!url.isLocalFile()) continue;
            installImageFile(url.toLocalFile(), key, localTargetPath, localWorkingDir);
            return true;
        }
    }
    if (items.imageData.isEmpty()) return false;
    installImageData(items.imageData, key, localTargetPath, localWorkingDir);
    return true;
}

bool CustomArtworkStore::installDroppedImage(const QList<QUrl>& fileUrls, const QByteArray& imageData, bool imagesOnly,
                                             const QString& key, const QString& localTargetPath,
                                             const QString& localWorkingDir) {
    return installDroppedImage(DroppedItems{fileUrls, imageData}, imagesOnly, key, localTargetPath, localWorkingDir);
}

void CustomArtworkStore::removeCustomImage(const QString& key, const QString& localTargetPath,
                                           const QString& localWorkingDir) {
    const fs::path file = filePath(key);
    {
        // The new generation and the miss are set under the lock that commit holds for its last
        // check and its insert. A commit therefore either inserts first and is replaced here, or
        // sees the new number and stops.
        const std::lock_guard lock(generationsMutex_);
        ++generations_[key];
        memory().replaceWithMiss(key);
    }
    if (!localTargetPath.isEmpty()) BoundedLocalArtStore::shared().clear(localTargetPath);
    bumpRevision();
    queue_.submit([file, localTargetPath, localWorkingDir] {
        // The install saved the same pixels as the game's cover; left there, the lookup would find them again.
        if (!localTargetPath.isEmpty()) {
            // The digest has to be taken before the custom file is deleted at the end of this job.
            // The conversion matches the format installs use, so that equal pixels are compared in
            // equal form.
            const QString removed =
                pictureDigest(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32));
            std::vector<fs::path> saved = {coverCacheFile(localTargetPath)};
            if (const std::optional<fs::path> folder =
                    resolvedGameDirectory(localTargetPath.toStdString(), localWorkingDir)) {
                saved.push_back(*folder / kGameFolderCoverName);
            }
            for (const fs::path& cover : saved) {
                std::error_code error;
                // A cover with other pixels did not come from this install and is kept.
                if (holdsPicture(cover, removed)) fs::remove(cover, error);
            }
        }
        std::error_code error;
        fs::remove(file, error);
    });
}

void CustomArtworkStore::drain() { queue_.drain(); }

// A key not seen before starts at zero. commit reads the map directly where it already holds this
// lock.
std::uint64_t CustomArtworkStore::generation(const QString& key) {
    const std::lock_guard lock(generationsMutex_);
    return generations_[key];
}

void CustomArtworkStore::queueInstall(std::function<QImage()> decode, const QString& key,
                                      const QString& localTargetPath, const QString& localWorkingDir) {
    // The generation is read when the install is asked for, not when its job runs. Asked for at 0
    // and then removed, the job finds 1 and stops; an install asked for after the removal carries
    // 1 and goes ahead.
    const Install install{key, localTargetPath, localWorkingDir, generation(key)};
    queue_.submit([this, decode = std::move(decode), install] {
        const QImage image = decode();
        if (image.isNull()) return;
        commit(image.convertToFormat(QImage::Format_ARGB32), install);
    });
}

void CustomArtworkStore::commit(const QImage& image, const Install& install) {
    if (generation(install.key) != install.generation) return;  // removed after it was asked for
    // The file comes before the memory, so a failed write does not leave a cover on show that
    // would be gone after a restart.
    if (!writePngAtomically(image, filePath(install.key))) return;
    {
        const std::lock_guard lock(generationsMutex_);
        // A removal asked for while the file was written wins; its deletion is queued behind this job.
        if (generations_[install.key] != install.generation) return;
        memory().insert(install.key, image, pictureCost(image.width(), image.height()));
    }
    if (!install.localTargetPath.isEmpty()) {
        const fs::path target = install.localTargetPath.toStdString();
        persistCover(image, resolvedGameDirectory(target, install.localWorkingDir),
                     coverCacheFile(install.localTargetPath));
        BoundedLocalArtStore::shared().storeHit(
            ExtractedArt{image, image.width() >= kWideCoverWidth, QStringLiteral("installed cover")},
            install.localTargetPath);
    }
    // The queued call moves the change to the store's own thread, so revision_ is not touched and
    // revisionChanged not emitted from within a job.
    QMetaObject::invokeMethod(this, &CustomArtworkStore::bumpRevision, Qt::QueuedConnection);
}

void CustomArtworkStore::bumpRevision() {
    ++revision_;  // wraps, as an unsigned counter does
    emit revisionChanged();
}

}  // namespace tolvane::app::artwork
