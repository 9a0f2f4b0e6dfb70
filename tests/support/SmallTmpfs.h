#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::testing {

// A file system of a few kilobytes mounted on a fresh folder (which takes the super-user), to be filled up so
// that writes fail the way they do on a full disk. Unmounted at destruction.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes = 64 * 1024) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    int error() const { return error_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Fills every byte left with one file; removing it gives the room back.
    void fill() {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
        }
        ::close(fd);
    }
    void makeRoom() {
        std::error_code ignored;
        std::filesystem::remove(filler(), ignored);
    }

private:
    std::filesystem::path filler() const { return dir_.path() / ".filler"; }

    TempDir dir_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace tolvane::testing
