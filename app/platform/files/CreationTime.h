#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace tolvane::app::platform {

// When the item at `path` (not followed if a link) was made: its birth time where the file system records one
// (statx), else its last modification; absent when neither can be read.
std::optional<std::chrono::system_clock::time_point> creationTime(const std::filesystem::path& path);

}  // namespace tolvane::app::platform
