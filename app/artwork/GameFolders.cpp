/*
 * Decides which folder belongs to a local game and writes its cover there and to the cache file. A
 * candidate folder must exist and, with links resolved, must not equal a shared folder; that list
 * is kept for the whole process behind a lock. The chosen folder keeps the path it was given,
 * links included, because the later write compares that path with its resolved form to see where
 * it leads.
 */
#include "app/artwork/GameFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/SavedPicture.h"
#include "app/paths/Paths.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

// A path that cannot be resolved, for instance because it does not exist, is only tidied as text,
// so there is still something to compare.
fs::path resolved(const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    return error ? folder.lexically_normal() : canonical;
}

// Cleaning drops a trailing slash, so the parent of "/games/a/" comes out as "/games" and not as
// "/games/a".
fs::path fromQt(const QString& path) { return fs::path(QDir::cleanPath(path).toStdString()); }

bool isExistingFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

// What names the shared folders: the home, configuration and temporary folders of the environment, and the
// desktop's user-dirs.dirs file as of its last change.
std::string sharedFolderSources() {
    // Each source gets its own line even when unset, so a value moving from one variable to
    // another still changes the text.
    std::string sources;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        sources += value != nullptr ? value : "";
        sources += '\n';
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome != nullptr && fs::path(configHome).is_absolute()
                                ? fs::path(configHome)
                                : fromQt(QDir::homePath()) / ".config";
    std::error_code error;
    const fs::path userDirs = config / "user-dirs.dirs";
    const auto changed = fs::last_write_time(userDirs, error);
    // A missing file leaves this line empty, so creating it later changes the text and renews the
    // list.
    if (!error) sources += std::to_string(changed.time_since_epoch().count());
    sources += '\n';
    const std::uintmax_t size = fs::file_size(userDirs, error);
    if (!error) sources += std::to_string(size);
    return sources;
}

std::vector<fs::path> computeSharedUserFolders() {
    std::vector<fs::path> shared = {
        fromQt(QDir::homePath()), "/", "/tmp", "/var/tmp", fromQt(QDir::tempPath()), "/usr", "/opt", "/media", "/mnt"};
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::MoviesLocation, QStandardPaths::PicturesLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty()) shared.push_back(fromQt(path));
    }
    // Candidates are resolved before the search too, so a Downloads folder that is a link matches
    // by its real place.
    for (fs::path& location : shared) location = resolved(location);
    return shared;
}

// The shared folders resolved, worked out again only when what names them changed: the lookups and the
// resolving of links cost more than the rest of a cover's search.
std::shared_ptr<const std::vector<fs::path>> sharedUserFolders() {
    struct Computed {
        std::string sources;
        std::shared_ptr<const std::vector<fs::path>> folders;
    };
    static std::mutex lock;
    static Computed computed;
    // Taken before the folders are computed: if a source changes meanwhile, the older text is
    // stored, and the next call finds a mismatch and computes again.
    std::string sources = sharedFolderSources();
    {
        const std::lock_guard guard(lock);
        if (computed.folders && computed.sources == sources) return computed.folders;
    }
    // Computed without holding the lock, so other callers need not wait; two threads may both do
    // the work, and the later store wins. A list already handed out lives on through its shared
    // pointer.
    auto folders = std::make_shared<const std::vector<fs::path>>(computeSharedUserFolders());
    const std::lock_guard guard(lock);
    computed = Computed{std::move(sources), folders};
    return folders;
}

// Whether the folder is reached through a symbolic link that leads out of the home folder, to a place the user
// may never have meant us to write in (a mounted share, another user's folder); unknown counts as yes.
bool linksOutOfTheHome(const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error) return true;
    const fs::path given = fs::absolute(folder, error).lexically_normal();
    if (error) return true;
    // Normalizing keeps a trailing slash that the resolved path lacks; that difference alone is no
    // link.
    if (real == given || real.string() + "/" == given.string()) return false;
    const fs::path home = resolved(fromQt(QDir::homePath()));
    // With the home /home/a, /home/a/games gives "games" and is inside, while /mnt/b gives
    // "../../mnt/b" and is outside.
    const fs::path inside = real.lexically_relative(home);
    return inside.empty() || *inside.begin() == "..";
}

}  // namespace

bool isSharedUserFolder(const fs::path& folder) {
    const fs::path candidate = resolved(folder);
    const std::shared_ptr<const std::vector<fs::path>> shared = sharedUserFolders();
    return std::find(shared->begin(), shared->end(), candidate) != shared->end();
}

std::optional<fs::path> resolvedGameDirectory(const fs::path& target, const QString& workingDirectory) {
    if (!workingDirectory.isEmpty()) {
        const fs::path folder = fromQt(workingDirectory);
        if (isExistingFolder(folder) && !isSharedUserFolder(folder)) return folder;
    }
    // A bare file name has an empty parent and therefore no game folder.
    const fs::path parent = fromQt(QString::fromStdString(target.string())).parent_path();
    if (parent.empty() || !isExistingFolder(parent) || isSharedUserFolder(parent)) return std::nullopt;
    return parent;
}

fs::path coverCacheFile(const QString& targetPath) {
    return Paths::support() / "Covers" / coverCacheFileName(targetPath).toStdString();
}

void persistCover(const QImage& image, const std::optional<fs::path>& gameFolder, const fs::path& cacheFile) {
    std::vector<fs::path> files = {cacheFile};
    if (gameFolder && !linksOutOfTheHome(*gameFolder) && ::access(gameFolder->c_str(), W_OK) == 0) {
        files.push_back(*gameFolder / kGameFolderCoverName);
    }
    savePicture(image, files);
}

}  // namespace tolvane::app::artwork
