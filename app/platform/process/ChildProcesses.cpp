/*
 * Starts child processes and sees to it that each one is reaped. `start` builds the arguments,
 * environment and descriptor routing, spawns the child and gives it a detached thread that waits
 * for its end. That thread moves the child from `running` to `exitStatus` in the shared `State`,
 * wakes those blocked in `waitForExit` and then calls the child's callback, if it has one. Nothing
 * else in the process may reap these children, or their status is lost.
 */
#include "app/platform/process/ChildProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

extern char** environ;

namespace tolvane::app::platform {

// Splits at the first '=', so "A=b=c" gives A the value "b=c". An entry without '=' is skipped,
// and of two entries with the same name the first stays.
std::map<std::string, std::string> ownEnvironment() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        variables.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return variables;
}

struct ChildProcesses::State {
    // Guards all the fields below; `ended` is notified while it is held.
    mutable std::mutex lock;
    std::condition_variable ended;
    // Children spawned whose end has not been recorded yet.
    std::set<std::int32_t> running;
    std::map<std::int32_t, int> exitStatus;  // of reaped children, for those who wait on them
    std::map<std::int32_t, std::function<void(const ProcessEnd&)>> whenEnded;
};

ChildProcesses& ChildProcesses::shared() {
    static ChildProcesses instance;
    return instance;
}

ChildProcesses::State& ChildProcesses::state() const {
    static State state;
    return state;
}

namespace {

// Destroys the actions on each way out of `start`, early returns included. A copy would destroy
// them twice, hence none is allowed.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// An exit code is passed on as it is; a signal becomes 128 plus its number, as in a shell: SIGKILL
// (9) gives 137.
int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

int waitBlocking(pid_t pid) {
    int waitStatus = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(pid, &waitStatus, 0);
    } while (reaped < 0 && errno == EINTR);
    return reaped == pid ? statusOf(waitStatus) : -1;
}

// Reads what the non-blocking descriptor holds now, keeping only the last `limit` bytes of everything read;
// false once the writers have all closed it.
bool readIntoTail(int descriptor, std::string& tail, std::size_t limit) {
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count > 0) {
            tail.append(chunk.data(), static_cast<std::size_t>(count));
            // With a limit of 10, 8 bytes held and 5 new ones make 13, so the oldest 3 are
            // dropped.
            if (tail.size() > limit) tail.erase(0, tail.size() - limit);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // True when the pipe is just empty for now; end of file or any other error gives false.
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Waits for the child while draining its error pipe, so a child writing much never stalls on a full pipe. The
// child's end, not the pipe's, ends the wait: a descendant (Wine's server) may hold the pipe open for long.
int waitDrainingErrors(pid_t pid, int errorRead, std::size_t limit, std::string& tail) {
    ::fcntl(errorRead, F_SETFL, ::fcntl(errorRead, F_GETFL) | O_NONBLOCK);
    // Without a process descriptor (an old kernel) the child is looked at four times a second.
    const int childDescriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool pipeOpen = true;
    int status = -1;
    for (;;) {
        // `poll` skips negative descriptors. A pipe that has ended is masked this way, as its
        // hang-up would otherwise make every call return at once and the loop spin.
        std::array<pollfd, 2> watched{pollfd{pipeOpen ? errorRead : -1, POLLIN, 0}, pollfd{childDescriptor, POLLIN, 0}};
        if (::poll(watched.data(), watched.size(), childDescriptor >= 0 ? -1 : 250) < 0 && errno != EINTR) break;
        if (pipeOpen && watched[0].revents != 0) pipeOpen = readIntoTail(errorRead, tail, limit);
        int waitStatus = 0;
        // Asked after each wake-up, whatever caused it; 0 means that the child still runs and the
        // loop goes on.
        const pid_t reaped = ::waitpid(pid, &waitStatus, WNOHANG);
        if (reaped == pid) {
            status = statusOf(waitStatus);
            break;
        }
        if (reaped < 0 && errno != EINTR) break;
    }
    // Picks up what the child wrote between the last drain and its end. The descriptor is
    // non-blocking, so a descendant that holds the pipe open but stays quiet cannot stall this.
    if (pipeOpen) readIntoTail(errorRead, tail, limit);
    if (childDescriptor >= 0) ::close(childDescriptor);
    ::close(errorRead);
    // A wait that failed above still reaps the child.
    return status == -1 ? waitBlocking(pid) : status;
}

}  // namespace

SpawnResult ChildProcesses::spawn(const SpawnRequest& request) { return start(request, {}); }

// On success `ended` runs on the child's own waiting thread, possibly before this method returns.
// If the start fails it runs here, on the caller's thread, with status -1 and the reason.
void ChildProcesses::runProcessNonBlocking(const SpawnRequest& request, std::function<void(const ProcessEnd&)> ended) {
    const SpawnResult started = start(request, ended);
    if (!started.started() && ended) ended({-1, started.error, {}});
}

