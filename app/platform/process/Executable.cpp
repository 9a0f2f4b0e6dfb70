/*
 * Tells whether a path can be run as a program; the file type is checked too, since a searchable
 * folder also passes X_OK.
 */
#include "app/platform/process/Executable.h"

#include <unistd.h>

namespace tolvane::app::platform {

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace tolvane::app::platform
