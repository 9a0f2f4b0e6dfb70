#include "core/engine/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvane::engine {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return {};
}

std::string expandTilde(std::string_view path) {
    if (path == "~" || path.starts_with("~/")) return homeFolder() + std::string(path.substr(1));
    return std::string(path);
}

}  // namespace tolvane::engine
