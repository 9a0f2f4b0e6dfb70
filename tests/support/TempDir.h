#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::testing {

// A fresh directory under the system's temporary folder, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `contents` to `relative` (creating parent folders) and returns the full path.
    std::filesystem::path write(std::string_view relative, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// A file under the repository's tests/ folder.
std::filesystem::path testDataPath(std::string_view relative);

}  // namespace tolvane::testing
