#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/artwork/ExtractedArt.h"

// Finding a picture for a game known only as a file on disk, without the network: the memory of earlier
// resolutions, saved covers, image files in the game folder, its texture packs, the program's resources, a frame
// of its intro movie, and finally an icon. Searched and extracted covers are saved (the cover cache file and the
// game folder's ".tolvane-cover.png") so later runs find them in the first disk step. Synchronous; any thread.
namespace tolvane::app::artwork {

// `forceRefresh` skips the memory and the saved covers. A resolution that finds nothing is remembered as a miss.
std::optional<ExtractedArt> resolveArtwork(const QString& targetPath, const QString& workingDirectory,
                                           bool forceRefresh);

// The saved covers to try, in order: the game folder's known cover names, then the cover cache file.
std::vector<std::filesystem::path> existingCoverCandidates(const std::optional<std::filesystem::path>& gameFolder,
                                                           const std::filesystem::path& cacheFile);

// The picture in the file when its header declares at least the given size; decoded only then.
QImage loadValidatedImage(const std::filesystem::path& file, int minWidth, int minHeight);

// The best-scored cover-like image file of the game folder and its usual picture folders, two levels deep.
std::optional<ExtractedArt> scanGameFolderForCover(const std::filesystem::path& gameFolder);

// The first ".ico" file directly in the game folder (not an uninstaller's) at least 24 pixels wide.
std::optional<ExtractedArt> scanGameFolderForIcon(const std::filesystem::path& gameFolder);

}  // namespace tolvane::app::artwork
