/*
 * Runs a tool through `ChildProcesses` and limits how long the caller waits for it. Detached
 * threads empty the captured pipes while `runBoundedProcess` waits in short slices, looking
 * between them at the guard, the progress number and the deadline. A run that is cut short has its
 * whole process group ended, and after either ending the streams get one last bounded wait.
 * `GroupActivity` stands apart from that path and adds up a group's I/O from /proc.
 */
#include "app/platform/process/BoundedProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/platform/process/ChildProcesses.h"
#include "core/files/WholeFile.h"

namespace tolvane::app::platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kTick = 250ms;
constexpr auto kProgressEvery = 1s;

// Negative values become 0 and 0.25 becomes 250 ms. The upper bound of 1e9 s is 1e18 ns, which
// still fits a 64-bit clock, so adding the result to the current time does not overflow.
std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(seconds, 0.0, 1.0e9) * 1000.0));
}

// One captured stream, read to its end by a thread of its own. The box outlives the run when a descendant
// keeps the pipe open past the grace: the late reader then stores into a box nobody reads any more.
struct StreamBox {
    std::mutex lock;
    std::condition_variable finished;
    std::string data;
    bool done = false;
};

// Takes over `readEnd`: the thread closes it. The thread holds its own reference to the box, so a
// caller that gives up waiting leaves nothing dangling.
std::shared_ptr<StreamBox> startReader(int readEnd) {
    auto box = std::make_shared<StreamBox>();
    std::thread([readEnd, box] {
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(readEnd, buffer, sizeof buffer);
            if (count > 0) {
                bytes.append(buffer, static_cast<std::size_t>(count));
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else {
                // Zero means that the last write end was closed; a read error ends the stream too
                // and keeps the bytes read so far.
                break;
            }
        }
        ::close(readEnd);
        std::lock_guard guard(box->lock);
        box->data = std::move(bytes);
        box->done = true;
        box->finished.notify_all();
    }).detach();
    return box;
}

// An uncaptured stream has no box and gives an empty string. A stream still open at the deadline
// also gives an empty string, not the part read so far, because the reader stores its bytes at the
// end.
std::string takeWithin(const std::shared_ptr<StreamBox>& box, Clock::time_point deadline) {
    if (!box) return {};
    std::unique_lock guard(box->lock);
    box->finished.wait_until(guard, deadline, [&] { return box->done; });
    return box->done ? box->data : std::string();
}

// Has no destructor: each end must be closed by hand or, for `readEnd`, handed to `startReader`.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;

    bool open() {
        int ends[2];
        // Close-on-exec keeps other programs started meanwhile from inheriting a write end and
        // holding off the end of the stream.
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        readEnd = ends[0];
        writeEnd = ends[1];
        return true;
    }
    void closeWriteEnd() {
        if (writeEnd >= 0) ::close(writeEnd);
        writeEnd = -1;
    }
    void closeBoth() {
        closeWriteEnd();
        if (readEnd >= 0) ::close(readEnd);
        readEnd = -1;
    }
};

// The group first gets the request to end; whatever is left of it after the grace is killed, so a child that
// ignores SIGTERM (or a grandchild still holding our pipes) does not outlive the run.
void endGroup(std::int32_t group) {
    ::kill(-group, SIGTERM);
    // Returns as soon as the leader has ended, so the full grace is spent just on a leader that
    // ignores SIGTERM. SIGKILL follows in both cases, for members that outlived their leader.
    ChildProcesses::shared().waitForExit(group, millisecondsOf(kTerminationGraceSeconds));
    ::kill(-group, SIGKILL);
}

