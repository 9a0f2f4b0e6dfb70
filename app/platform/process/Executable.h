#pragma once

#include <filesystem>

namespace tolvane::app::platform {

// A regular file (links followed) that this user may execute.
bool isExecutableFile(const std::filesystem::path& path);

}  // namespace tolvane::app::platform
