#pragma once

#include <QImage>
#include <QString>

namespace tolvane::app::artwork {

// A picture found for a game: a wide cover fills its tile; anything else (an icon) is drawn small on a backdrop.
struct ExtractedArt {
    QImage image;
    bool isWideCover = false;
    QString sourceNote;  // where the picture came from: a file name or a fixed text
};

}  // namespace tolvane::app::artwork
