#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::app::platform {

// One run of a system tool that must come back within a bounded time, whatever the tool does.
struct BoundedRun {
    std::string executable;  // an absolute path
    std::vector<std::string> arguments;
    double timeoutSeconds = 0;
    bool captureStdout = false;
    bool captureStderr = false;

    // When set, the time-out counts only the time in which this number stayed the same, so a tool that keeps
    // working is never cut off. It gets the process group id.
    std::function<std::uint64_t(std::int32_t group)> progress;
    // Asked about every quarter second with the process group id; an answer ends the group the way a time-out
    // does and becomes the result's `stopReason`. It must be cheap: it runs for the whole life of the tool.
    std::function<std::optional<std::string>(std::int32_t group)> guard;
};

struct BoundedProcessResult {
    std::int32_t exitCode = -1;  // -1 when the tool did not start, ran past its time-out or was stopped
    std::string stdoutBytes;     // when captured and read to its end
    std::string stderrBytes;     // when captured; the reason when the tool did not start
    bool timedOut = false;
    std::string stopReason;  // what the guard said, when it stopped the tool
};

// How long the group has to go after the termination request before it is killed, and how long the streams
// are waited for after the tool ended.
inline constexpr double kTerminationGraceSeconds = 2.0;
inline constexpr double kStreamGraceSeconds = 2.0;

// Runs the tool in a session and process group of its own, its input on the null device, the captured
// streams drained at the same time while it runs. Past the time-out (or when the guard says so) the whole
// group gets SIGTERM and, after the grace, SIGKILL, so a tool and its children that ignore the request are
// still gone; the call returns within time-out + about 4 s. Never through a shell; the child is always reaped.
BoundedProcessResult runBoundedProcess(const BoundedRun& run);

struct GroupIo {
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;
};

// Bytes read and written so far by the processes of a group, counted over every member seen so far; a member
// that ended keeps counting with its last value. One pass over the process table per sample.
class GroupActivity {
public:
    GroupIo sample(std::int32_t group);

private:
    struct Member {
        std::int32_t pid;
        GroupIo io;
    };
    std::vector<Member> seen_;
};

}  // namespace tolvane::app::platform
