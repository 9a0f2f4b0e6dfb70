/*
 * Asks Linux for facts about processors, memory, kernel, home folder and volumes, afresh on each
 * call. A query that fails is turned into the function's fallback value.
 */
#include "core/host/SystemFacts.h"

#include <pwd.h>
#include <sched.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace tolvane::host {
namespace {

std::string uname_field(char (utsname::*field)[65]) {
    utsname names{};
    if (uname(&names) != 0) return {};
    const char* text = names.*field;
    // The length is bounded by the field's size, so the read stays inside the array even without a
    // terminator.
    return std::string(text, strnlen(text, sizeof(names.*field)));
}

}  // namespace

int activeProcessorCount() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1 : static_cast<int>(online);
}

std::optional<int> availableParallelism() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
    const int count = CPU_COUNT(&set);
    if (count < 1) return std::nullopt;
    return count;
}

std::uint64_t physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which would become a huge number in the unsigned casts below.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string kernelMachine() { return uname_field(&utsname::machine); }

std::string kernelRelease() { return uname_field(&utsname::release); }

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        // pw_dir points into the local buffer; building the returned path copies the text before
        // the buffer goes away.
        return found->pw_dir;
    }
    return {};
}

std::optional<std::uint64_t> availableBytesOnVolume(const std::filesystem::path& path) {
    struct statvfs volume {};
    if (statvfs(path.c_str(), &volume) != 0) return std::nullopt;
    // f_bavail leaves out blocks reserved for privileged users and counts in units of f_frsize, so
    // 1000 blocks of 4096 bytes give 4,096,000.
    return static_cast<std::uint64_t>(volume.f_bavail) * static_cast<std::uint64_t>(volume.f_frsize);
}

}  // namespace tolvane::host
