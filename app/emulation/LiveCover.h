#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "app/artwork/ExtractedArt.h"

// A cover for a console game opened from a file, taken from its own picture: once a shown frame looks like a
// title or gameplay screen rather than a black, blank or loading one, it is saved as the game's cover.
namespace tolvane::app::emulation {

// Frames are looked at when the count of shown frames is at least 120 and a multiple of 90: 180, 270, ...
bool isLiveCoverProbeFrame(std::uint64_t shownFrames);

// Shrunk to 24 x 18 pixels, the frame has at least 194 bright pixels (brightest channel above 40) and at least
// 77 colourful ones (brightest channel above 60 and at least 36 above the darkest).
bool isVividTitleOrGameplayFrame(const QImage& frame);

// The saved frame as the artwork services keep it: a wide cover from 240 pixels wide.
artwork::ExtractedArt liveCoverArt(const QImage& frame);

enum class LiveCoverProbe { artFound, notVivid, saved };

// Off the GUI thread: the game's existing art when the artwork services find some, else the frame saved as
// its cover (cover cache, game folder, memory) when it is vivid.
LiveCoverProbe probeLiveCover(const QString& sourcePath, const QImage& frame);

}  // namespace tolvane::app::emulation
