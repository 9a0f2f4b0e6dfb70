/*
 * Builds artwork keys by putting a prefix for the kind before an identifier, so a Steam number and
 * a local path cannot give the same key. File names are made from digests, which keeps slashes and
 * long paths out of them.
 */
#include "app/artwork/ArtKeys.h"

#include "app/artwork/LocalGameFileKey.h"

#include <QCryptographicHash>
#include <QDir>

namespace tolvane::app::artwork {

QString steamArtKey(std::uint32_t appId) { return QStringLiteral("steam:") + QString::number(appId); }

QString localArtKey(const QString& targetPath) {
    return QStringLiteral("local:") + QDir::cleanPath(targetPath).toLower();
}

QString consoleArtKey(const QString& systemID) { return QStringLiteral("console:") + systemID.toLower(); }

QString webArtKey(const QString& gameID) { return QStringLiteral("web:") + gameID.toLower(); }

// Each byte gives two digits, so 16 bytes make a 32-digit name.
QString digestName(const QString& text, int bytes) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(bytes).toHex());
}

QString customArtworkFileName(const QString& artKey) { return digestName(artKey, 16) + QStringLiteral(".png"); }

QString coverCacheFileName(const QString& targetPath) { return localGameFileKey(targetPath) + QStringLiteral(".png"); }

}  // namespace tolvane::app::artwork
