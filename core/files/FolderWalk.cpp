/*
 * Walks a folder tree depth first, opening each subfolder relative to its parent's descriptor and
 * handing the entries to a callback whose answer steers the walk. One path string serves all
 * levels: an entry's name is appended before the callback and cut off after its contents are done,
 * so an item's path is right only during its own call.
 */
#include "core/files/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tolvane::files {

bool FolderWalkItem::isFolder() const {
    if (type_ == DT_DIR) return true;
    // Links and entries of unknown type fall through to status(), which follows links.
    if (type_ == DT_REG) return false;
    const struct stat* found = status();
    return found && S_ISDIR(found->st_mode);
}

const struct stat* FolderWalkItem::status() const {
    if (!status_) {
        struct stat found {};
        // The outer optional records that the question was asked, the inner one whether it
        // succeeded, so a failed lookup is not repeated.
        status_.emplace(::fstatat(parentFd_, name_, &found, 0) == 0 ? std::optional(found) : std::nullopt);
    }
    return *status_ ? &**status_ : nullptr;
}

bool FolderWalkItem::isEnterableFolder() const {
    if (type_ == DT_DIR) return true;
    // DT_UNKNOWN means the file system gave no type; only then is the entry itself examined,
    // without following a link.
    if (type_ != DT_UNKNOWN) return false;
    struct stat own {};
    return ::fstatat(parentFd_, name_, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode);
}

class FolderWalker {
public:
    FolderWalker(std::string root, int deepest, const std::function<FolderWalkStep(const FolderWalkItem&)>& visit)
        : path_(std::move(root)), deepest_(deepest), visit_(visit) {
        while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    }

    // Walks the folder open at `fd` (taken over and closed) whose items lie at `depth`.
    void walk(int fd, int depth) {
        DIR* listing = ::fdopendir(fd);
        if (!listing) {
            ::close(fd);
            return;
        }
        const int listingFd = ::dirfd(listing);
        while (!stopped_) {
            const dirent* entry = ::readdir(listing);
            if (!entry) break;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            const std::size_t parentLength = path_.size();
            // Only the root "/" already ends in a slash, since the constructor strips trailing
            // ones from longer paths.
            if (path_.back() != '/') path_ += '/';
            path_ += name;
            const FolderWalkItem item(listingFd, entry->d_name, path_, depth, entry->d_type);
            const FolderWalkStep step = visit_(item);
            if (step == FolderWalkStep::stop) {
                stopped_ = true;
            } else if (step == FolderWalkStep::next && depth < deepest_ && item.isEnterableFolder()) {
                // O_NOFOLLOW makes the open fail if the folder was replaced by a link after it was
                // listed.
                const int child = ::openat(listingFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0) walk(child, depth + 1);
            }
            path_.resize(parentLength);
        }
        ::closedir(listing);
    }

private:
    std::string path_;
    int deepest_;
    const std::function<FolderWalkStep(const FolderWalkItem&)>& visit_;
    // Shared by all recursion levels, so one stop ends every enclosing loop as the calls return.
    bool stopped_ = false;
};

bool walkFolder(const std::filesystem::path& folder, int deepest,
                const std::function<FolderWalkStep(const FolderWalkItem&)>& visit) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    FolderWalker walker(folder.string(), deepest, visit);
    walker.walk(fd, 1);
    return true;
}

}  // namespace tolvane::files
