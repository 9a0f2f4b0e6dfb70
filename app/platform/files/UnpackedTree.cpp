/*
 * Walks an unpacked tree with a few threads, sorts the risky items into lists, and only then
 * changes anything, on the calling thread. Links are judged against the resolved root, hard links
 * by comparing the names found with the file's link count. The walk has to be complete before
 * either list is used. A separate routine deletes a whole tree, adding owner rights where a first
 * attempt fails.
 */
#include "app/platform/files/UnpackedTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tolvane::app::platform {

namespace fs = std::filesystem;

namespace {

// The separator is part of the prefix so that "/t/ab" does not pass as inside "/t/a"; a root of
// "/" already ends with one.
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

// The written destination is tested first: below root /t, a link /t/a/up to "../../etc" normalises
// to /etc and is outside. Resolving then catches a path that looks inside but passes through
// another link. A dangling link can still count as inside, while one that cannot be read or
// resolved, such as a loop, counts as outside.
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
    // Removing a name needs write access to the folder that holds it, not to the item, so the
    // parent's mode is changed.
    fs::permissions(item.parent_path(), fs::perms::owner_all, fs::perm_options::add, error);
    return fs::remove(item, error);
}

// A file with more than one name: when not all its names are in the tree, one of them lies outside, and
// writing to the file here would change that outside file.
struct HardLinked {
    fs::path path;
    dev_t device;
    ino_t inode;
    nlink_t links;
    std::uint64_t size;
};

// What a walk keeps of the tree: the counts, and the few items that need a second look.
struct WalkResult {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    std::vector<fs::path> links;
    std::vector<fs::path> nodes;  // device nodes, FIFOs, sockets
    std::vector<fs::path> setId;  // files and folders with a set-user-id or set-group-id bit
    std::vector<HardLinked> hardLinked;
};

// Every item below the folder, links not followed, one fstatat each. Several threads share a queue of
// folders: a big unpacked game (tens of thousands of files) is walked in a fraction of the time one thread
// takes, and the walk is what the user waits for after the extractor ends.
WalkResult walk(const fs::path& folder) {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<fs::path> folders{folder};
    // An empty queue alone does not mean the end, since a folder still being read may add
    // children; workers leave only when this count is 0 too.
    std::size_t pending = 1;  // folders queued or being read
    WalkResult total;

    const auto worker = [&] {
        // Each worker collects privately and merges once at the end, so the lock is held only for
        // the queue and that merge.
        WalkResult mine;
        for (;;) {
            fs::path current;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return !folders.empty() || pending == 0; });
                if (folders.empty()) break;
                current = std::move(folders.front());
                folders.pop_front();
            }
            std::vector<fs::path> children;
            if (DIR* listing = ::opendir(current.c_str())) {
                while (const dirent* entry = ::readdir(listing)) {
                    const std::string_view name = entry->d_name;
                    if (name == "." || name == "..") continue;
                    struct stat facts {};
                    if (::fstatat(::dirfd(listing), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
                    fs::path item = current / name;
                    const mode_t type = facts.st_mode & S_IFMT;
                    if (type == S_IFLNK) {
                        mine.links.push_back(item);
                        continue;
                    }
                    if (type == S_IFBLK || type == S_IFCHR || type == S_IFIFO || type == S_IFSOCK) {
                        mine.nodes.push_back(std::move(item));
                        continue;
                    }
                    // Links and special nodes have already gone to their own lists and are not
                    // counted here; neither is the top folder.
                    ++mine.entries;
                    if (type == S_IFREG) mine.bytes += static_cast<std::uint64_t>(facts.st_size);
                    // Limited to regular files, because a folder's link count can exceed 1 without
                    // any hard link to it.
                    if (type == S_IFREG && facts.st_nlink > 1) {
                        mine.hardLinked.push_back({item, facts.st_dev, facts.st_ino, facts.st_nlink,
                                                   static_cast<std::uint64_t>(facts.st_size)});
                    }
                    if ((facts.st_mode & (S_ISUID | S_ISGID)) != 0) mine.setId.push_back(item);
                    // Must stay the last use of the item, as it is moved from here.
                    if (type == S_IFDIR) children.push_back(std::move(item));
                }
                ::closedir(listing);
            }
            std::lock_guard guard(lock);
            // Children are counted and queued under the same lock that retires their parent, so no
            // worker sees 0 while work remains: a top folder with three subfolders takes the count
            // from 1 to 4 to 3.
            pending += children.size();
            pending -= 1;
            for (fs::path& child : children) folders.push_back(std::move(child));
            changed.notify_all();
        }
        std::lock_guard guard(lock);
        total.entries += mine.entries;
        total.bytes += mine.bytes;
        const auto append = [](std::vector<fs::path>& into, std::vector<fs::path>& from) {
            into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        };
        append(total.links, mine.links);
        append(total.nodes, mine.nodes);
        append(total.setId, mine.setId);
        total.hardLinked.insert(total.hardLinked.end(), mine.hardLinked.begin(), mine.hardLinked.end());
    };
    // hardware_concurrency may return 0, which the clamp lifts to 1. The calling thread is one of
    // the workers, so a count of 4 starts three more.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
    return total;
}

