/*
 * Reads details of the process's real user from the password database, treating missing or empty
 * fields as absent.
 */
#include "app/platform/process/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tolvane::app::platform {

namespace {

// The entry's strings point into `buffer`, so the caller must keep the buffer alive and unchanged
// while using them. An entry that does not fit makes the lookup fail and gives an absent result.
std::optional<passwd> entryOf(uid_t uid, std::vector<char>& buffer) {
    passwd entry{};
    passwd* found = nullptr;
    buffer.resize(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
    return entry;
}

}  // namespace

std::optional<std::string> passwordDatabaseHome() {
    std::vector<char> buffer;
    const auto entry = entryOf(::getuid(), buffer);
    if (!entry || entry->pw_dir == nullptr || *entry->pw_dir == '\0') return std::nullopt;
    return std::string(entry->pw_dir);
}

std::optional<std::string> loginName() {
    // The login session's name comes first; without one, as in a process with no terminal, the
    // database entry of the real user decides.
    if (const char* name = ::getlogin(); name != nullptr && *name != '\0') return std::string(name);
    std::vector<char> buffer;
    const auto entry = entryOf(::getuid(), buffer);
    if (!entry || entry->pw_name == nullptr || *entry->pw_name == '\0') return std::nullopt;
    return std::string(entry->pw_name);
}

std::optional<std::string> fullUserName() {
    std::vector<char> buffer;
    const auto entry = entryOf(::getuid(), buffer);
    if (!entry || entry->pw_gecos == nullptr) return std::nullopt;
    std::string name(entry->pw_gecos);
    // Cuts at the first comma: "Full Name,Room 4" gives "Full Name". Without a comma, find gives
    // npos and the whole text stays.
    name = name.substr(0, name.find(','));
    if (name.empty()) return std::nullopt;
    return name;
}

std::string homesFolder() {
#ifdef __APPLE__
    return "/Users";
#else
    return "/home";
#endif
}

}  // namespace tolvane::app::platform
