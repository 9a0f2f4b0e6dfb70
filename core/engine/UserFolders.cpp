/*
 * Finds the home folder and converts paths between their full and "~" forms, working on the text
 * alone.
 */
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
    // Dropping just the "~" keeps the slash: with home /home/al, "~/x" becomes "/home/al/x", while
    // "~bob/x" stays unchanged.
    if (path == "~" || path.starts_with("~/")) return homeFolder() + std::string(path.substr(1));
    return std::string(path);
}

std::string homeShortened(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    if (home.empty() || home == "/" || !path.starts_with(home)) return std::string(path);
    const std::string_view rest = path.substr(home.size());
    if (rest.empty() || rest == "/") return "~";
    // With home /home/al, the path /home/alice leaves "ice", which marks a sibling folder.
    if (!rest.starts_with('/')) return std::string(path);
    return "~" + std::string(rest);
}

std::string homeShortened(std::string_view path) { return homeShortened(path, homeFolder()); }

}  // namespace tolvane::engine
