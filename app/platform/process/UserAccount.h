#pragma once

#include <optional>
#include <string>

namespace tolvane::app::platform {

// The home folder of the process's real user in the password database, absent when there is no entry.
std::optional<std::string> passwordDatabaseHome();

// The name the user logged in with, absent when the system cannot tell.
std::optional<std::string> loginName();

// The user's full name: the first field of the password database's comment (GECOS) entry, absent when empty.
std::optional<std::string> fullUserName();

// The folder that holds the users' home folders ("/home" here, "/Users" on macOS).
std::string homesFolder();

}  // namespace tolvane::app::platform
