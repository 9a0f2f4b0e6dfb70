/*
 * Finds the user's home and the library's data folder from the environment, with the user database
 * as fallback for the home, and creates folders private to their owner. Nothing is cached, so a
 * changed environment shows at the next call.
 */
#include "emu/libretro/SupportFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace zentaris::libretro {
namespace {

// An absolute folder from the environment; relative or empty values are ignored, as the XDG rules say.
std::optional<std::filesystem::path> absolute_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> user_home_folder() {
    if (auto home = absolute_from_environment("HOME")) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account is reported as success with `found` null, so both are tested. The entry's
    // strings lie in `buffer`; the returned path copies the folder before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    if (found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> zentaris_data_folder() {
    if (auto data = absolute_from_environment("XDG_DATA_HOME")) return *data / "Zentaris";
    if (auto home = user_home_folder()) return *home / ".local" / "share" / "Zentaris";
    return std::nullopt;
}

bool create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& piece : folder) {
        partial /= piece;
        // mkdir makes one level at a time, so "/a/b" takes "/", "/a" and "/a/b" in turn. EEXIST
        // also covers a plain file of that name, which the final directory test turns into false.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

}  // namespace zentaris::libretro