SpawnResult ChildProcesses::start(const SpawnRequest& request, std::function<void(const ProcessEnd&)> ended) {
    std::vector<std::string> texts;
    texts.reserve(request.arguments.size() + 1);
    texts.push_back(request.program);
    texts.insert(texts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    // These pointers lead into `texts`, which must not grow or change from here until the spawn;
    // the same holds for `envp` and `variables`.
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (const auto& [name, value] : request.environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A negative descriptor sends the stream to the null device.
    const auto route = [&](int descriptor, int target) {
        if (descriptor >= 0) {
            ::posix_spawn_file_actions_adddup2(actions.get(), descriptor, target);
        } else {
            ::posix_spawn_file_actions_addopen(actions.get(), target, "/dev/null", O_WRONLY, 0);
        }
    };
    // The child carries the actions out in the order they were added, so stdout has to be in place
    // before stderr can be made a copy of it.
    route(request.outputDescriptor, STDOUT_FILENO);
    std::array<int, 2> errorPipe{-1, -1};
    // Asking for an error tail takes precedence over `errorDescriptor`.
    if (request.errorTailBytes > 0) {
        if (::pipe2(errorPipe.data(), O_CLOEXEC) != 0) return {0, std::generic_category().message(errno)};
        ::posix_spawn_file_actions_adddup2(actions.get(), errorPipe[1], STDERR_FILENO);
    } else if (request.errorDescriptor == SpawnRequest::kSameAsOutput) {
        ::posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    } else {
        route(request.errorDescriptor, STDERR_FILENO);
    }
    // The folder changes before the program is executed, so a relative program path containing a
    // slash is looked up from there.
    if (!request.workingFolder.empty()) {
        ::posix_spawn_file_actions_addchdir_np(actions.get(), request.workingFolder.c_str());
    }
    // Nothing else of ours (sockets, other launches' logs) leaks into the child.
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    // A new session makes the child the leader of a process group whose id is its pid;
    // `runBoundedProcess` relies on this when it signals the group.
    SpawnAttributes attributes;
    ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID);

    State& shared = state();
    pid_t pid = 0;
    int error = 0;
    {
        // Registered under the lock, so the reaper never sees a child that is not yet on the list.
        std::lock_guard guard(shared.lock);
        // A bare name is searched for on this process's PATH, not on the one in
        // `request.environment`.
        const bool searchPath = request.program.find('/') == std::string::npos;
        error = searchPath ? ::posix_spawnp(&pid, request.program.c_str(), actions.get(), attributes.get(), argv.data(),
                                            envp.data())
                           : ::posix_spawn(&pid, request.program.c_str(), actions.get(), attributes.get(), argv.data(),
                                           envp.data());
        if (errorPipe[1] >= 0) ::close(errorPipe[1]);
        // `posix_spawn` returns the error number itself, so errno is not consulted.
        if (error != 0) {
            if (errorPipe[0] >= 0) ::close(errorPipe[0]);
            return {0, std::generic_category().message(error)};
        }
        shared.running.insert(pid);
        shared.exitStatus.erase(pid);  // a former child of the same id
        if (ended) shared.whenEnded[pid] = std::move(ended);
    }
    // `shared` is a function-local static, not a local of `start`, so the detached thread can go
    // on using it after `start` returns.
    std::thread([pid, &shared, errorRead = errorPipe[0], limit = request.errorTailBytes] {
        std::string errorTail;
        const int status = errorRead >= 0 ? waitDrainingErrors(pid, errorRead, limit, errorTail) : waitBlocking(pid);
        std::function<void(const ProcessEnd&)> ended;
        {
            std::lock_guard guard(shared.lock);
            shared.running.erase(pid);
            shared.exitStatus[pid] = status;
            if (const auto found = shared.whenEnded.find(pid); found != shared.whenEnded.end()) {
                ended = std::move(found->second);
                shared.whenEnded.erase(found);
            }
            shared.ended.notify_all();
        }
        // Called without the lock, so the callback may use this class again without deadlock. The
        // status is already recorded, so `waitForExit` for this child returns at once. An
        // exception leaving the callback would end the whole program.
        if (ended) ended({status, {}, std::move(errorTail)});
    }).detach();
    return {static_cast<std::int32_t>(pid), {}};
}

bool ChildProcesses::isOurs(std::int32_t pid) const {
    State& shared = state();
    std::lock_guard guard(shared.lock);
    return shared.running.contains(pid);
}

// A timeout of 0 just looks. Nothing is returned while the child still runs, nor for a pid that
// was not started here, which uses up the whole timeout.
std::optional<int> ChildProcesses::waitForExit(std::int32_t pid, std::chrono::milliseconds timeout) {
    State& shared = state();
    std::unique_lock guard(shared.lock);
    // The condition is checked again on each wake-up, since the end of any child wakes all
    // waiters.
    shared.ended.wait_for(guard, timeout, [&] { return shared.exitStatus.contains(pid); });
    const auto found = shared.exitStatus.find(pid);
    if (found == shared.exitStatus.end()) return std::nullopt;
    // The entry stays in place, so several callers, or one asking twice, get the same status.
    return found->second;
}

}  // namespace tolvane::app::platform
