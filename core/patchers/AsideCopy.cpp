/*
 * Keeps a copy of a file's bytes beside it before anything else happens to them. copyAsideOnce
 * first compares the file with the earlier copies in its folder and returns a match. Otherwise it
 * takes a name from freeAsideName, which builds on the UTC stamp of asideName, and copies.
 */
#include "core/patchers/AsideCopy.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>

#include "core/files/WholeFile.h"

namespace tolvane::patchers {

Path asideName(const Path& file, std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);
    Path aside = file;
    aside += std::string(".unreadable-") + stamp.data();
    return aside;
}

Path freeAsideName(const Path& file, FileSystem& files) {
    const Path base = asideName(file, std::chrono::system_clock::now());
    Path candidate = base;
    // The bare stamped name counts as the first, so suffixes start at 2.
    for (int attempt = 2; files.exists(candidate); ++attempt) {
        candidate = base;
        candidate += "-" + std::to_string(attempt);
    }
    return candidate;
}

AsideCopy copyAsideOnce(const Path& file, FileSystem& files) {
    const std::optional<std::string> bytes = tolvane::files::readWholeFile(file);
    // Without bytes there is nothing to compare, so a failed read goes straight to the copy.
    if (bytes) {
        const std::string prefix = file.filename().string() + ".unreadable-";
        for (const std::string& name : files.list(file.parent_path())) {
            const Path aside = file.parent_path() / name;
            if (name.starts_with(prefix) && tolvane::files::readWholeFile(aside) == bytes) return {aside, false};
        }
    }
    const Path aside = freeAsideName(file, files);
    // The name was free only when checked; if it has been taken since, this throws instead of
    // overwriting.
    if (!files.copyExclusively(file, aside)) {
        throw std::filesystem::filesystem_error("cannot copy aside", file, aside,
                                                std::make_error_code(std::errc::file_exists));
    }
    return {aside, true};
}

}  // namespace tolvane::patchers
