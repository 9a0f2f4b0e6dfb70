/*
 * One statvfs call supplies both figures, and a failed call gives no value rather than zeros.
 */
#include "app/platform/files/VolumeUsage.h"

#include <sys/statvfs.h>

namespace tolvane::app::platform {

std::optional<VolumeUsage> volumeUsage(const std::filesystem::path& path) {
    struct statvfs facts {};
    if (::statvfs(path.c_str(), &facts) != 0) return std::nullopt;
    VolumeUsage usage;
    usage.availableBytes = static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize;
    // The second test keeps the unsigned subtraction from wrapping when more entries are reported
    // free than exist.
    if (facts.f_files > 0 && facts.f_files >= facts.f_ffree) usage.usedEntries = facts.f_files - facts.f_ffree;
    return usage;
}

}  // namespace tolvane::app::platform
