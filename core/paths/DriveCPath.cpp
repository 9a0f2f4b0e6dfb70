/*
 * Turns a Windows-style path into an entry on disk below a given folder. The text is first reduced
 * to plain components; each is then looked up in the folder found for the one before, and the
 * first without an entry ends the search.
 */
#include "core/paths/DriveCPath.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/steam/TextVdf.h"

namespace tolvane::paths {

std::vector<std::string> resolvedComponents(std::string_view path) {
    std::vector<std::string> kept;
    std::string current;
    // Handles one finished piece; empty pieces from doubled separators are dropped. "a\..\..\b"
    // gives only "b".
    const auto flush = [&] {
        if (current == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (!current.empty() && current != ".") {
            kept.push_back(current);
        }
        current.clear();
    };
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            flush();
        } else {
            current.push_back(c);
        }
    }
    flush();
    return kept;
}

namespace {

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    // symlink_status does not follow links, so a link with a missing target still counts as found.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
    std::optional<std::string> best;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // Directory order is unspecified; keeping the smallest name makes the choice stable, such
        // as "SAVES" over "Saves".
        if (text::equalsIgnoringAsciiCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

}  // namespace

std::optional<std::filesystem::path> resolveInDriveC(const std::filesystem::path& driveC,
                                                     std::string_view windowsRelativePath) {
    std::filesystem::path current = driveC;
    for (const std::string& component : resolvedComponents(windowsRelativePath)) {
        std::optional<std::filesystem::path> next = findEntry(current, component);
        if (!next) return std::nullopt;
        current = std::move(*next);
    }
    return current;
}

}  // namespace tolvane::paths
