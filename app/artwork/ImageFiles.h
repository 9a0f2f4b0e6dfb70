#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>

// Reading and writing the pictures of the artwork layer. Readers look at a file's header before they decode it,
// apply its orientation tag, scale while decoding where the format allows, and refuse pictures whose pixels would
// take more than the allocation limit. PNG, JPEG, BMP, GIF, ICO and the formats of Qt's image plugins (WebP, TIFF)
// are read through Qt; HEIC and HEIF through libheif.
namespace tolvane::app::artwork {

class PictureMemory;

// The pixel size a file's header declares (before any orientation tag); absent for a file that is no picture.
std::optional<QSize> imageFileSize(const QString& file);
std::optional<QSize> imageDataSize(const QByteArray& data);

// The picture upright, its longer side at most `maxDimension` pixels (0: as stored); a null image on failure.
QImage readImageFile(const QString& file, int maxDimension = 0);
// The picture upright and as stored, decoded straight into `memory` where the format tells its size and pixel
// format beforehand, for a cache that keeps it.
QImage readImageFileKept(const QString& file, PictureMemory& memory);
QImage readImageData(const QByteArray& data, int maxDimension = 0);
// The picture upright and as stored when its header declares at least `smallest` (before any orientation tag);
// a null image otherwise, the pixels of a smaller picture never decoded. The file is opened once.
QImage readImageFileAtLeast(const QString& file, QSize smallest);

// The picture encoded as PNG, without an alpha channel when every pixel is opaque; empty when it cannot be
// encoded (a null picture).
QByteArray pngData(const QImage& image);

// Writes the bytes through a temporary file and a rename, creating the folder first; false for empty bytes or
// when the folder or the write fails (the old file, if any, then stays).
bool writeFileAtomically(const QByteArray& data, const std::filesystem::path& file);

// Writes the picture as a PNG file (pngData, then writeFileAtomically); false when either fails.
bool writePngAtomically(const QImage& image, const std::filesystem::path& file);

}  // namespace tolvane::app::artwork
