/*
 * Hashes a file's length together with its leading bytes, so files of equal length that differ
 * only past the first 4 MiB get the same fingerprint.
 */
#include "app/profile/ExecutableFingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>

namespace tolvane::app::gamer {
namespace {

constexpr qint64 kFingerprintBytes = 4 * 1024 * 1024;

}  // namespace

std::optional<QString> fingerprintBinary(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    // The canonical path is empty for a missing file or a dangling link.
    if (resolved.isEmpty() || QFileInfo(resolved).isDir()) return std::nullopt;
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    if (size < 0) return std::nullopt;
    std::array<char, 8> sizeBytes{};
    // The fixed byte order gives the same digest on every host: a size of 258 is hashed as 2, 1
    // and six zero bytes.
    qToLittleEndian(static_cast<quint64>(size), sizeBytes.data());
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QByteArrayView(sizeBytes.data(), sizeBytes.size()));
    // A failed read leaves the digest over the size alone.
    const QByteArray head = file.read(kFingerprintBytes);
    digest.addData(head);
    return QString::fromLatin1(digest.result().toHex());
}

}  // namespace tolvane::app::gamer
