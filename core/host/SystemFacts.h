#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the operating system tells about the machine and the process. The only place in the core library that
// calls the system for these facts.
namespace tolvane::host {

// Processors currently online; at least 1.
int activeProcessorCount();
// Threads this process can usefully run at once (its processor affinity); absent when it cannot be told.
std::optional<int> availableParallelism();
// Installed physical memory in bytes; 0 when it cannot be told.
std::uint64_t physicalMemoryBytes();
// The kernel identification's machine and release fields.
std::string kernelMachine();
std::string kernelRelease();
// The user's home folder: HOME, else the password database; empty when neither knows.
std::filesystem::path homeFolder();
// Bytes available to an unprivileged user on the volume holding `path`; absent when the query fails.
std::optional<std::uint64_t> availableBytesOnVolume(const std::filesystem::path& path);

}  // namespace tolvane::host