std::string resolvedRoot(const fs::path& folder) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    return standardized(error ? fs::absolute(folder) : root).string();
}

// Counts only the items that really went.
std::uint64_t removeAll(const std::vector<fs::path>& items) {
    std::uint64_t removed = 0;
    for (const fs::path& item : items) removed += removeItem(item) ? 1 : 0;
    return removed;
}

// Names are counted per device and inode, since inode numbers repeat between file systems. A file
// with 3 links and 2 names in the tree has 2 < 3, so both names are returned; with all 3 inside,
// none is.
std::vector<HardLinked> linkedOutside(const std::vector<HardLinked>& files) {
    std::map<std::pair<dev_t, ino_t>, nlink_t> namesInside;
    for (const HardLinked& file : files) ++namesInside[{file.device, file.inode}];
    std::vector<HardLinked> outside;
    for (const HardLinked& file : files) {
        if (namesInside[{file.device, file.inode}] < file.links) outside.push_back(file);
    }
    return outside;
}

std::vector<fs::path> outwardLinks(const std::vector<fs::path>& links, const std::string& root) {
    std::vector<fs::path> outward;
    for (const fs::path& link : links) {
        if (leadsOutside(link, root)) outward.push_back(link);
    }
    return outward;
}

}  // namespace

void sanitizeExtractedTree(const fs::path& folder) {
    // All links are judged before the first is removed, because one link may resolve through
    // another and would give a different answer once that is gone.
    removeAll(outwardLinks(walk(folder).links, resolvedRoot(folder)));
}

SafetyPassReport makeExtractedTreeSafe(const fs::path& folder) {
    WalkResult tree = walk(folder);
    const std::vector<fs::path> outward = outwardLinks(tree.links, resolvedRoot(folder));
    SafetyPassReport report;
    // The walk left links out of its entries, so the staying ones are added: 10 entries and 4
    // links, 1 of them outward, make 13.
    report.entries = tree.entries + tree.links.size() - outward.size();
    report.bytes = tree.bytes;
    report.removed = removeAll(outward) + removeAll(tree.nodes);
    for (const HardLinked& file : linkedOutside(tree.hardLinked)) {
        // The walk added the size once for each name, so it is taken off once for each name
        // removed; a name that could not be removed stays in the counts.
        if (!removeItem(file.path)) continue;
        ++report.removed;
        --report.entries;
        report.bytes -= file.size;
    }
    // Comes after the hard link removal because a mode belongs to the inode: clearing it earlier
    // would also change the file under its outside name. Items already removed give an error here
    // and are not counted.
    for (const fs::path& item : tree.setId) {
        std::error_code error;
        constexpr fs::perms setId = fs::perms::set_uid | fs::perms::set_gid;
        fs::permissions(item, setId, fs::perm_options::remove | fs::perm_options::nofollow, error);
        if (!error) ++report.setIdCleared;
    }
    return report;
}

void removeUnpackedTree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error) return;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        // Rights are added while the iterator stands on the folder, before the increment enters
        // it. Links to folders are left out, since changing permissions would follow them to their
        // target.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        // The loop condition tests this same code, so one folder that could not be changed must
        // not end the walk.
        error.clear();
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder, error);
}

}  // namespace tolvane::app::platform
