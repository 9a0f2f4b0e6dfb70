// The POSIX file system behind the settings writers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "core/files/FileDescriptor.h"
#include "core/patchers/FileSystem.h"
#include "core/text/Utf8.h"

namespace tolvane::patchers {
namespace {

// The default argument reads errno at the moment of the call, so call this directly after the
// failed system call, before anything else can change errno. Checks that fail without a system
// error pass their own code, such as EILSEQ.
[[noreturn]] void fail(const std::string& what, const Path& path, int error = errno) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

using Descriptor = files::FileDescriptor;

// Between the target's name and mkstemp's six characters in the name of a temporary file.
constexpr std::string_view kTemporaryMarker = ".tolvane-tmp-";

// For the target "a.ini" the name starts with ".a.ini", so the marker is found at 6 and the length
// must be 6 + 13 + 6 = 25. Searching from the end copes with a target whose own name contains the
// marker. A marker at 0 is refused because no target name would precede it.
bool isTemporaryName(std::string_view name) {
    const std::size_t marker = name.rfind(kTemporaryMarker);
    return name.starts_with('.') && marker != std::string_view::npos && marker > 0 &&
           name.size() == marker + kTemporaryMarker.size() + 6;
}

void writeAll(int fd, std::string_view bytes, const Path& path) {
    if (!files::writeAllBytes(fd, bytes)) fail("cannot write", path);
}

std::string readAll(int fd, const Path& path) {
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            // A signal interrupted the read before any byte arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            fail("cannot read", path);
        }
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// The file system's own account of the flushed file: a short file here would replace a whole one.
void requireSize(int fd, std::size_t expected, const Path& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("cannot read the size of", path);
    // No system call failed here, so errno would be meaningless and EIO is passed instead.
    if (static_cast<std::uint64_t>(info.st_size) != expected) fail("the written file came out short:", path, EIO);
}

// Flushes a folder so that a rename inside it survives a power loss.
void syncFolder(const Path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Errors are ignored on purpose of the order of steps: the rename has already happened, and
    // throwing now would report a finished replacement as failed.
    if (fd.get() >= 0) ::fsync(fd.get());
}

Path folderOf(const Path& path) {
    const Path parent = path.parent_path();
    // A bare name such as "settings.ini" has an empty parent, which open would refuse, so the
    // current folder stands in.
    return parent.empty() ? Path(".") : parent;
}

// One mutex per file (held by the threads of this process) and an exclusive flock on the file's folder (held
// across processes). The folder is locked rather than the file because every write renames a new file over
// the old one, and a lock on the old file would not be seen by the next writer.
class LocalWriteLock : public WriteLock {
public:
    // The mutex is taken first and, as members are destroyed in reverse order, released last,
    // after the flock. If opening or locking throws, guard_ has already been built and lets the
    // mutex go. Because the flock covers the whole folder, writers of different files in it also
    // wait for each other, and a thread holding one such lock must not ask for a second in the
    // same folder: it would wait for itself.
    LocalWriteLock(std::mutex& mutex, const Path& folder)
        : guard_(mutex), folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (folder_.get() < 0) fail("cannot open the folder to lock it", folder);
        while (::flock(folder_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) fail("cannot lock the folder", folder);
        }
    }

private:
    std::unique_lock<std::mutex> guard_;
    Descriptor folder_;  // closing it releases the flock
};

class LocalFileSystem : public FileSystem {
public:
    bool exists(const Path& path) override {
        struct stat info {};
        // lstat does not follow links, so a symbolic link whose target is gone still counts as
        // existing.
        return ::lstat(path.c_str(), &info) == 0;
    }

    std::string readText(const Path& path) override {
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) fail("cannot open", path);
        std::string text = readAll(fd.get(), path);
        if (!text::isValidUtf8(text)) fail("the file is not UTF-8 text", path, EILSEQ);
        return text;
    }

    std::optional<unsigned> permissions(const Path& path) override {
        struct stat info {};
        // Unlike exists, stat follows a link and gives the mode of the file behind it.
        if (::stat(path.c_str(), &info) != 0) return std::nullopt;
        return static_cast<unsigned>(info.st_mode & 07777);
    }

