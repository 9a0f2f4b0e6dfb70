#include "app/artwork/ImageFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

#include <memory>
#include <system_error>

#include "app/artwork/PictureMemory.h"
#include "core/patchers/FileSystem.h"

namespace tolvane::app::artwork {

namespace {

// The largest picture decoded, in mebibytes of pixels: a 8192 x 8192 picture at 4 bytes a pixel.
constexpr int kAllocationLimitMiB = 256;

// Whether every pixel of the picture has full alpha.
bool isOpaque(const QImage& image) {
    const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

bool looksLikeHeif(const QByteArray& head) {
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const QByteArray brand = head.mid(8, 4);
    return brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "hevc" ||
           brand == "mif1" || brand == "msf1";
}

// A picture file opened once: its first bytes tell HEIF apart, and the same handle feeds Qt's reader (which
// takes the format from the file name's suffix first, as it does for a file name).
struct OpenedImage {
    explicit OpenedImage(const QString& file) : device(file) {
        if (device.open(QIODevice::ReadOnly)) isHeif = looksLikeHeif(device.peek(16));
    }
    bool isOpen() const { return device.isOpen(); }

    QFile device;
    bool isHeif = false;
};

struct HeifPicture {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context{nullptr, heif_context_free};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle{nullptr, heif_image_handle_release};
};

std::optional<HeifPicture> openHeif(const QString& file, const QByteArray* data) {
    HeifPicture picture;
    picture.context.reset(heif_context_alloc());
    if (!picture.context) return std::nullopt;
    const heif_error opened =
        data ? heif_context_read_from_memory_without_copy(picture.context.get(), data->constData(),
                                                          static_cast<size_t>(data->size()), nullptr)
             : heif_context_read_from_file(picture.context.get(), QFile::encodeName(file).constData(), nullptr);
    if (opened.code != heif_error_Ok) return std::nullopt;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(picture.context.get(), &handle).code != heif_error_Ok) {
        return std::nullopt;
    }
    picture.handle.reset(handle);
    return picture;
}

QImage scaledDown(QImage image, int maxDimension) {
    if (image.isNull() || maxDimension <= 0 || std::max(image.width(), image.height()) <= maxDimension) return image;
    return image.scaled(maxDimension, maxDimension, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage decodeHeif(const QString& file, const QByteArray* data, int maxDimension) {
    std::optional<HeifPicture> picture = openHeif(file, data);
    if (!picture) return {};
    const int width = heif_image_handle_get_width(picture->handle.get());
    const int height = heif_image_handle_get_height(picture->handle.get());
    if (width <= 0 || height <= 0 ||
        static_cast<qint64>(width) * height * 4 > qint64{kAllocationLimitMiB} * 1024 * 1024) {
        return {};
    }
    heif_image* decoded = nullptr;
    // The decoder applies the picture's rotation and mirroring.
    if (heif_decode_image(picture->handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok) {
        return {};
    }
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> owned(decoded, heif_image_release);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int outWidth = heif_image_get_width(decoded, heif_channel_interleaved);
    const int outHeight = heif_image_get_height(decoded, heif_channel_interleaved);
    if (!pixels || outWidth <= 0 || outHeight <= 0) return {};
    const QImage view(pixels, outWidth, outHeight, stride, QImage::Format_RGBA8888);
    return scaledDown(view.copy(), maxDimension);
}

std::optional<QSize> heifSize(const QString& file, const QByteArray* data) {
    std::optional<HeifPicture> picture = openHeif(file, data);
    if (!picture) return std::nullopt;
    const QSize size(heif_image_handle_get_width(picture->handle.get()),
                     heif_image_handle_get_height(picture->handle.get()));
    if (size.isEmpty()) return std::nullopt;
    return size;
}

// The size the header declares; a format whose reader cannot tell it without decoding is decoded.
std::optional<QSize> readerSize(QImageReader& reader) {
    QSize size = reader.size();
    if (!size.isValid() && reader.canRead()) {
        reader.setAllocationLimit(kAllocationLimitMiB);
        size = reader.read().size();
    }
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return size;
}

// A picture of the size and format the reader will produce, its pixels in `memory`, when the reader tells both
// beforehand and the pixels stay within the allocation limit; a null image otherwise.
QImage decodingTarget(const QImageReader& reader, PictureMemory* memory) {
    if (memory == nullptr) return {};
    const QSize size = reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid) return {};
    const qint64 bytes = qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    if (bytes > qint64(kAllocationLimitMiB) * 1024 * 1024) return {};
    return memory->blank(size, format);
}

QImage readWith(QImageReader& reader, int maxDimension, PictureMemory* memory = nullptr) {
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    const QSize stored = reader.size();
    if (maxDimension > 0 && stored.isValid() && std::max(stored.width(), stored.height()) > maxDimension) {
        // The longer side is the same before and after the orientation tag turns the picture.
        reader.setScaledSize(stored.scaled(maxDimension, maxDimension, Qt::KeepAspectRatio));
    }
    // A reader given a picture of the right size and format decodes into its pixels.
    QImage image = decodingTarget(reader, memory);
    if (!reader.read(&image)) return {};
    return scaledDown(std::move(image), maxDimension);
}

}  // namespace

std::optional<QSize> imageFileSize(const QString& file) {
    OpenedImage opened(file);
    if (!opened.isOpen()) return std::nullopt;
    if (opened.isHeif) return heifSize(file, nullptr);
    QImageReader reader(&opened.device);
    return readerSize(reader);
}

std::optional<QSize> imageDataSize(const QByteArray& data) {
    if (looksLikeHeif(data.left(16))) return heifSize({}, &data);
    QBuffer buffer(const_cast<QByteArray*>(&data));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readerSize(reader);
}

QImage readImageFile(const QString& file, int maxDimension) {
    OpenedImage opened(file);
    if (!opened.isOpen()) return {};
    if (opened.isHeif) return decodeHeif(file, nullptr, maxDimension);
    QImageReader reader(&opened.device);
    return readWith(reader, maxDimension);
}

QImage readImageFileKept(const QString& file, PictureMemory& memory) {
    OpenedImage opened(file);
    if (!opened.isOpen()) return {};
    if (opened.isHeif) return decodeHeif(file, nullptr, 0);
    QImageReader reader(&opened.device);
    return readWith(reader, 0, &memory);
}

QImage readImageFileAtLeast(const QString& file, QSize smallest) {
    const auto largeEnough = [&](QSize size) {
        return size.width() >= smallest.width() && size.height() >= smallest.height();
    };
    OpenedImage opened(file);
    if (!opened.isOpen()) return {};
    if (opened.isHeif) {
        const std::optional<QSize> size = heifSize(file, nullptr);
        return size && largeEnough(*size) ? decodeHeif(file, nullptr, 0) : QImage();
    }
    QImageReader reader(&opened.device);
    const QSize declared = reader.size();
    if (declared.isValid()) return largeEnough(declared) ? readWith(reader, 0) : QImage();
    // A format that tells its size only by decoding: the size is learned first, as for any other caller.
    const std::optional<QSize> size = imageFileSize(file);
    return size && largeEnough(*size) ? readImageFile(file) : QImage();
}

QImage readImageData(const QByteArray& data, int maxDimension) {
    if (looksLikeHeif(data.left(16))) return decodeHeif({}, &data, maxDimension);
    QBuffer buffer(const_cast<QByteArray*>(&data));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readWith(reader, maxDimension);
}

QByteArray pngData(const QImage& image) {
    if (image.isNull()) return {};
    // Three channels instead of four: less for the encoder to filter and deflate, a smaller file, the same pixels.
    const QImage stored =
        image.hasAlphaChannel() && isOpaque(image) ? image.convertToFormat(QImage::Format_RGB32) : image;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "PNG")) return {};
    return png;
}

bool writeFileAtomically(const QByteArray& data, const std::filesystem::path& file) {
    if (data.isEmpty()) return false;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    try {
        patchers::localFileSystem().writeAtomically(file, std::string_view(data.constData(), data.size()), 0644);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool writePngAtomically(const QImage& image, const std::filesystem::path& file) {
    return writeFileAtomically(pngData(image), file);
}

}  // namespace tolvane::app::artwork
