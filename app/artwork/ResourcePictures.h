#pragma once

#include <QByteArray>

#include <optional>

// Picture files made around the headerless pictures of a Windows program's resources, for an image decoder.
namespace tolvane::app::artwork {

// A bitmap resource (a device-independent bitmap without its file header) as a BMP file: the 14-byte file
// header with the pixel offset after the 40-byte header, its colour masks (BI_BITFIELDS) and its colour table.
// Absent for another header size, or a colour count above what the bit depth can index.
std::optional<QByteArray> bitmapFileFromResource(const QByteArray& dib);

// An icon resource as a one-picture ICO file, or unchanged when it is a PNG. Absent unless it is a PNG or a
// 40-byte bitmap header with a width of 1 to 256 and a height field (picture and mask) of 2 to 513.
std::optional<QByteArray> iconFileFromResource(const QByteArray& payload);

// Whether a data resource is a picture file: PNG, JPEG or BMP.
bool isPictureFile(const QByteArray& payload);

}  // namespace tolvane::app::artwork
