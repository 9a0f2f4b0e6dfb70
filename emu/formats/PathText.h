#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zentaris::formats {

// A path as text for documents and records, invalid UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The last component of a path when it is valid UTF-8.
std::optional<std::string> utf8_file_name(const std::filesystem::path& path);

// `relative` (a name read from a sheet or a boot file entry) inside `folder`: leading separators are
// dropped and a ".." component is refused, so the name cannot climb out. A name that still resolves
// outside the folder (through a symbolic link) is refused as well.
std::optional<std::filesystem::path> contained_path(const std::filesystem::path& folder, std::string_view relative);

}  // namespace zentaris::formats
