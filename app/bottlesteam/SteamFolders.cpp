/*
 * Wraps the file-system calls so that a failure becomes an absent, false or earliest value instead
 * of an exception: the standard calls take an error code, and the text read has its exceptions
 * caught. The two functions that only build a path, steamRootInBottle and localConfigOf, can
 * return one that does not exist, so callers must be ready for a failed read.
 */
#include "app/bottlesteam/SteamFolders.h"

#include <algorithm>
#include <system_error>

#include "core/patchers/FileSystem.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app::bottlesteam {

namespace fs = std::filesystem;

fs::path steamRootInBottle(const fs::path& bottle) {
    constexpr std::string_view kSteam = "Program Files (x86)/Steam";
    const fs::path driveC = bottle / "drive_c";
    if (auto found = paths::resolveInDriveC(driveC, kSteam)) return *found;
    return driveC / "Program Files (x86)" / "Steam";
}

// All or nothing: when listing breaks off midway, the entries gathered so far are dropped, so a
// caller does not take part of a folder for the whole.
std::optional<std::vector<fs::path>> listFolder(const fs::path& folder, HiddenEntries hidden) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return std::nullopt;
        const fs::path& entry = it->path();
        if (hidden == HiddenEntries::Skip && entry.filename().string().starts_with('.')) continue;
        entries.push_back(entry);
    }
    // A failed increment turns the iterator into the end iterator, which ends the loop as a
    // finished listing would; only this check tells the two apart.
    if (error) return std::nullopt;
    return entries;
}

fs::file_time_type modificationTime(const fs::path& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    return error ? fs::file_time_type::min() : time;
}

void sortNewestFirst(std::vector<fs::path>& files) {
    // Each time is read once, before the sort. Reading it inside the comparison could give
    // changing answers while Steam writes the files, and the sort needs a consistent order.
    std::vector<std::pair<fs::file_time_type, fs::path>> dated;
    dated.reserve(files.size());
    for (fs::path& file : files) dated.emplace_back(modificationTime(file), std::move(file));
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    files.clear();
    for (auto& [time, file] : dated) files.push_back(std::move(file));
}

// An error, such as a folder that may not be searched, counts as not existing.
bool existsAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::string> readUtf8(const fs::path& path) {
    try {
        return patchers::localFileSystem().readText(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

fs::path localConfigOf(const fs::path& accountFolder) { return accountFolder / "config" / "localconfig.vdf"; }

}  // namespace tolvane::app::bottlesteam
