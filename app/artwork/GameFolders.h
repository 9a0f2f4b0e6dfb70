#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <optional>

// Where a local game's pictures are looked for and kept: its game folder (never one of the user's shared
// folders) and its saved cover in the support folder's "Covers".
namespace tolvane::app::artwork {

// The working directory when it is an existing folder that is not shared; else the target's parent folder when
// it exists and is not shared; else none. A game lying loose in a shared folder has no game folder.
std::optional<std::filesystem::path> resolvedGameDirectory(const std::filesystem::path& target,
                                                           const QString& workingDirectory);

// The home folder, its Desktop, Downloads, Documents, Videos and Pictures folders (as the desktop's user
// folders name them), "/", the temporary folders, "/usr", "/opt", "/media" and "/mnt", compared after symbolic
// links are resolved. Only the folder itself counts, not its subfolders. The list is kept until HOME,
// XDG_CONFIG_HOME, TMPDIR or the desktop's user-dirs.dirs file change.
bool isSharedUserFolder(const std::filesystem::path& folder);

// Covers/<24 hexadecimal digits>.png in the support folder, whether or not it exists.
std::filesystem::path coverCacheFile(const QString& targetPath);

// The name of the cover written into a game folder.
inline constexpr const char* kGameFolderCoverName = ".tolvane-cover.png";

// Writes the picture as the cover cache file and, when a game folder is given and writable, as its
// ".tolvane-cover.png", unless the folder is reached through a link that leads out of the home folder; a file
// that already holds these pixels is left as it is. Failures are ignored.
void persistCover(const QImage& image, const std::optional<std::filesystem::path>& gameFolder,
                  const std::filesystem::path& cacheFile);

}  // namespace tolvane::app::artwork
