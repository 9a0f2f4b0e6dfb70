/*
 * Looks up a file's birth and last-write times as system-clock points; a failed lookup becomes an
 * absent value.
 */
#include "core/files/FileTimes.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace tolvane::files {

std::optional<std::chrono::system_clock::time_point> creationTime(const std::filesystem::path& file) {
#if defined(__linux__) && defined(STATX_BTIME)
    struct statx facts {};
    // statx can succeed without a birth time, so the returned mask is checked before stx_btime is
    // used.
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &facts) != 0 || !(facts.stx_mask & STATX_BTIME)) {
        return std::nullopt;
    }
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(facts.stx_btime.tv_sec) + std::chrono::nanoseconds(facts.stx_btime.tv_nsec)));
#else
    (void)file;
    return std::nullopt;
#endif
}

std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    // last_write_time counts on the file clock, whose epoch may differ from the system clock's.
    return std::chrono::file_clock::to_sys(written);
}

}  // namespace tolvane::files
