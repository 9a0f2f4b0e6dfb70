#include "app/profile/SaveBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

#include "app/platform/files/StagedReplace.h"
#include "core/files/FileDescriptor.h"
#include "core/files/FileTimes.h"
#include "core/text/DecimalNumber.h"
#include "core/text/UnicodeText.h"

namespace tolvane::app::gamer {

namespace fs = std::filesystem;

void SaveContentDigest::beginFile(std::string_view relativePath, std::uintmax_t size) {
    addLength(relativePath.size());
    hash_.add(relativePath);
    addLength(size);
}

void SaveContentDigest::addBytes(std::string_view bytes) { hash_.add(bytes); }

void SaveContentDigest::addFile(std::string_view relativePath, std::string_view bytes) {
    beginFile(relativePath, bytes.size());
    addBytes(bytes);
}

void SaveContentDigest::addLength(std::uintmax_t length) {
    std::array<char, 8> bytes{};
    qToLittleEndian(static_cast<quint64>(length), bytes.data());
    hash_.add(std::string_view(bytes.data(), bytes.size()));
}

std::string SaveContentDigest::hex() { return ledger::lowercaseHex(hash_.finish()); }

namespace {

struct CollectedFile {
    fs::path path;
    std::string relative;
};

constexpr std::size_t kPieceBytes = 1024 * 1024;

using files::FileDescriptor;
using files::writeAllBytes;

// Reads a file to its end in pieces through `buffer`, handing each to `piece`. False when it cannot be opened or
// read, is empty, or ends anywhere but at the size it had when opened (it changed while being read).
template <typename Piece>
bool readPieces(const fs::path& path, std::vector<char>& buffer, std::uintmax_t& size, Piece&& piece) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
    size = static_cast<std::uintmax_t>(info.st_size);
    std::uintmax_t seen = 0;
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return seen == size;
        seen += static_cast<std::uintmax_t>(got);
        if (seen > size || !piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return false;
    }
}

// What one reading of the save folder found.
struct ContentPass {
    std::string combined;
    std::uintmax_t total = 0;
};

// Reads every file once for the digest; with `copyInto` set, each is also written there, flushed to the disk,
// so the copy holds exactly the bytes the digest describes. None when a file cannot be read or written, or the
// total passes the limit.
std::optional<ContentPass> readContent(const std::vector<CollectedFile>& files, const fs::path* copyInto) {
    std::vector<char> buffer(kPieceBytes);
    SaveContentDigest digest;
    ContentPass pass;
    for (const CollectedFile& file : files) {
        std::optional<FileDescriptor> target;
        if (copyInto) {
            const fs::path path = *copyInto / file.relative;
            std::error_code error;
            fs::create_directories(path.parent_path(), error);
            if (error) return std::nullopt;
            target.emplace(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            if (target->get() < 0 || ::fchmod(target->get(), 0644) != 0) return std::nullopt;
        }
        std::uintmax_t size = 0;
        bool begun = false;
        const bool read = readPieces(file.path, buffer, size, [&](std::string_view piece) {
            if (!begun) {
                pass.total += size;
                if (pass.total > kLargestSaveBackup) return false;
                digest.beginFile(file.relative, size);
                begun = true;
            }
            digest.addBytes(piece);
            return !target || writeAllBytes(target->get(), piece);
        });
        if (!read) return std::nullopt;
        if (target && (::fsync(target->get()) != 0 || target->close() != 0)) return std::nullopt;
    }
    pass.combined = digest.hex();
    return pass;
}

bool isHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

std::optional<std::vector<CollectedFile>> collect(const fs::path& source) {
    std::error_code error;
    const fs::path base = fs::weakly_canonical(source, error);
    if (error) return std::nullopt;
    fs::recursive_directory_iterator walk(source, fs::directory_options::none, error);
    if (error) return std::nullopt;
    std::vector<CollectedFile> files;
    for (auto entry = walk; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error) return std::nullopt;
        if (isHidden(entry->path())) {
            if (entry->is_directory(error)) entry.disable_recursion_pending();
            continue;
        }
        std::error_code statError;
        if (entry->is_symlink(statError) || statError) continue;
        if (!entry->is_regular_file(statError) || statError) continue;
        const std::uintmax_t size = entry->file_size(statError);
        if (statError || size == 0 || size > kLargestSaveFile) continue;
        const fs::path resolved = fs::weakly_canonical(entry->path(), statError);
        if (statError) continue;
        const fs::path relative = resolved.lexically_relative(base);
        const std::string rel = relative.generic_string();
        if (rel.empty() || rel.starts_with('/') || rel.find("..") != std::string::npos) continue;
        files.push_back({entry->path(), rel});
    }
    std::sort(files.begin(), files.end(), [](const CollectedFile& a, const CollectedFile& b) {
        return text::canonicallyComposed(a.relative) < text::canonicallyComposed(b.relative);
    });
    return files;
}

std::string snapshotStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d_%H%M%S", &local);
    return stamp.data();
}

std::string uniqueSuffix() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

