/*
 * Walks a Windows program's bitmap, icon and raw data resources once and picks a wide picture and
 * an icon from them. During the walk each usable resource is asked only for its size, and two
 * contests compare areas. Afterwards the program is read again for the leaders, largest first,
 * until one decodes. The contests hold resource descriptions and not bytes, so the program must
 * still be readable at that point.
 */
#include "app/artwork/ExecutableArt.h"

#include <array>
#include <vector>

#include "app/artwork/ImageFiles.h"
#include "app/artwork/ResourcePictures.h"
#include "core/exe/PeImage.h"

namespace tolvane::app::artwork {

namespace {

constexpr std::uint32_t kBitmap = 2;
constexpr std::uint32_t kIcon = 3;
constexpr std::uint32_t kData = 10;
constexpr std::array<std::uint32_t, 3> kPictureTypes = {kBitmap, kIcon, kData};

std::optional<QByteArray> pictureFile(const exe::PeResource& resource, const std::vector<std::uint8_t>& bytes) {
    const QByteArray payload(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    switch (resource.type) {
    case kBitmap: return bitmapFileFromResource(payload);
    case kIcon: return iconFileFromResource(payload);
    // Raw data can hold anything, so it counts only when its own bytes are already a picture file.
    case kData: return isPictureFile(payload) ? std::optional(payload) : std::nullopt;
    default: return std::nullopt;
    }
}

// One contest of the walk: each picture that beats the best area so far joins the list, so the last is the winner
// and the ones before it, in reverse, are what stands if the winner's pixels will not decode.
struct Contest {
    std::int64_t bestArea = 0;
    std::vector<exe::PeResource> leaders;

    // Only a strictly larger area joins, so on a tie the earlier resource stays ahead. Sizes met
    // as 32 x 32, 256 x 256 and 48 x 48 give 1024, 65536 and 2304, which leaves the first two as
    // leaders.
    void consider(const exe::PeResource& resource, const QSize& size) {
        const std::int64_t area = std::int64_t{size.width()} * size.height();
        if (area <= bestArea) return;
        bestArea = area;
        leaders.push_back(resource);
    }
};

std::optional<ExtractedArt> decodeWinner(const std::filesystem::path& program, const Contest& contest, bool wide) {
    const QString name = QString::fromStdString(program.filename().string());
    for (auto leader = contest.leaders.rbegin(); leader != contest.leaders.rend(); ++leader) {
        const std::optional<QByteArray> file = pictureFile(*leader, exe::peResourceBytes(program, *leader));
        if (!file) continue;
        const QImage image = readImageData(*file);
        if (image.isNull()) continue;
        const char* type = leader->type == kBitmap ? "RT_BITMAP" : leader->type == kData ? "RT_RCDATA" : "RT_ICON";
        return ExtractedArt{image, wide, name + QStringLiteral(" \u00B7 ") + QLatin1String(type)};
    }
    return std::nullopt;
}

}  // namespace

PEArtResult extractFromPEExecutable(const std::filesystem::path& program) {
    Contest splash;
    Contest icon;
    for (const exe::PeResource& resource : exe::peResources(program, kPictureTypes)) {
        const std::optional<QByteArray> file = pictureFile(resource, exe::peResourceBytes(program, resource));
        if (!file) continue;
        const std::optional<QSize> size = imageDataSize(*file);
        if (!size) continue;
        // Icons are split off first: a 256 x 256 one would also pass the 240 x 140 test below and
        // become a wide cover.
        if (resource.type == kIcon) {
            if (size->width() >= 24) icon.consider(resource, *size);
        } else if (size->width() >= 240 && size->height() >= 140) {
            splash.consider(resource, *size);
        }
    }
    return PEArtResult{decodeWinner(program, splash, true), decodeWinner(program, icon, false)};
}

}  // namespace tolvane::app::artwork
