#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A depth-first walk over a folder that reads each folder's listing once and asks the file system about an
// item only when the caller wants to know more than its name and whether it is a folder.
namespace tolvane::files {

// One item met by the walk. Valid only during the call that receives it.
class FolderWalkItem {
public:
    // `name` is the listing's own NUL-terminated name.
    FolderWalkItem(int parentFd, const char* name, const std::string& path, int depth, unsigned char type)
        : parentFd_(parentFd), name_(name), path_(path), depth_(depth), type_(type) {}

    std::string_view name() const { return name_; }
    // The walked folder's path joined with the item's path inside it.
    const std::string& path() const { return path_; }
    // 1 for the items directly in the walked folder.
    int depth() const { return depth_; }
    // A folder, or a link to one. Links are never entered.
    bool isFolder() const;
    // What the item (followed through links) is, read on the first asking; nullptr when it cannot be read.
    const struct stat* status() const;

private:
    friend class FolderWalker;
    // A real folder (not a link), which the walk may enter.
    bool isEnterableFolder() const;

    int parentFd_;
    const char* name_;
    const std::string& path_;
    int depth_;
    unsigned char type_;
    mutable std::optional<std::optional<struct stat>> status_;
};

enum class FolderWalkStep { next, skipInside, stop };

// Calls `visit` for every item under `folder` down to `deepest` levels, in the order the file system lists
// each folder, an item's contents right after the item. Unreadable folders inside are passed over. False when
// `folder` itself cannot be read.
bool walkFolder(const std::filesystem::path& folder, int deepest,
                const std::function<FolderWalkStep(const FolderWalkItem&)>& visit);

}  // namespace tolvane::files
