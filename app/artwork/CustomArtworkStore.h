#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/threads/SerialWriter.h"

namespace tolvane::app::artwork {

// What a drop brings: the local files dragged and the bytes of a dragged picture, either possibly empty.
struct DroppedItems {
    QList<QUrl> fileUrls;
    QByteArray imageData;
};

// The covers the user chose for games and consoles, one PNG a key in the support folder's "CustomArtwork",
// capped at 1920 pixels a side and served through a memory cache of 128 pictures and 128 MiB with remembered
// misses. `revision` grows by one after each finished install and at each removal, so every view that shows art
// redraws. Files are read, decoded and written on one background queue in the order the operations were asked.
class CustomArtworkStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint64 revision READ revision NOTIFY revisionChanged)

public:
    static constexpr int kLargestSide = 1920;

    explicit CustomArtworkStore(QObject* parent = nullptr);
    ~CustomArtworkStore() override;

    // The one store of the process.
    static CustomArtworkStore& shared();

    // The key's cover, from memory or its file; a null image when it has none (remembered as a miss).
    static QImage customImage(const QString& key);
    // The key's cover when it is in memory; a null image otherwise. Touches no file.
    static QImage cachedCustomImage(const QString& key);
    // Whether the key has a cover, without decoding anything or remembering a miss.
    static bool hasCustomImage(const QString& key);
    // CustomArtwork/<32 hexadecimal digits>.png in the support folder; touches no file.
    static std::filesystem::path filePath(const QString& key);

    quint64 revision() const { return revision_; }

    // Installs the picture in a file (a local game passes its target path and working directory, so the picture
    // also becomes its saved cover). A file that is no picture changes nothing.
    Q_INVOKABLE void installImageFile(const QString& file, const QString& key, const QString& localTargetPath = {},
                                      const QString& localWorkingDir = {});
    void installImageData(const QByteArray& data, const QString& key, const QString& localTargetPath = {},
                          const QString& localWorkingDir = {});
    // Takes a drop: the first local file when there is one (unless `imagesOnly`), else the picture's bytes.
    // Answers whether the drop was taken; the picture is installed later.
    bool installDroppedImage(const DroppedItems& items, bool imagesOnly, const QString& key,
                             const QString& localTargetPath = {}, const QString& localWorkingDir = {});
    Q_INVOKABLE bool installDroppedImage(const QList<QUrl>& fileUrls, const QByteArray& imageData, bool imagesOnly,
                                         const QString& key, const QString& localTargetPath = {},
                                         const QString& localWorkingDir = {});
    // Removes the key's cover at once (lookups answer none from now on) and its file on the queue. For a local
    // game the target's picture in the local artwork memory is forgotten, and so are its saved cover files (the
    // support folder's and the game folder's) while they still hold the removed picture; others stay.
    Q_INVOKABLE void removeCustomImage(const QString& key, const QString& localTargetPath = {},
                                       const QString& localWorkingDir = {});
    Q_INVOKABLE bool hasCustomImageFor(const QString& key, quint64 revision) const;
    // The art key of a Steam game, for pages that know only its application id.
    Q_INVOKABLE QString keyForSteamGame(quint32 appID) const;

    // Returns when every file operation asked for so far has finished (at quit, and in tests).
    void drain();
    // A local game's cover was saved outside this store (a running game's own picture): views redraw.
    void noteLocalCoverSaved() { bumpRevision(); }
    // Steam artwork was downloaded: views redraw.
    void noteArtworkDownloaded() { bumpRevision(); }

signals:
    void revisionChanged();

private:
    struct Install {
        QString key;
        QString localTargetPath;
        QString localWorkingDir;
        std::uint64_t generation = 0;
    };
    void queueInstall(std::function<QImage()> decode, const QString& key, const QString& localTargetPath,
                      const QString& localWorkingDir);
    void commit(const QImage& image, const Install& install);
    std::uint64_t generation(const QString& key);
    void bumpRevision();

    quint64 revision_ = 0;
    // Each removal moves its key to a new generation; an install queued before it then commits nothing.
    std::mutex generationsMutex_;
    std::map<QString, std::uint64_t> generations_;
    SerialWriter queue_;
};

}  // namespace tolvane::app::artwork
