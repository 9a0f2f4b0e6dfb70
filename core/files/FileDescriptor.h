#pragma once

#include <string_view>

// A POSIX file descriptor owned by one scope, and the write loop every caller of write(2) needs.
namespace tolvane::files {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that close can carry on some file systems.
    int close();

private:
    int fd_;
};

// Writes every byte, going on after short writes and interruptions. False with errno set when a write fails.
bool writeAllBytes(int fd, std::string_view bytes);

}  // namespace tolvane::files