    void setPermissions(const Path& path, unsigned mode) override {
        if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) fail("cannot change the permissions of", path);
    }

    void writeAtomically(const Path& target, std::string_view text, unsigned mode) override {
        // The temporary file must share the target's folder because rename works within one file
        // system only.
        std::string pattern =
            (folderOf(target) / ("." + target.filename().string() + std::string(kTemporaryMarker) + "XXXXXX")).string();
        // mkstemp writes the chosen characters over the X's in `pattern`, so the path is taken
        // from it afterwards.
        Descriptor fd(::mkstemp(pattern.data()));
        if (fd.get() < 0) fail("cannot create a temporary file beside", target);
        const Path temporary = pattern;
        try {
            writeAll(fd.get(), text, temporary);
            // mkstemp creates the file for its owner alone; fchmod gives it the wanted bits,
            // unaffected by the umask, before it becomes visible under the target's name.
            if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) fail("cannot set the permissions of", temporary);
            // The data must reach the disk before the rename, or a power loss could leave the
            // target's name on an incomplete file.
            if (::fsync(fd.get()) != 0) fail("cannot flush", temporary);
            requireSize(fd.get(), text.size(), temporary);
            // Closing can still report a write error, so it comes before the rename, while the old
            // file is intact.
            if (fd.close() != 0) fail("cannot close", temporary);
            if (::rename(temporary.c_str(), target.c_str()) != 0) fail("cannot replace", target);
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        syncFolder(folderOf(target));
    }

    bool copyExclusively(const Path& source, const Path& target) override {
        Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
        if (from.get() < 0) fail("cannot open", source);
        struct stat info {};
        if (::fstat(from.get(), &info) != 0) fail("cannot read the attributes of", source);
        const mode_t mode = info.st_mode & 07777;
        // O_EXCL makes the check for an existing file and the creation one step, so two copiers
        // cannot both succeed.
        Descriptor to(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (to.get() < 0) {
            if (errno == EEXIST) return false;
            fail("cannot create", target);
        }
        // The cleanup covers only the part after creation, so the unlink cannot hit a file that
        // was there before this call.
        try {
            const std::string bytes = readAll(from.get(), source);
            writeAll(to.get(), bytes, target);
            // The mode given to open was reduced by the umask; this restores the source's exact
            // bits.
            if (::fchmod(to.get(), mode) != 0) fail("cannot set the permissions of", target);
            if (::fsync(to.get()) != 0) fail("cannot flush", target);
            requireSize(to.get(), bytes.size(), target);
            if (to.close() != 0) fail("cannot close", target);
        } catch (...) {
            ::unlink(target.c_str());
            throw;
        }
        syncFolder(folderOf(target));
        return true;
    }

    void replace(const Path& source, const Path& target) override {
        if (::rename(source.c_str(), target.c_str()) != 0) fail("cannot move " + source.string() + " over", target);
        syncFolder(folderOf(target));
    }

    void remove(const Path& path) noexcept override { ::unlink(path.c_str()); }

    std::vector<std::string> list(const Path& folder) override {
        std::vector<std::string> names;
        std::error_code error;
        // If the folder cannot be opened, the iterator starts at the end; an error midway stops
        // the loop and the names read so far are returned.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        return names;
    }

    std::unique_ptr<WriteLock> lockForWriting(const Path& file) override {
        // Normalising makes "saves/../a.ini" and "a.ini" share one mutex. Links are not resolved.
        const Path absolute = std::filesystem::absolute(file).lexically_normal();
        std::mutex* mutex = nullptr;
        {
            // The registry is locked for the lookup alone. Holding it while waiting for a file's
            // mutex would stall writers of unrelated files.
            const std::lock_guard<std::mutex> registryGuard(registryMutex_);
            auto& slot = mutexes_[absolute.string()];
            if (!slot) slot = std::make_unique<std::mutex>();
            mutex = slot.get();
        }
        return std::make_unique<LocalWriteLock>(*mutex, folderOf(absolute));
    }

private:
    std::mutex registryMutex_;
    // One entry per file ever written by this process; entries are never removed so a held mutex stays valid.
    std::map<std::string, std::unique_ptr<std::mutex>> mutexes_;
};

}  // namespace

FileSystem& localFileSystem() {
    // One shared instance is needed because its mutex registry can only serialise threads that go
    // through the same object. The language makes its first construction thread-safe.
    static LocalFileSystem instance;
    return instance;
}

int removeStaleTemporaries(const Path& folder, std::chrono::seconds olderThan) {
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!isTemporaryName(it->path().filename().string()) || !it->is_regular_file(entryError)) continue;
        const auto changed = it->last_write_time(entryError);
        // A file that vanished or cannot be read is skipped, and one dated in the future has a
        // negative age, so it is kept for any non-negative limit.
        if (entryError || now - changed < olderThan) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace tolvane::patchers
