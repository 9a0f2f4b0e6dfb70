/*
 * Answers what the streaming host is doing by looking for executables, reading the process table,
 * opening TCP connections and running one command-line tool. The functions keep no state and work
 * on the caller's thread; snapshot() calls the others one after another, so their waits add up.
 */
#include "app/streaming/StreamingProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/platform/network/LocalAddress.h"
#include "app/platform/process/BoundedProcess.h"
#include "app/platform/process/Executable.h"
#include "app/platform/process/ProcessTable.h"
#include "core/bridge/PrivateNetwork.h"

namespace tolvane::app::StreamingProbe {
namespace {

namespace fs = std::filesystem;

// The first executable of the name in the PATH's folders, in order.
std::optional<std::string> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry conventionally means the current directory; it is skipped, so
        // nothing is picked up from there.
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / name;
        if (platform::isExecutableFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text has no first character to keep, and substr() would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> hostProgram() {
    if (auto found = onPath("sunshine")) return found;
    const char* home = std::getenv("HOME");
    if (home == nullptr) return std::nullopt;
    const fs::path local = fs::path(home) / ".local/bin/sunshine";
    if (platform::isExecutableFile(local)) return local.string();
    return std::nullopt;
}

bool processRunning(const std::string& name) { return platform::processNamedRunning(name); }

bool portOpen(std::uint16_t port, const std::string& host, int timeoutMs) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Fails for anything but a dotted IPv4 address, before a socket exists that would need
    // closing.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
    // Non-blocking, so that connect() returns at once and poll() can enforce the time limit;
    // close-on-exec keeps the descriptor out of programs started meanwhile.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return false;
    bool open = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // The handshake is still under way; any other error, such as a refused connection, leaves the
    // answer false.
    if (!open && errno == EINPROGRESS) {
        pollfd watched{socket, POLLOUT, 0};
        if (::poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLOUT) != 0) {
            int pending = 0;
            socklen_t length = sizeof pending;
            // A socket turns writable when the connection fails as well as when it succeeds, so
            // only a pending error of 0 means it was accepted.
            open = ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length) == 0 && pending == 0;
        }
    }
    ::close(socket);
    return open;
}

std::optional<std::string> tailscaleIPv4() {
    const std::optional<std::string> program = onPath("tailscale");
    if (!program) return std::nullopt;
    platform::BoundedRun run;
    run.executable = *program;
    run.arguments = {"ip", "-4"};
    run.timeoutSeconds = 2.0;
    run.captureStdout = true;
    const platform::BoundedProcessResult result = platform::runBoundedProcess(run);
    if (result.exitCode != 0) return std::nullopt;
    std::istringstream lines(result.stdoutBytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const std::string address = trimmed(line);
        // The first non-empty line decides: when it is not a private address, later lines are not
        // tried.
        if (bridge::isPrivateIpv4Host(address)) return address;
        return std::nullopt;
    }
    return std::nullopt;
}

bridge::StreamingStatus snapshot(std::uint16_t streamPort, std::uint16_t controlPagePort) {
    bridge::StreamingStatus status;
    status.hostInstalled = hostProgram().has_value();
    status.hostRunning = processRunning("sunshine");
    // True only when both ports accept; a control page that listens while the stream port is
    // closed counts as false.
    status.controlPageListening =
        portOpen(streamPort, "127.0.0.1", 1000) && portOpen(controlPagePort, "127.0.0.1", 1000);
    status.localAddress = platform::localLanIPv4();
    status.tailscaleAddress = tailscaleIPv4();
    return status;
}

}  // namespace tolvane::app::StreamingProbe
