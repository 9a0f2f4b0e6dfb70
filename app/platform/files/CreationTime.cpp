/*
 * Asks for birth and modification time in one statx call and converts the better one that came
 * back to a system clock time.
 */
#include "app/platform/files/CreationTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tolvane::app::platform {

namespace {

std::chrono::system_clock::time_point timeOf(const struct statx_timestamp& stamp) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> creationTime(const std::filesystem::path& path) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &status) != 0) {
        return std::nullopt;
    }
    // The call can succeed without supplying every field it was asked for, so the returned mask
    // decides, not the field's value.
    if ((status.stx_mask & STATX_BTIME) != 0) return timeOf(status.stx_btime);
    if ((status.stx_mask & STATX_MTIME) != 0) return timeOf(status.stx_mtime);
    return std::nullopt;
}

}  // namespace tolvane::app::platform
