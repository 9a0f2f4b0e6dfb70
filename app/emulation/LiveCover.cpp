/*
 * Turns a running game's own picture into its cover. One test picks frames by their count; the
 * probe then looks for existing art, judges the frame's brightness and colour, and hands a frame
 * that passes to the cover files and the in-memory art store.
 */
#include "app/emulation/LiveCover.h"

#include <algorithm>

#include "app/artwork/GameFolders.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalArtwork.h"

namespace tolvane::app::emulation {

bool isLiveCoverProbeFrame(std::uint64_t shownFrames) { return shownFrames >= 120 && shownFrames % 90 == 0; }

bool isVividTitleOrGameplayFrame(const QImage& frame) {
    if (frame.isNull()) return false;
    // Fast scaling leaves just 432 pixels to read. The RGBA8888 layout fixes the byte order, so
    // the first three bytes of a pixel are its colours and the fourth, alpha, is left out below.
    const QImage thumbnail = frame.scaled(24, 18, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (thumbnail.isNull()) return false;
    int bright = 0;
    int colourful = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        const uchar* pixel = thumbnail.constScanLine(y);
        for (int x = 0; x < thumbnail.width(); ++x, pixel += 4) {
            const int largest = std::max({pixel[0], pixel[1], pixel[2]});
            const int smallest = std::min({pixel[0], pixel[1], pixel[2]});
            if (largest > 40) ++bright;
            // A pixel of 70, 50, 30 is bright and colourful (spread 40); pure white is only
            // bright.
            if (largest > 60 && largest - smallest >= 36) ++colourful;
        }
    }
    return colourful >= 77 && bright >= 194;
}

artwork::ExtractedArt liveCoverArt(const QImage& frame) {
    return {.image = frame, .isWideCover = frame.width() >= 240, .sourceNote = QStringLiteral("installed cover")};
}

LiveCoverProbe probeLiveCover(const QString& sourcePath, const QImage& frame) {
    // Looked up before the frame is judged, so art that is found is not replaced by a live frame.
    if (artwork::resolveArtwork(sourcePath, QString(), false)) return LiveCoverProbe::artFound;
    if (!isVividTitleOrGameplayFrame(frame)) return LiveCoverProbe::notVivid;
    const auto folder = artwork::resolvedGameDirectory(sourcePath.toStdString(), QString());
    artwork::persistCover(frame, folder, artwork::coverCacheFile(sourcePath));
    artwork::BoundedLocalArtStore::shared().storeHit(liveCoverArt(frame), sourcePath);
    return LiveCoverProbe::saved;
}

}  // namespace tolvane::app::emulation
