#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::paths {

// The components of a path separated by "\" or "/", with "." dropped and ".." taking back the component before
// it; a ".." at the root is dropped, as Windows does at the root of a drive.
std::vector<std::string> resolvedComponents(std::string_view path);

// Finds a Windows-style path (relative to drive C:, "\" or "/" separated) inside a prefix's drive_c folder.
// Windows compares names without regard to case and the host file system may not, so each component takes the
// spelling found on disk: the exact name when it exists, else the first entry (in byte order) that matches it
// ignoring ASCII case. "." and ".." are resolved within drive_c and never climb above it. Absent when a
// component cannot be found. Every lookup of a Windows path inside a prefix goes through here.
std::optional<std::filesystem::path> resolveInDriveC(const std::filesystem::path& driveC,
                                                     std::string_view windowsRelativePath);

}  // namespace tolvane::paths
