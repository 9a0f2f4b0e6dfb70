/*
 * Finds a process's name and whether it exists, using /proc and kill(). Unreadable files become
 * empty strings, so a process that has gone yields an empty name.
 */
#include "app/platform/windows/ProcessOwner.h"

#include <signal.h>
#include <cerrno>

#include "core/files/WholeFile.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::platform {
namespace {

std::string readWholeFile(const std::string& path) { return files::readWholeFile(path).value_or(std::string()); }

std::string_view trimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

}  // namespace

// "C:\Games\game.exe" followed by NUL and arguments gives "game.exe". A first argument ending in a
// separator leaves no name, so `comm` is used, without its trailing newline.
std::string executableNameFromCommandLine(std::string_view commandLine, std::string_view comm) {
    const std::string_view first = commandLine.substr(0, commandLine.find('\0'));
    if (first.empty()) return std::string(trimLineEnd(comm));
    const std::size_t cut = first.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? first : first.substr(cut + 1);
    return std::string(name.empty() ? trimLineEnd(comm) : name);
}

std::string processExecutableName(std::int32_t pid) {
    if (pid <= 0) return {};
    const std::string folder = "/proc/" + text::formatInteger(pid);
    return executableNameFromCommandLine(readWholeFile(folder + "/cmdline"), readWholeFile(folder + "/comm"));
}

bool processIsRunning(std::int32_t pid) {
    if (pid <= 0) return false;
    // Signal 0 checks without delivering anything; EPERM proves the process exists. The guard
    // above matters because kill() treats 0 and negative ids as groups.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace tolvane::app::platform
