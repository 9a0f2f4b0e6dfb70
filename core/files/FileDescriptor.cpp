/*
 * Closes an owned descriptor no later than the end of its scope and pushes a whole buffer through
 * write(2), which may take fewer bytes than offered.
 */
#include "core/files/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace tolvane::files {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
    const int result = ::close(fd_);
    // The destructor skips negative values, so it will not close this descriptor again.
    fd_ = -1;
    return result;
}

bool writeAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace tolvane::files
