#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace tolvane::testing {

// A named pipe that already holds `bytes`: the test keeps it open for reading and writing, so a reader that
// opens it gets those bytes at once and never waits for a writer.
class NamedPipe {
public:
    NamedPipe(const std::filesystem::path& path, std::string_view bytes) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) != 0) return;
        descriptor_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor_ >= 0 &&
            ::write(descriptor_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~NamedPipe() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool ready() const { return descriptor_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
};

}  // namespace tolvane::testing
