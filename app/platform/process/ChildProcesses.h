#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::app::platform {

// What to start: a program with an argument list (never through a shell) and its complete environment.
struct SpawnRequest {
    SpawnRequest() = default;
    SpawnRequest(std::string program, std::vector<std::string> arguments,
                 std::map<std::string, std::string> environment, int outputDescriptor = -1)
        : program(std::move(program)),
          arguments(std::move(arguments)),
          environment(std::move(environment)),
          outputDescriptor(outputDescriptor) {}

    std::string program;                             // a path, or a bare name looked up on our own PATH
    std::vector<std::string> arguments;              // without the program itself
    std::map<std::string, std::string> environment;  // the child's whole environment
    int outputDescriptor = -1;                       // standard output (and error, by default); -1: null device
    int errorDescriptor = kSameAsOutput;             // standard error; -1 for the null device
    std::filesystem::path workingFolder;             // where the child starts; empty for our own
    // When not 0, standard error goes to a pipe that is read as it arrives (the child never stalls on a full
    // pipe) and only its last this many bytes are kept; `errorDescriptor` is then not used.
    std::size_t errorTailBytes = 0;

    static constexpr int kSameAsOutput = -2;
};

// The started process's id, or the reason it could not be started (the system's description of the error).
struct SpawnResult {
    std::int32_t pid = 0;
    std::string error;

    bool started() const { return pid > 0; }
};

// How a program run to its end ended: its exit status (128 + signal for a signalled child), or the reason it
// could not be started; with an error tail asked for, the last bytes the child wrote to standard error up to
// its end (what descendants still holding the pipe write later is not waited for).
struct ProcessEnd {
    int status = -1;
    std::string startError;
    std::string errorTail;

    bool started() const { return startError.empty(); }
};

// Our own environment as it stands, one entry a variable.
std::map<std::string, std::string> ownEnvironment();

// The processes this application starts. Each child runs in a session of its own (a game outlives a closed
// terminal and is not hit by our own job-control signals) and is reaped by a waiting thread as soon as it
// ends, so no zombie is ever left behind; until then the child counts as ours.
class ChildProcesses {
public:
    static ChildProcesses& shared();

    SpawnResult spawn(const SpawnRequest& request);

    // Starts the program and returns at once; `ended` is called once, from the reaper's thread when the child
    // has ended, or on the calling thread when it could not be started. No thread waits for it meanwhile.
    void runProcessNonBlocking(const SpawnRequest& request, std::function<void(const ProcessEnd&)> ended);

    // Whether the process was started here and has not been reaped yet.
    bool isOurs(std::int32_t pid) const;

    // The exit status (128 + signal for a signalled child) once the child has ended, or absent when it is
    // still running after `timeout` or was never started here.
    std::optional<int> waitForExit(std::int32_t pid, std::chrono::milliseconds timeout);

private:
    ChildProcesses() = default;
    SpawnResult start(const SpawnRequest& request, std::function<void(const ProcessEnd&)> ended);
    struct State;
    State& state() const;
};

}  // namespace tolvane::app::platform
