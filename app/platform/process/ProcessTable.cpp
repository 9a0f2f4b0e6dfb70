#include "app/platform/process/ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>

#include "core/files/WholeFile.h"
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

}  // namespace

std::optional<std::vector<ProcessEntry>> scanProcesses() {
    std::error_code error;
    std::filesystem::directory_iterator folder("/proc", error);
    if (error) return std::nullopt;
    std::vector<ProcessEntry> processes;
    for (const auto& entry : folder) {
        const auto pid = text::parseDecimal<std::int32_t>(entry.path().filename().native());
        if (!pid || *pid <= 0) continue;
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) != 0) continue;  // ended meanwhile
        std::string commandLine = commandLineFromArgumentBlock(readWhole(entry.path() / "cmdline"));
        if (commandLine.empty()) continue;
        processes.push_back({*pid, status.st_uid, std::move(commandLine)});
    }
    return processes;
}

std::map<std::string, std::string> processEnvironment(std::int32_t pid, const std::vector<std::string>& names) {
    const std::string block = readWhole(std::filesystem::path("/proc") / text::formatInteger(pid) / "environ");
    std::map<std::string, std::string> values;
    std::string_view rest(block);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view variable = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = variable.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string name(variable.substr(0, equals));
        for (const std::string& wanted : names) {
            if (wanted == name) values.emplace(name, variable.substr(equals + 1));
        }
    }
    return values;
}

std::int32_t currentProcessID() { return static_cast<std::int32_t>(::getpid()); }

std::uint32_t currentUserID() { return static_cast<std::uint32_t>(::getuid()); }

bool sendTermination(std::int32_t pid) { return pid > 0 && ::kill(pid, SIGTERM) == 0; }

}  // namespace tolvane::app::platform
