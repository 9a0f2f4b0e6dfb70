/*
 * Puts the file headers in front of bitmap and icon resources and copies the resource bytes after
 * them unchanged. The small helpers read and write numbers low byte first, whatever the machine's
 * own order. The readers check no bounds, so both conversions first make sure that the 40 header
 * bytes they read from are there.
 */
#include "app/artwork/ResourcePictures.h"

namespace tolvane::app::artwork {

namespace {

constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kBitfields = 3;
constexpr quint32 kAlphaBitfields = 6;

quint32 u32(const QByteArray& bytes, int at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    // The top byte is widened first, since shifting it by 24 as an int could reach the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (quint32{b[3]} << 24);
}

quint32 u16(const QByteArray& bytes, int at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return b[0] | (b[1] << 8);
}

void appendU16(QByteArray& bytes, quint32 value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

void appendU32(QByteArray& bytes, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool isPng(const QByteArray& payload) { return payload.startsWith("\x89PNG"); }

}  // namespace

std::optional<QByteArray> bitmapFileFromResource(const QByteArray& dib) {
    if (dib.size() < static_cast<qsizetype>(kInfoHeaderSize) || u32(dib, 0) != kInfoHeaderSize) return std::nullopt;
    const quint32 bits = u16(dib, 14);
    const quint32 compression = u32(dib, 16);
    quint64 offset = kFileHeaderSize + kInfoHeaderSize;
    if (bits <= 8) {
        // A stored count of 0 means the full table: 8 bits give 256 colours of 4 bytes each, so
        // the pixels start at 14 + 40 + 1024 = 1078.
        const quint64 indexable = quint64{1} << bits;
        const quint64 colours = u32(dib, 32) == 0 ? indexable : u32(dib, 32);
        if (colours > indexable) return std::nullopt;
        offset += 4 * colours;
    } else if (compression == kBitfields) {
        offset += 12;  // red, green and blue masks
    } else if (compression == kAlphaBitfields) {
        offset += 16;
    }
    QByteArray file("BM");
    appendU32(file, static_cast<quint32>(dib.size()) + kFileHeaderSize);
    appendU32(file, 0);
    appendU32(file, static_cast<quint32>(offset));
    file.append(dib);
    return file;
}

std::optional<QByteArray> iconFileFromResource(const QByteArray& payload) {
    if (isPng(payload)) return payload;
    if (payload.size() < static_cast<qsizetype>(kInfoHeaderSize) || u32(payload, 0) != kInfoHeaderSize) {
        return std::nullopt;
    }
    const quint32 width = u32(payload, 4);
    const quint32 heightField = u32(payload, 8);
    if (width < 1 || width > 256 || heightField < 2 || heightField > 513) return std::nullopt;
    // The field counts the rows of picture and mask together, so 64 means a picture of 32 rows,
    // and 513 still gives 256.
    const quint32 height = heightField / 2;
    QByteArray file;
    appendU16(file, 0);
    appendU16(file, 1);
    appendU16(file, 1);
    // One byte cannot hold 256, which an ICO file writes as 0.
    file.append(static_cast<char>(width == 256 ? 0 : width));
    file.append(static_cast<char>(height == 256 ? 0 : height));
    file.append('\0');
    file.append('\0');
    appendU16(file, 1);
    appendU16(file, u16(payload, 14));
    appendU32(file, static_cast<quint32>(payload.size()));
    // The picture starts after the 6-byte file header and its one 16-byte entry.
    appendU32(file, 22);
    file.append(payload);
    return file;
}

// Looks at the leading bytes only, so a true answer does not promise that the picture decodes.
bool isPictureFile(const QByteArray& payload) {
    return isPng(payload) || payload.startsWith("\xFF\xD8\xFF") || payload.startsWith("BM");
}

}  // namespace tolvane::app::artwork
