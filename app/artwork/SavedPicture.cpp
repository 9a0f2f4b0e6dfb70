/*
 * Writes pictures as PNG files tagged with a digest of their pixels and passes over files that
 * already carry the same digest. savePicture computes the digest once, asks holdsPicture about
 * each file and encodes at the first one that needs writing. The digest is taken before encoding
 * and compared as text, so the pixels of a saved file are not hashed again.
 */
#include "app/artwork/SavedPicture.h"

#include <QCryptographicHash>
#include <QImageReader>

#include <array>
#include <cstring>
#include <fstream>

#include "app/artwork/ImageFiles.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDigestKey = "Tolvane-Pixels";

// The closing IEND chunk every complete PNG file ends with: empty length, type, CRC.
constexpr std::array<char, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xae', '\x42', '\x60', '\x82'};

bool endsLikePng(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so tellg gives the file's size; the seek below needs at least
    // 12 bytes.
    if (!stream || stream.tellg() < static_cast<std::streamoff>(kPngEnd.size())) return false;
    std::array<char, kPngEnd.size()> tail{};
    stream.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
    stream.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return stream && tail == kPngEnd;
}

// Hashes the eight bytes in the machine's own byte order.
void addNumber(QCryptographicHash& hash, std::int64_t value) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
}

}  // namespace

QString pictureDigest(const QImage& image) {
    if (image.isNull()) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addNumber(hash, image.width());
    addNumber(hash, image.height());
    addNumber(hash, image.format());
    // Row by row: the bytes past a row's pixels are padding and may hold anything.
    const auto rowBytes = static_cast<qsizetype>((static_cast<std::int64_t>(image.width()) * image.depth() + 7) / 8);
    // Five pixels of 1 bit count as (5 + 7) / 8 = 1 byte, even where the row is padded to 4.
    for (int y = 0; y < image.height(); ++y) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool holdsPicture(const fs::path& file, const QString& digest) {
    if (digest.isEmpty()) return false;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    QImageReader reader(QString::fromStdString(file.string()), "png");
    // The tag alone would also pass a file cut short somewhere after it, so the closing chunk is
    // checked too.
    return reader.text(QString::fromLatin1(kDigestKey)) == digest && endsLikePng(file);
}

void savePicture(const QImage& image, std::span<const fs::path> files) {
    const QString digest = pictureDigest(image);
    if (digest.isEmpty()) return;
    QByteArray png;
    for (const fs::path& file : files) {
        if (holdsPicture(file, digest)) continue;
        // Encoded when the first file needs it, then reused for the others.
        if (png.isEmpty()) {
            QImage tagged = image;
            tagged.setText(QString::fromLatin1(kDigestKey), digest);
            png = pngData(tagged);
        }
        writeFileAtomically(png, file);
    }
}

}  // namespace tolvane::app::artwork
