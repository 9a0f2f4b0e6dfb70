#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace tolvane::files {

// The whole content of a file, or nothing when it cannot be opened or a read fails partway: a directory, a
// /proc file whose process has just ended, an I/O error. Never throws for a failed read, where reading
// through stream iterators would end the program.
// A file longer than `limit` bytes reads as its first `limit` bytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& file,
                                         std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace tolvane::files
