#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file operations of the settings writers, behind an interface so that tests can make any step fail.
// Failures are thrown as std::filesystem::filesystem_error carrying the system's error code and the path.
namespace tolvane::patchers {

using Path = std::filesystem::path;

// Held while one writer works on a file; released at destruction.
class WriteLock {
public:
    virtual ~WriteLock() = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Something (of any kind) exists at `path`.
    virtual bool exists(const Path& path) = 0;
    // The whole file as text; fails for a read error and for bytes that are not valid UTF-8.
    virtual std::string readText(const Path& path) = 0;
    // The permission bits (at most 07777), absent when they cannot be read.
    virtual std::optional<unsigned> permissions(const Path& path) = 0;
    virtual void setPermissions(const Path& path, unsigned mode) = 0;
    // Replaces `target` by a complete new file holding `text` with permission bits `mode`: readers see the
    // old or the new file, never a mix. The text goes to a uniquely named temporary file in the same folder,
    // is flushed to the disk and renamed over `target`; the temporary file is removed on any failure.
    virtual void writeAtomically(const Path& target, std::string_view text, unsigned mode) = 0;
    // Copies `source` to `target` (same permission bits, flushed to the disk); `target` is created
    // exclusively, so an existing file is never overwritten: false when something is already there.
    virtual bool copyExclusively(const Path& source, const Path& target) = 0;
    // Moves `source` over `target` in one step.
    virtual void replace(const Path& source, const Path& target) = 0;
    // Removes a file; a failure is ignored.
    virtual void remove(const Path& path) noexcept = 0;
    // The names of a folder's entries, hidden ones included; empty when the folder cannot be listed.
    virtual std::vector<std::string> list(const Path& folder) = 0;
    // Serialises writers of one file, between threads of this process and between processes.
    virtual std::unique_ptr<WriteLock> lockForWriting(const Path& file) = 0;
};

// The computer's own file system.
FileSystem& localFileSystem();

// Removes what writeAtomically left in `folder` when the process was killed between making its temporary file
// and renaming it: the temporary files of the local file system last changed more than `olderThan` ago (a
// younger one may belong to a write under way). The count removed.
int removeStaleTemporaries(const Path& folder, std::chrono::seconds olderThan);

}  // namespace tolvane::patchers
