/*
 * Collects the kit facts that have content and joins them in a fixed order into one line of text.
 */
#include "app/kit/LocalGameTagLine.h"

#include <QStringList>

#include "app/text/ByteCountText.h"

namespace tolvane::app::kit {

QString compactTagLine(const tolvane::kit::LocalGameMetadata& metadata) {
    QStringList pieces;
    // A developer that is present but empty is skipped as well, because an empty piece would leave
    // a stray separator at the start.
    if (metadata.developer && !metadata.developer->empty()) pieces << QString::fromStdString(*metadata.developer);
    if (metadata.releaseYear) pieces << QString::number(*metadata.releaseYear);
    if (!metadata.architecture.empty()) pieces << QString::fromStdString(metadata.architecture);
    if (!metadata.graphicsAPI.empty()) pieces << QString::fromStdString(metadata.graphicsAPI);
    if (metadata.diskSizeBytes > 0) pieces << fileByteCountText(metadata.diskSizeBytes);
    return pieces.join(QStringLiteral(" \u00B7 "));
}

}  // namespace tolvane::app::kit
