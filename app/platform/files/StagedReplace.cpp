#include "app/platform/files/StagedReplace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <string>

namespace tolvane::app::platform {

namespace fs = std::filesystem;

namespace {

// Whether renameat2 said that this kernel or this file system has no exchange (FAT, some network and FUSE file
// systems), rather than that the exchange itself failed.
bool exchangeRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

std::error_code replaceByMovingAside(const fs::path& staged, const fs::path& destination) {
    std::error_code error;
    fs::path aside;
    for (int counter = 0;; ++counter) {
        aside = destination;
        aside += ".replaced-" + std::to_string(counter);
        if (!fs::exists(fs::symlink_status(aside, error))) break;
    }
    fs::rename(destination, aside, error);
    if (error) return error;
    fs::rename(staged, destination, error);
    if (error) {
        std::error_code ignored;
        fs::rename(aside, destination, ignored);
        return error;
    }
    std::error_code ignored;
    fs::remove_all(aside, ignored);
    return {};
}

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
        const int failure = errno;
        if (exchangeRefused(failure) && fs::exists(fs::symlink_status(staged, error))) {
            return replaceByMovingAside(staged, destination);
        }
        return {failure, std::generic_category()};
    }
    // The new item is in place; what is left at `staged` is the old tree.
    std::error_code ignored;
    fs::remove_all(staged, ignored);
    return {};
}

}  // namespace tolvane::app::platform