// For "rchar: 4096" and the label "rchar:" this gives 4096. A missing label, no digits after it or
// a value beyond 64 bits gives nothing.
std::optional<std::uint64_t> numberAfter(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const char* begin = text.data() + at + label.size();
    while (begin < text.data() + text.size() && *begin == ' ') ++begin;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

// A process can vanish during the scan; its file then reads as empty and the parsers below find
// nothing in it.
std::string readSmallFile(const std::string& path) { return files::readWholeFile(path).value_or(std::string()); }

// The process group of a process, from the fifth field of /proc/PID/stat (after the parenthesised name,
// which may itself hold blanks and parentheses).
std::optional<std::int32_t> processGroupOf(const std::string& pid) {
    const std::string stat = readSmallFile("/proc/" + pid + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::string_view rest(stat);
    rest.remove_prefix(close + 1);
    // " S ppid pgrp ..."
    int field = 0;
    std::size_t at = 0;
    while (at < rest.size()) {
        while (at < rest.size() && rest[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < rest.size() && rest[at] != ' ') ++at;
        // Counting starts after the name, so state is 1, parent 2 and group 3: "42 (a) b) S 1 40"
        // gives 40.
        if (++field == 3) {
            std::int32_t group = 0;
            const auto [end, error] = std::from_chars(rest.data() + start, rest.data() + at, group);
            if (error != std::errc()) return std::nullopt;
            return group;
        }
    }
    return std::nullopt;
}

}  // namespace

// Use one object per group: `seen_` is neither cleared nor keyed by group, so the members of a
// second group would be added to the first one's total.
GroupIo GroupActivity::sample(std::int32_t group) {
    if (DIR* folder = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string pid = entry->d_name;
            if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                continue;
            }
            if (processGroupOf(pid) != group) continue;
            const std::string io = readSmallFile("/proc/" + pid + "/io");
            const GroupIo now{numberAfter(io, "rchar:").value_or(0), numberAfter(io, "wchar:").value_or(0)};
            std::int32_t id = 0;
            std::from_chars(pid.data(), pid.data() + pid.size(), id);
            const auto known = std::find_if(seen_.begin(), seen_.end(), [&](const Member& m) { return m.pid == id; });
            if (known == seen_.end()) {
                seen_.push_back({id, now});
            } else {
                // The larger value wins, so a reading that failed and came out as 0 does not lower
                // the total: 5000 followed by 0 stays 5000.
                known->io.bytesRead = std::max(known->io.bytesRead, now.bytesRead);
                known->io.bytesWritten = std::max(known->io.bytesWritten, now.bytesWritten);
            }
        }
        ::closedir(folder);
    }
    GroupIo total;
    for (const Member& member : seen_) {
        total.bytesRead += member.io.bytesRead;
        total.bytesWritten += member.io.bytesWritten;
    }
    return total;
}

BoundedProcessResult runBoundedProcess(const BoundedRun& run) {
    BoundedProcessResult result;
    Pipe output;
    Pipe error;
    if ((run.captureStdout && !output.open()) || (run.captureStderr && !error.open())) {
        // The message is taken before the pipes are closed, since `close` may overwrite errno.
        const std::string reason = std::generic_category().message(errno);
        output.closeBoth();
        error.closeBoth();
        result.stderrBytes = reason;
        return result;
    }

    SpawnRequest request(run.executable, run.arguments, ownEnvironment(), output.writeEnd);
    request.errorDescriptor = error.writeEnd;
    const SpawnResult started = ChildProcesses::shared().spawn(request);
    // Our copies of the write ends have to go, or the readers would wait for an end of stream that
    // our own process holds back.
    output.closeWriteEnd();
    error.closeWriteEnd();
    if (!started.started()) {
        output.closeBoth();
        error.closeBoth();
        result.stderrBytes = started.error;
        return result;
    }
    const std::shared_ptr<StreamBox> outputBox = run.captureStdout ? startReader(output.readEnd) : nullptr;
    const std::shared_ptr<StreamBox> errorBox = run.captureStderr ? startReader(error.readEnd) : nullptr;

    const std::int32_t group = started.pid;  // the child leads its own session and group
    const auto limit = millisecondsOf(run.timeoutSeconds);
    Clock::time_point deadline = Clock::now() + limit;
    Clock::time_point nextProgress = Clock::now() + kProgressEvery;
    // Empty at first, so the first sample counts as a change and moves the deadline. With a 10 s
    // limit and a number that stays the same from that sample at about 1 s, the run times out at
    // about 11 s.
    std::optional<std::uint64_t> lastProgress;
    std::optional<int> status;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // With 900 ms left this waits 250 ms, with 100 ms left it waits 100. A deadline already
        // passed gives 0, a mere look at the status. The exit is checked before the deadline, so a
        // tool that has just ended is not reported as timed out.
        status = ChildProcesses::shared().waitForExit(group, std::clamp(left, 0ms, std::chrono::milliseconds(kTick)));
        if (status) break;
        if (run.guard) {
            if (std::optional<std::string> reason = run.guard(group)) {
                result.stopReason = std::move(*reason);
                break;
            }
        }
        const Clock::time_point now = Clock::now();
        if (run.progress && now >= nextProgress) {
            nextProgress = now + kProgressEvery;
            const std::uint64_t progress = run.progress(group);
            // Moved before the check below, so progress seen at the last moment still saves the
            // run.
            if (progress != lastProgress) deadline = now + limit;
            lastProgress = progress;
        }
        if (now >= deadline) {
            result.timedOut = true;
            break;
        }
    }

    // Without a status `exitCode` stays -1, even if the tool then exits in good order on SIGTERM.
    if (status) {
        result.exitCode = *status;
    } else {
        endGroup(group);
    }
    // One deadline serves both streams, so together they cost at most one grace, not two.
    const Clock::time_point streamsDeadline = Clock::now() + millisecondsOf(kStreamGraceSeconds);
    result.stdoutBytes = takeWithin(outputBox, streamsDeadline);
    result.stderrBytes = takeWithin(errorBox, streamsDeadline);
    return result;
}

}  // namespace tolvane::app::platform
