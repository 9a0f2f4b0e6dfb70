#include "app/platform/files/StagedReplace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace tolvane::app::platform {

namespace fs = std::filesystem;

std::error_code replaceWithStaged(const fs::path& staged, const fs::path& destination) {
    std::error_code error;
    const fs::file_status old = fs::symlink_status(destination, error);
    const bool folders = fs::is_directory(old) || fs::is_directory(fs::symlink_status(staged, error));
    if (!fs::exists(old) || !folders) {
        // rename() replaces a file (or a link) in one step.
        fs::rename(staged, destination, error);
        return error;
    }
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) != 0) {
        return {errno, std::generic_category()};
    }
    // The new item is in place; what is left at `staged` is the old tree.
    std::error_code ignored;
    fs::remove_all(staged, ignored);
    return {};
}

}  // namespace tolvane::app::platform
