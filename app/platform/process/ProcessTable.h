#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::app::platform {

// One process of the system's process table.
struct ProcessEntry {
    std::int32_t pid = 0;
    std::uint32_t uid = 0;    // the real owner
    std::string commandLine;  // the arguments joined by single spaces, as a process listing prints them

    bool operator==(const ProcessEntry&) const = default;
};

// One pass over the process table. Processes without a command line (kernel threads, zombies) are left out,
// since nothing that runs a program can match them. Absent when the table cannot be read at all.
std::optional<std::vector<ProcessEntry>> scanProcesses();

// Whether a process of this name runs: the kernel's name of its program (the file name it was started from, cut to
// 15 characters, whatever it says its arguments are) equals `name` ignoring the letter case of A-Z. The name is
// matched literally, so "sunshine" finds Sunshine but neither sunshine-tray nor a process whose name merely looks
// like a pattern; a name longer than the kernel keeps finds nothing. False when the table cannot be read.
bool processNamedRunning(std::string_view name);

// The values of the named variables in the environment a process was started with. Only what the system
// lets us read: the environment of another user's process is not readable, which gives an empty map.
std::map<std::string, std::string> processEnvironment(std::int32_t pid, const std::vector<std::string>& names);

std::int32_t currentProcessID();
std::uint32_t currentUserID();

// Sends the termination request (SIGTERM); true when the system accepted it.
bool sendTermination(std::int32_t pid);
// The same to every process of the group that `leader` leads.
bool sendGroupTermination(std::int32_t leader);

}  // namespace tolvane::app::platform
