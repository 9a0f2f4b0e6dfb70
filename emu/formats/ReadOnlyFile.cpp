/*
 * Owns one POSIX descriptor and reads through it by position. A successful open creates the
 * object, a move leaves -1 behind in the source, and the destructor closes whatever descriptor is
 * still held. Because pread does not move the file position, reads at different offsets do not
 * disturb each other. The overloads without an error code forward to the full ones and drop the
 * reason for a failure.
 */
#include "emu/formats/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace zentaris::formats {
namespace {

// Call this straight after the failing call, since a later library call may overwrite errno.
std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

}  // namespace

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path, std::error_code& error) {
    int descriptor = -1;
    do {
        // O_CLOEXEC keeps the descriptor from being inherited by a program started later through
        // exec.
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        error = last_error();
        return std::nullopt;
    }
    return ReadOnlyFile(descriptor);
}

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path) {
    std::error_code ignored;
    return open(path, ignored);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::uint64_t> ReadOnlyFile::size(std::error_code& error) const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) {
        error = last_error();
        return std::nullopt;
    }
    return info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::uint64_t> ReadOnlyFile::size() const {
    std::error_code ignored;
    return size(ignored);
}

std::optional<std::vector<std::uint8_t>> ReadOnlyFile::read_at(std::uint64_t offset, std::uint64_t count,
                                                               std::error_code& error) const {
    // off_t is signed, so a larger offset would turn negative in the cast passed to pread.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    // Callers cap their windows far below this; the cap keeps a corrupt length from asking for gigabytes.
    constexpr std::uint64_t kLargestRead = 1u << 24;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(count, kLargestRead)));
    ssize_t got = 0;
    do {
        got = ::pread(descriptor_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    // A pipe or a character device cannot be positioned: its first bytes are what one plain read returns.
    if (got < 0 && errno == ESPIPE && offset == 0) {
        do {
            got = ::read(descriptor_, buffer.data(), buffer.size());
        } while (got < 0 && errno == EINTR);
    }
    if (got < 0) {
        error = last_error();
        return std::nullopt;
    }
    // Trims the buffer to what arrived. At the end of the file that is zero bytes, so the caller
    // gets an empty vector, not an empty optional.
    buffer.resize(static_cast<std::size_t>(got));
    return buffer;
}

std::optional<std::vector<std::uint8_t>> ReadOnlyFile::read_at(std::uint64_t offset, std::uint64_t count) const {
    std::error_code ignored;
    return read_at(offset, count, ignored);
}

}  // namespace zentaris::formats
