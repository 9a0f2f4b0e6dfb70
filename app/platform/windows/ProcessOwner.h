#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::app::platform {

// The name a process goes by: the last component of its first argument, cut at "/" or "\" (Wine gives its
// processes the Windows path of their executable there), or, when the command line is empty (kernel threads,
// zombies), the kernel's short name `comm`. `commandLine` is the raw NUL-separated argument block.
std::string executableNameFromCommandLine(std::string_view commandLine, std::string_view comm);

// The name of a running process by id; empty when it is gone or unreadable.
std::string processExecutableName(std::int32_t pid);

// Whether a process with this id exists (also when it belongs to another user).
bool processIsRunning(std::int32_t pid);

}  // namespace tolvane::app::platform
