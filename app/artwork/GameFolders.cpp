#include "app/artwork/GameFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

#include <system_error>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/ImageFiles.h"
#include "app/paths/Paths.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

fs::path fromQt(const QString& path) { return fs::path(QDir::cleanPath(path).toStdString()); }

bool isExistingFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

}  // namespace

bool isSharedUserFolder(const fs::path& folder) {
    const fs::path candidate = resolved(folder);
    std::vector<fs::path> shared = {
        fromQt(QDir::homePath()), "/", "/tmp", "/var/tmp", fromQt(QDir::tempPath()), "/usr", "/opt", "/media", "/mnt"};
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::MoviesLocation, QStandardPaths::PicturesLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty()) shared.push_back(fromQt(path));
    }
    for (const fs::path& location : shared) {
        if (resolved(location) == candidate) return true;
    }
    return false;
}

std::optional<fs::path> resolvedGameDirectory(const fs::path& target, const QString& workingDirectory) {
    if (!workingDirectory.isEmpty()) {
        const fs::path folder = fromQt(workingDirectory);
        if (isExistingFolder(folder) && !isSharedUserFolder(folder)) return folder;
    }
    const fs::path parent = fromQt(QString::fromStdString(target.string())).parent_path();
    if (parent.empty() || !isExistingFolder(parent) || isSharedUserFolder(parent)) return std::nullopt;
    return parent;
}

fs::path coverCacheFile(const QString& targetPath) {
    return Paths::support() / "Covers" / coverCacheFileName(targetPath).toStdString();
}

void persistCover(const QImage& image, const std::optional<fs::path>& gameFolder, const fs::path& cacheFile) {
    const QByteArray png = pngData(image);
    writeFileAtomically(png, cacheFile);
    if (gameFolder && ::access(gameFolder->c_str(), W_OK) == 0)
        writeFileAtomically(png, *gameFolder / kGameFolderCoverName);
}

}  // namespace tolvane::app::artwork
