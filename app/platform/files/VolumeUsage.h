#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tolvane::app::platform {

// What the file system holding a path has left, as an unprivileged process may use it.
struct VolumeUsage {
    std::uint64_t availableBytes = 0;
    // Files, folders and links in use; absent on file systems that do not count them (btrfs, some FUSE).
    std::optional<std::uint64_t> usedEntries;
};

std::optional<VolumeUsage> volumeUsage(const std::filesystem::path& path);

}  // namespace tolvane::app::platform
