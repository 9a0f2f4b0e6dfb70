#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <span>

// Pictures kept as PNG files that remember what they hold: each file carries the digest of the pixels it was
// written from, so saving the same pixels again (a cover found anew on every refresh) costs a digest and a look
// at the file's header instead of a PNG encoding and a write.
namespace tolvane::app::artwork {

// The SHA-1 of the picture's size, pixel format and pixels, in hexadecimal; empty for a null picture.
QString pictureDigest(const QImage& image);

// The file is a complete PNG file (it ends with its closing chunk) written from pixels of that digest.
bool holdsPicture(const std::filesystem::path& file, const QString& digest);

// Writes the picture, tagged with its digest, as a PNG file to each of the files that does not hold it already,
// each atomically; the picture is encoded at most once. Failures are ignored.
void savePicture(const QImage& image, std::span<const std::filesystem::path> files);

}  // namespace tolvane::app::artwork
