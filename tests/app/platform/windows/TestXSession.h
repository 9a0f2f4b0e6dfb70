#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/windows/WindowService.h"
#include "core/text/DecimalNumber.h"

extern char** environ;

namespace tolvane::testing {

// A private X server (Xvfb on a display it picks itself) with the openbox window manager, and the client
// programs a test starts on it. Everything it starts it stops again by process id, nothing else.
class TestXSession {
public:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;

    TestXSession() = default;
    TestXSession(const TestXSession&) = delete;
    TestXSession& operator=(const TestXSession&) = delete;
    ~TestXSession() {
        for (auto it = clients_.rbegin(); it != clients_.rend(); ++it) stop(*it);
        stop(windowManager_);
        stop(server_);
    }

    // Starts the server and, when asked, the window manager; false when they do not come up. Servers started
    // at the same moment by parallel tests can trip over each other, so a failed start is tried afresh, each time
    // after a longer pause: five attempts in a row within a second and a half once all failed on a busy machine,
    // the window manager unable to open the display the server had just taken.
    bool start(bool withWindowManager) {
        std::chrono::milliseconds pause(100);
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (startOnce(withWindowManager)) return true;
            stop(windowManager_);
            stop(server_);
            std::this_thread::sleep_for(pause);
            pause *= 2;
        }
        return false;
    }

    const std::string& display() const { return display_; }

    // Uses a server that runs already (the one the GUI tests' application draws on) and starts the window
    // manager on it; false when the manager does not come up. The server itself is left running.
    bool attach(const std::string& display) {
        display_ = display;
        if (!acceptsConnections()) return false;
        windowManager_ = spawnWith({"openbox", "--sm-disable"}, {{"DISPLAY", display_}}, nullptr);
        return waitWhileAlive(
            windowManager_, [&] { return managerRuns(); }, 30);
    }

private:
    bool startOnce(bool withWindowManager) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        server_ = spawnWith(
            {"Xvfb", "-displayfd", text::formatInteger(fds[1]), "-screen", "0", "1366x768x24", "-nolisten", "tcp"}, {},
            &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (server_ > 0 && std::chrono::steady_clock::now() < deadline) {
            const int polled = ::poll(&ready, 1, 200);
            if (polled < 0 && errno != EINTR) break;
            if (polled <= 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        // A server can name its display and still lose it to another one starting at the same moment, and then
        // end; only a server that takes a connection counts as started.
        if (!waitWhileAlive(
                server_, [&] { return acceptsConnections(); }, 30))
            return false;
        if (!withWindowManager) return true;
        windowManager_ = spawnWith({"openbox", "--sm-disable"}, {{"DISPLAY", display_}}, nullptr);
        return waitWhileAlive(
            windowManager_, [&] { return managerRuns(); }, 30);
    }

    // Waits for the condition while the program runs; false at once when it has ended.
    static bool waitWhileAlive(pid_t& pid, const std::function<bool()>& condition, int seconds) {
        return waitFor([&] { return condition() || !running(pid); }, seconds) && running(pid);
    }

    static bool running(pid_t& pid) {
        if (pid <= 0) return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0) return true;
        pid = 0;
        return false;
    }

    bool acceptsConnections() const {
        xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
        const bool accepted = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return accepted;
    }

public:
    // Starts a program on this display (PATH lookup, argument list, no shell); 0 when it could not start.
    pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> environment = extra;
        environment["DISPLAY"] = display_;
        const pid_t pid = spawnWith(arguments, environment, nullptr);
        if (pid > 0) clients_.push_back(pid);
        return pid;
    }

    // The process id wmctrl reports for a window id (it reads _NET_WM_PID), or -1.
    long wmctrlPid(std::uint64_t id) {
        std::istringstream lines(output({"wmctrl", "-lp"}));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string window, desktop;
            long pid = -1;
            fields >> window >> desktop >> pid;
            if (std::stoull(window, nullptr, 16) == id) return pid;
        }
        return -1;
    }

    // Runs a tool on this display to its end and returns what it wrote to standard output.
    std::string output(const std::vector<std::string>& arguments) {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        pid_t pid = spawnWith(arguments, {{"DISPLAY", display_}}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t got; pid > 0 && (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
        ::close(fds[0]);
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        return text;
    }

    // Ends one program this session started and reaps it.
    static void stop(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = 0;
    }

    // Waits for a program this session started to end by itself; its exit status, or -1.
    int waitClient(pid_t pid) {
        int status = -1;
        for (pid_t& client : clients_) {
            if (client != pid) continue;
            if (::waitpid(client, &status, 0) != client) status = -1;
            client = 0;
        }
        return status;
    }

    // Runs one disabled test of this very program as a client of this display, telling it through the environment
    // variable `reportVariable` where to write its report; the report, or none when the run failed.
    std::optional<std::string> runOwnTest(const std::string& test, const std::string& reportVariable,
                                          const std::filesystem::path& folder) {
        const std::filesystem::path report = folder / "report.txt";
        const pid_t child = spawn({std::filesystem::read_symlink("/proc/self/exe").string(),
                                   "--gtest_also_run_disabled_tests", "--gtest_filter=" + test},
                                  {{"QT_QPA_PLATFORM", "xcb"}, {reportVariable, report.string()}});
        if (child <= 0) return std::nullopt;
        const int status = waitClient(child);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        std::ifstream file(report);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void stopClient(pid_t pid) {
        for (pid_t& client : clients_) {
            if (client == pid) stop(client);
        }
    }

    // The first window the service lists that satisfies `match`, waited for up to `seconds`.
    static std::optional<app::platform::WindowRecord> awaitWindow(
        app::platform::WindowService& service, const std::function<bool(const app::platform::WindowRecord&)>& match,
        int seconds = 60) {
        std::optional<app::platform::WindowRecord> found;
        waitFor(
            [&] {
                for (const auto& window : service.windowsFrontToBack()) {
                    if (match(window)) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            seconds);
        return found;
    }

    // The root window's _NET_ACTIVE_WINDOW as the server holds it, read on a connection of the test's own.
    std::uint32_t activeWindow() const {
        xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
        std::uint32_t active = 0;
        if (xcb_connection_has_error(connection) == 0) {
            xcb_ewmh_connection_t ewmh{};
            if (xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) != 0) {
                xcb_window_t window = 0;
                if (xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, 0), &window, nullptr) !=
                    0) {
                    active = window;
                }
                xcb_ewmh_connection_wipe(&ewmh);
            }
        }
        xcb_disconnect(connection);
        return active;
    }

    static bool waitFor(const std::function<bool()>& condition, int seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return condition();
    }

private:
    static pid_t spawnWith(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& overrides,
                           const posix_spawn_file_actions_t* actions) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string item = *entry;
            if (!overrides.contains(item.substr(0, item.find('=')))) environment.push_back(item);
        }
        for (const auto& [name, value] : overrides) environment.push_back(name + "=" + value);
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& item : environment) envp.push_back(item.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return 0;
        return pid;
    }

    bool managerRuns() const {
        xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
        bool runs = false;
        if (xcb_connection_has_error(connection) == 0) {
            xcb_ewmh_connection_t ewmh{};
            if (xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) != 0) {
                xcb_window_t check = 0;
                const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
                runs = xcb_ewmh_get_supporting_wm_check_reply(&ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, root),
                                                              &check, nullptr) != 0;
                xcb_ewmh_connection_wipe(&ewmh);
            }
        }
        xcb_disconnect(connection);
        return runs;
    }

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    std::vector<pid_t> clients_;
    std::string display_;
};

}  // namespace tolvane::testing
