#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace tolvane::files {

// When the file was made, where the file system records it (its birth time); absent where it does not, or when
// the file cannot be looked at.
std::optional<std::chrono::system_clock::time_point> creationTime(const std::filesystem::path& file);

// When the file was last written; absent when it cannot be looked at.
std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& file);

}  // namespace tolvane::files
