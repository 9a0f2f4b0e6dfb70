#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::app::platform {

// The desktop's own MIME type for files ending in "." + extension (lower case, without the dot), from the
// shared MIME database's globs2 files in $XDG_DATA_HOME and $XDG_DATA_DIRS, read at call time: the pattern
// "*.extension" of the highest weight, the first folder's winning a tie. Absent when no pattern names it.
std::optional<std::string> mimeTypeForExtension(std::string_view lowerExtension);

}  // namespace tolvane::app::platform
