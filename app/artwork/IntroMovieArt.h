#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include "app/artwork/ExtractedArt.h"

namespace tolvane::app::artwork {

// The places ffmpeg is looked for: the PATH, then /usr/bin and /usr/local/bin.
QString findFfmpeg();

// A frame of the game's intro movie as a wide cover, noted with the movie's file name. The movie is the
// best-named one directly inside "MOVIES", "Movies", "Videos", "Video", "Media", "Data/Movies" or "Data/Videos"
// (an "intro", "opening", "title" or "attract" beats others; a "logo", "thx", "psa" or "tut" counts against).
// ffmpeg takes the frame at 6 s for mp4, mov and m4v files, else (or when that gives none) at 12 s; a run longer
// than 10 s is ended. Letterbox bars are cut off. Blocks its thread for as long as ffmpeg runs.
std::optional<ExtractedArt> extractFromIntroMovie(const std::filesystem::path& gameFolder);

// The frame without dark bars above and below, or the frame itself.
QImage trimLetterboxBars(const QImage& frame);

}  // namespace tolvane::app::artwork
