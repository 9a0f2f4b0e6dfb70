/*
 * Looks at other processes through their folders in /proc and sends them termination signals. Both
 * searches share one walk over the numeric folders, and their visitor decides when it stops.
 * Processes may end at any moment during a walk, so a file that cannot be read counts as empty and
 * the entry is passed over.
 */
#include "app/platform/process/ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <functional>

#include "core/files/WholeFile.h"
#include "core/text/AsciiCase.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::platform {

namespace {

std::string readWhole(const std::filesystem::path& file) { return files::readWholeFile(file).value_or(std::string()); }

// /proc/<pid>/cmdline holds the arguments separated by NULs; Wine pads its rewritten arguments with more NULs.
std::string commandLineFromArgumentBlock(std::string block) {
    while (!block.empty() && block.back() == '\0') block.pop_back();
    for (char& c : block) {
        if (c == '\0') c = ' ';
    }
    return block;
}

// Calls `visit` with the id and /proc folder of each process until it answers true; false when /proc cannot be read.
bool visitProcesses(const std::function<bool(std::int32_t, const std::filesystem::path&)>& visit) {
    std::error_code error;
    std::filesystem::directory_iterator folder("/proc", error);
    if (error) return false;
    for (const auto& entry : folder) {
        // /proc also holds entries that are not processes, such as "self" and "meminfo"; only
        // positive numeric names are visited.
        const auto pid = text::parseDecimal<std::int32_t>(entry.path().filename().native());
        if (!pid || *pid <= 0) continue;
        if (visit(*pid, entry.path())) break;
    }
    // True means that /proc could be opened, whether or not a visitor stopped the walk early.
    return true;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> scanProcesses() {
    std::vector<ProcessEntry> processes;
    const bool read = visitProcesses([&processes](std::int32_t pid, const std::filesystem::path& folder) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0) return false;  // ended meanwhile
        std::string commandLine = commandLineFromArgumentBlock(readWhole(folder / "cmdline"));
        if (!commandLine.empty()) processes.push_back({pid, status.st_uid, std::move(commandLine)});
        // False asks for the next process, so the scan covers the whole table.
        return false;
    });
    if (!read) return std::nullopt;
    return processes;
}

bool processNamedRunning(std::string_view name) {
    bool found = false;
    visitProcesses([name, &found](std::int32_t, const std::filesystem::path& folder) {
        // "comm" holds the name and a line break; a process that ended meanwhile reads as empty.
        std::string shown = readWhole(folder / "comm");
        if (!shown.empty() && shown.back() == '\n') shown.pop_back();
        // Each visit overwrites the result, but a match ends the walk at once, so a later process
        // cannot reset it.
        found = !shown.empty() && text::equalsIgnoringAsciiCase(shown, name);
        return found;
    });
    return found;
}

std::map<std::string, std::string> processEnvironment(std::int32_t pid, const std::vector<std::string>& names) {
    const std::string block = readWhole(std::filesystem::path("/proc") / text::formatInteger(pid) / "environ");
    std::map<std::string, std::string> values;
    std::string_view rest(block);
    while (!rest.empty()) {
        // Entries end with a NUL. For a last one without it, find gives npos: the variable takes
        // all that remains and the rest becomes empty, which ends the loop.
        const std::size_t end = rest.find('\0');
        const std::string_view variable = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only the first equals sign separates, so "OPTS=a=b" gives the name OPTS and the value
        // "a=b".
        const std::size_t equals = variable.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string name(variable.substr(0, equals));
        for (const std::string& wanted : names) {
            // emplace keeps the value already stored, so the first of duplicate variables wins.
            if (wanted == name) values.emplace(name, variable.substr(equals + 1));
        }
    }
    return values;
}

std::int32_t currentProcessID() { return static_cast<std::int32_t>(::getpid()); }

std::uint32_t currentUserID() { return static_cast<std::uint32_t>(::getuid()); }

// kill() reads zero and negative ids as process groups, so only positive ones are passed on.
bool sendTermination(std::int32_t pid) { return pid > 0 && ::kill(pid, SIGTERM) == 0; }

// A negative id addresses a group. Leader 1 is refused because kill(-1) would signal every process
// we may signal, and 0 would mean our own group.
bool sendGroupTermination(std::int32_t leader) { return leader > 1 && ::kill(-leader, SIGTERM) == 0; }

}  // namespace tolvane::app::platform
