#include "app/platform/files/UnpackedTree.h"

#include <sys/stat.h>

#include <string>
#include <system_error>
#include <vector>

namespace tolvane::app::platform {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& candidate, const std::string& root) {
    const std::string text = candidate.string();
    const std::string prefix = root.ends_with('/') ? root : root + "/";
    return text == root || text.starts_with(prefix);
}

// Standardised without a trailing separator, so "/a/b/" and "/a/b" compare alike.
fs::path standardized(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    std::string text = normal.string();
    while (text.size() > 1 && text.ends_with('/')) text.pop_back();
    return text;
}

bool leadsOutside(const fs::path& link, const std::string& root) {
    std::error_code error;
    const fs::path destination = fs::read_symlink(link, error);
    if (error) return true;
    const fs::path lexical = destination.is_absolute() ? destination : link.parent_path() / destination;
    if (!isInside(standardized(lexical), root)) return true;
    const fs::path resolved = fs::weakly_canonical(link, error);
    return error || !isInside(standardized(resolved), root);
}

// Removes one item; a folder the archive made read-only is opened for its owner first.
bool removeItem(const fs::path& item) {
    std::error_code error;
    if (fs::remove(item, error)) return true;
    fs::permissions(item.parent_path(), fs::perms::owner_all, fs::perm_options::add, error);
    return fs::remove(item, error);
}

// Every item below the folder, links not followed, with one lstat each (its type, mode bits and size).
template <typename Visit>
void walk(const fs::path& folder, Visit&& visit) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        struct stat facts {};
        if (::lstat(it->path().c_str(), &facts) == 0) visit(it->path(), facts);
    }
}

std::string resolvedRoot(const fs::path& folder) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    return standardized(error ? fs::absolute(folder) : root).string();
}

std::uint64_t removeAll(const std::vector<fs::path>& items) {
    std::uint64_t removed = 0;
    for (const fs::path& item : items) removed += removeItem(item) ? 1 : 0;
    return removed;
}

}  // namespace

void sanitizeExtractedTree(const fs::path& folder) {
    const std::string root = resolvedRoot(folder);
    std::vector<fs::path> marked;
    walk(folder, [&](const fs::path& item, const struct stat& facts) {
        if (S_ISLNK(facts.st_mode) && leadsOutside(item, root)) marked.push_back(item);
    });
    removeAll(marked);
}

SafetyPassReport makeExtractedTreeSafe(const fs::path& folder) {
    const std::string root = resolvedRoot(folder);
    SafetyPassReport report;
    std::vector<fs::path> unsafe;
    walk(folder, [&](const fs::path& item, const struct stat& facts) {
        const mode_t type = facts.st_mode & S_IFMT;
        const bool node = type == S_IFBLK || type == S_IFCHR || type == S_IFIFO || type == S_IFSOCK;
        if (node || (type == S_IFLNK && leadsOutside(item, root))) {
            unsafe.push_back(item);
            return;
        }
        ++report.entries;
        if (type == S_IFREG) report.bytes += static_cast<std::uint64_t>(facts.st_size);
        if (type != S_IFLNK && (facts.st_mode & (S_ISUID | S_ISGID)) != 0) {
            std::error_code error;
            constexpr fs::perms setId = fs::perms::set_uid | fs::perms::set_gid;
            fs::permissions(item, setId, fs::perm_options::remove | fs::perm_options::nofollow, error);
            if (!error) ++report.setIdCleared;
        }
    });
    report.removed = removeAll(unsafe);
    return report;
}

}  // namespace tolvane::app::platform
