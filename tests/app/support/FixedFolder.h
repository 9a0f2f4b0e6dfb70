#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace tolvane::testing {

// A folder of a fixed name, for a page that shows a whole path: a lock keeps two runs of a test on one machine (two
// checkouts) out of each other's way. Made empty, and removed with everything in it at the end.
class FixedFolder {
public:
    explicit FixedFolder(std::filesystem::path path) : path_(std::move(path)) {
        lock_ = ::open((path_.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~FixedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        if (lock_ >= 0) ::close(lock_);
    }
    FixedFolder(const FixedFolder&) = delete;
    FixedFolder& operator=(const FixedFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `contents` to `relative` inside the folder, making the folders on the way.
    void write(const std::filesystem::path& relative, std::string_view contents) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << contents;
    }

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

}  // namespace tolvane::testing