// Removes a folder on every way out of the backup.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(fs::path folder) : folder_(std::move(folder)) {}
    ~RemovedAtEnd() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
};

// The same tree as `source` under `folder`, each file a hard link to the one in `source`, or a flushed copy where
// the vault's file system has no links. Safe because no file of the vault is ever changed in place: a new
// `Latest` replaces the old one whole.
bool linkTree(const fs::path& source, const fs::path& folder, const std::vector<CollectedFile>& files) {
    std::vector<char> buffer(kPieceBytes);
    for (const CollectedFile& file : files) {
        const fs::path target = folder / file.relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error) return false;
        fs::create_hard_link(source / file.relative, target, error);
        if (!error) continue;
        FileDescriptor copy(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (copy.get() < 0 || ::fchmod(copy.get(), 0644) != 0) return false;
        std::uintmax_t size = 0;
        if (!readPieces(source / file.relative, buffer, size,
                        [&](std::string_view piece) { return writeAllBytes(copy.get(), piece); })) {
            return false;
        }
        if (::fsync(copy.get()) != 0 || copy.close() != 0) return false;
    }
    return true;
}

// The newest snapshots stay; the oldest go first (by creation time, or the last change where the file system
// records no creation, then by name; one without a time counts as the oldest). Creation, not modification: a snapshot
// that someone opened and changed keeps its age.
void prune(const fs::path& snapshots) {
    std::error_code error;
    using Created = std::chrono::system_clock::time_point;
    std::vector<std::pair<Created, fs::path>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(snapshots, error)) {
        if (isHidden(entry.path())) continue;
        const auto created = files::creationTime(entry.path());
        entries.emplace_back(created ? *created : files::modificationTime(entry.path()).value_or(Created::min()),
                             entry.path());
    }
    if (error || entries.size() <= kSnapshotsKept) return;
    std::sort(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size() - kSnapshotsKept; ++i) {
        std::error_code ignored;
        fs::remove_all(entries[i].second, ignored);
    }
}

}  // namespace

std::optional<SaveBackupResult> backupSaveDirectory(const SaveBackupRequest& request) {
    const std::optional<std::vector<CollectedFile>> collected = collect(request.source);
    if (!collected || collected->empty()) return std::nullopt;

    // The first reading only digests: an unchanged folder with its `Latest` in place writes nothing.
    std::optional<ContentPass> content = readContent(*collected, nullptr);
    if (!content) return std::nullopt;
    const fs::path latest = request.gameFolder / "Latest";
    bool sameHash = request.previous && request.previous->combinedSHA256 == content->combined;
    std::error_code error;
    const bool latestExists = fs::exists(fs::symlink_status(latest, error));

    if (!sameHash || !latestExists) {
        const fs::path temp = request.gameFolder / ("Latest.tmp-" + uniqueSuffix());
        const RemovedAtEnd tempGoes(temp);
        // The copy is digested again as it is written, so the record describes what `Latest` holds even when a
        // file changed since the first reading.
        content = readContent(*collected, &temp);
        if (!content) return std::nullopt;
        sameHash = request.previous && request.previous->combinedSHA256 == content->combined;
        if (!sameHash) {
            // The new content becomes a snapshot before it becomes `Latest`.
            const fs::path snapshots = request.gameFolder / "Snapshots";
            const std::string stamp = snapshotStamp(request.now);
            fs::path candidate = snapshots / stamp;
            for (int counter = 1; fs::exists(fs::symlink_status(candidate, error)); ++counter) {
                std::string numbered = text::formatInteger(counter);
                numbered.insert(0, 4 - std::min<std::size_t>(4, numbered.size()), '0');
                candidate = snapshots / (stamp + "-" + numbered);
            }
            const fs::path staged = snapshots / (".staging-" + uniqueSuffix());
            const RemovedAtEnd stagedGoes(staged);
            if (!linkTree(temp, staged, *collected)) return std::nullopt;
            fs::rename(staged, candidate, error);
            if (error) return std::nullopt;
            prune(snapshots);
        }
        // One exchange: whoever looks at `Latest` finds the old copy or the new one, never none.
        if (platform::replaceWithStaged(temp, latest)) return std::nullopt;
    }

    ledger::SavedGameVaultRecord record;
    record.id = request.gameKey;
    record.gameTitle = request.gameTitle;
    record.sourceFolderPath = request.source.string();
    record.vaultLatestPath = latest.string();
    record.lastBackupAt =
        sameHash ? request.previous->lastBackupAt : std::chrono::floor<std::chrono::seconds>(request.now);
    record.fileCount = static_cast<std::int64_t>(collected->size());
    record.totalBytes = static_cast<std::int64_t>(content->total);
    record.combinedSHA256 = content->combined;
    record.evolutionCount =
        std::max<std::int64_t>(1, (request.previous ? request.previous->evolutionCount : 0) + (sameHash ? 0 : 1));
    return SaveBackupResult{std::move(record), !sameHash};
}

}  // namespace tolvane::app::gamer
