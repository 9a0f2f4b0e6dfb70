#include "emu/registry/IsolatedProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace zentaris::registry {

namespace {

using Result = Outcome<libretro::LibretroProbeInfo>;

// Results cross the pipe as length-prefixed fields: tag byte, then api version, name, version, full-path
// flag and the extensions.
void put_u32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_text(std::string& out, std::string_view text) {
    put_u32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

std::string encode(const Result& result) {
    std::string out;
    if (!result.ok()) {
        out += 'E';
        put_text(out, result.error());
        return out;
    }
    const auto& info = result.value();
    out += 'K';
    put_u32(out, info.api_version);
    put_text(out, info.name);
    put_text(out, info.version);
    out += info.need_fullpath ? '\1' : '\0';
    put_u32(out, static_cast<std::uint32_t>(info.extensions.size()));
    for (const auto& extension : info.extensions) put_text(out, extension);
    return out;
}

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool u32(std::uint32_t& value) {
        if (data_.size() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[i])) << (8 * i);
        data_.remove_prefix(4);
        return true;
    }
    bool text(std::string& value) {
        std::uint32_t size = 0;
        if (!u32(size) || data_.size() < size) return false;
        value.assign(data_.substr(0, size));
        data_.remove_prefix(size);
        return true;
    }
    bool byte(char& value) {
        if (data_.empty()) return false;
        value = data_.front();
        data_.remove_prefix(1);
        return true;
    }

private:
    std::string_view data_;
};

Result decode(std::string_view data) {
    Reader reader(data);
    char tag = 0;
    if (!reader.byte(tag)) return Result::failure("The core probe ended without an answer");
    if (tag == 'E') {
        std::string message;
        if (!reader.text(message)) return Result::failure("The core probe answered incompletely");
        return Result::failure(message);
    }
    libretro::LibretroProbeInfo info;
    char fullpath = 0;
    std::uint32_t count = 0;
    if (tag != 'K' || !reader.u32(info.api_version) || !reader.text(info.name) || !reader.text(info.version) ||
        !reader.byte(fullpath) || !reader.u32(count)) {
        return Result::failure("The core probe answered incompletely");
    }
    info.need_fullpath = fullpath != 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string extension;
        if (!reader.text(extension)) return Result::failure("The core probe answered incompletely");
        info.extensions.push_back(std::move(extension));
    }
    return Result::success(std::move(info));
}

void write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

Result probe_core_isolated(const std::filesystem::path& core_file, std::chrono::milliseconds timeout) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return Result::failure("Could not start the core probe");
    // The child inherits the host's unwritten output buffers; a core that flushes them (many log through
    // stdio) would print the host's pending output a second time.
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return Result::failure("Could not start the core probe");
    }
    if (child == 0) {
        // A child forked while another thread held a libc lock (the process exiting, another library
        // loading) can block for ever in the core's loading. Its parent kills it after the timeout; a
        // parent that is gone by then cannot, so the child goes with it instead of living on unseen.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        ::close(fds[0]);
        write_all(fds[1], encode(libretro::probe_libretro_core(core_file)));
        // Skip the parent's exit handlers and the core's destructors: only the answer matters.
        ::_exit(0);
    }
    ::close(fds[1]);

    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timed_out = false;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd waiting{fds[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timed_out = ready == 0;
            break;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (timed_out) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (timed_out) return Result::failure("The core probe did not finish in time");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Result::failure("The core could not be loaded safely");
    return decode(answer);
}

}  // namespace zentaris::registry
