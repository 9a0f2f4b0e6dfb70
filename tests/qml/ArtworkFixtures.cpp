#include "tests/qml/ArtworkFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQmlEngine>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalCoverLoader.h"

using tolvane::app::artwork::ArtImageProvider;
using tolvane::app::artwork::BoundedLocalArtStore;
using tolvane::app::artwork::CustomArtworkStore;
using tolvane::app::artwork::LocalCoverLoader;

void ArtworkFixtures::install(QQmlEngine& engine) {
    engine.addImageProvider(QLatin1String(ArtImageProvider::kName), new ArtImageProvider);
    static ArtworkFixtures fixtures;
    qmlRegisterSingletonInstance("Tolvane.ArtworkFixtures", 1, 0, "ArtworkFixtures", &fixtures);
}

QObject* ArtworkFixtures::customArtwork() const { return &CustomArtworkStore::shared(); }

QObject* ArtworkFixtures::localCovers() const { return &LocalCoverLoader::shared(); }

QString ArtworkFixtures::writePicture(const QString& relativePath, int width, int height, const QColor& color) const {
    const QString path = QDir(folder_.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture.save(path, "PNG") ? path : QString();
}

void ArtworkFixtures::settle() const {
    CustomArtworkStore::shared().drain();
    LocalCoverLoader::shared().waitForLoads();
}

bool ArtworkFixtures::isKnownToLocalMemory(const QString& targetPath) const {
    return BoundedLocalArtStore::shared().hasKnownOutcome(targetPath);
}

bool ArtworkFixtures::hasLocalPicture(const QString& targetPath) const {
    return BoundedLocalArtStore::shared().cachedArt(targetPath).has_value();
}

void ArtworkFixtures::reset(const QStringList& artKeys) const {
    for (const QString& key : artKeys) CustomArtworkStore::shared().removeCustomImage(key);
    CustomArtworkStore::shared().drain();
    BoundedLocalArtStore::shared().clear(std::nullopt);
}
