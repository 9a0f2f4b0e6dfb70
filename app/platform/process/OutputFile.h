#pragma once

#include <filesystem>
#include <memory>

namespace tolvane::app::platform {

// A file that started processes write their standard output and error into. Creating one replaces any file
// of that name with a new empty one (a process still writing into the former file keeps writing there).
// Writes append, so several processes sharing it never overwrite each other. Closed at destruction.
class OutputFile {
public:
    // Absent when the folder or the file cannot be made.
    static std::unique_ptr<OutputFile> createFresh(const std::filesystem::path& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return descriptor_; }

private:
    explicit OutputFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace tolvane::app::platform
