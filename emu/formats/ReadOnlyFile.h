#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace zentaris::formats {

// A file opened for reading by position. Detectors read only the windows they need (a header, a footer, a
// directory extent), each with one positioned read, and never the whole file.
class ReadOnlyFile {
public:
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path, std::error_code& error);
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The size from the open file's metadata.
    std::optional<std::uint64_t> size(std::error_code& error) const;
    std::optional<std::uint64_t> size() const;

    // One read of at most `count` bytes at `offset`; a short read is not retried. Nothing on a read error
    // or an offset the platform cannot address. A file that cannot be positioned (a named pipe) is read
    // once where it stands when `offset` is 0, and gives nothing at any other offset.
    std::optional<std::vector<std::uint8_t>> read_at(std::uint64_t offset, std::uint64_t count,
                                                     std::error_code& error) const;
    std::optional<std::vector<std::uint8_t>> read_at(std::uint64_t offset, std::uint64_t count) const;

private:
    explicit ReadOnlyFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace zentaris::formats
