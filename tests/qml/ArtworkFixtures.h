#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace tolvane::app::artwork::fixtures {
class FakeArtServer;
}

class QQmlEngine;

// What the art views' Qt Quick tests need of the real artwork layer: the process's custom artwork store and cover
// loader, the "tolvaneart" image provider on the engine, picture files written into a private folder, and a way
// to wait for the background work and to look at the local artwork memory.
class ArtworkFixtures : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* customArtwork READ customArtwork CONSTANT)
    Q_PROPERTY(QObject* localCovers READ localCovers CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    // Registers the fixtures as the singleton Tolvane.ArtworkFixtures/ArtworkFixtures and the image provider.
    static void install(QQmlEngine& engine);
    ArtworkFixtures();
    ~ArtworkFixtures() override;

    QObject* customArtwork() const;
    QObject* localCovers() const;
    QString folder() const { return folder_.path(); }

    // Writes a PNG of one colour at the path inside the folder (made as needed) and answers its full path.
    Q_INVOKABLE QString writePicture(const QString& relativePath, int width, int height, const QColor& color) const;
    // Returns when every install, removal and cover load asked for so far has finished.
    Q_INVOKABLE void settle() const;
    Q_INVOKABLE bool isKnownToLocalMemory(const QString& targetPath) const;
    Q_INVOKABLE bool hasLocalPicture(const QString& targetPath) const;
    // Forgets every local outcome in memory and every custom cover of the keys given; stops serving Steam art,
    // empties the Steam artwork caches and goes online again.
    Q_INVOKABLE void reset(const QStringList& artKeys);

    // Serves a header picture (460 by 215, of the colour under a white band across its top quarter) for each listed app
    // from a loopback server, answering each request after `delay` seconds, and points the Steam image hosts at it;
    // false when it did not start.
    Q_INVOKABLE bool serveSteamHeaders(const QVariantList& appIDs, const QColor& color, double delay);
    // The requests the server answered so far.
    Q_INVOKABLE int steamRequestCount() const;
    // Steam art downloads and prefetches behave as when the application is offline.
    Q_INVOKABLE void setForcedOffline(bool offline) const;
    Q_INVOKABLE bool hasSteamHeaderInMemory(int appID) const;
    // How many times the library caches and disk cache were searched.
    Q_INVOKABLE double steamDiskSearches() const;
    // Starts the Steam art prefetch of the apps on a thread of its own, as the store's refresh does; returns at once.
    Q_INVOKABLE void prefetchSteamArt(const QVariantList& appIDs);
    // Returns when the prefetch started last has ended.
    Q_INVOKABLE void waitForPrefetch();

private:
    QTemporaryDir folder_;
    std::unique_ptr<tolvane::app::artwork::fixtures::FakeArtServer> server_;
    std::jthread prefetch_;
};
