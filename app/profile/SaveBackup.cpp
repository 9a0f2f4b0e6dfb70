#include "app/profile/SaveBackup.h"

#include <QCryptographicHash>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <ctime>
#include <system_error>
#include <vector>

#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"
#include "core/text/DecimalNumber.h"
#include "core/text/UnicodeText.h"

namespace tolvane::app::gamer {

namespace fs = std::filesystem;

struct SaveContentDigest::State {
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

SaveContentDigest::SaveContentDigest() : state_(std::make_unique<State>()) {}
SaveContentDigest::~SaveContentDigest() = default;

void SaveContentDigest::addFile(std::string_view relativePath, std::string_view bytes) {
    for (const std::string_view piece : {relativePath, bytes}) {
        std::array<char, 8> length{};
        qToLittleEndian(static_cast<quint64>(piece.size()), length.data());
        state_->hash.addData(QByteArrayView(length.data(), length.size()));
        state_->hash.addData(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    }
}

std::string SaveContentDigest::hex() { return state_->hash.result().toHex().toStdString(); }

namespace {

struct CollectedFile {
    fs::path path;
    std::string relative;
};

struct KeptFile {
    std::string relative;
    std::string bytes;
};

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

std::string localStamp(std::chrono::system_clock::time_point now) {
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

bool writeTree(const fs::path& folder, const std::vector<KeptFile>& files) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    patchers::FileSystem& disk = patchers::localFileSystem();
    for (const KeptFile& file : files) {
        const fs::path target = folder / file.relative;
        fs::create_directories(target.parent_path(), error);
        if (error) return false;
        try {
            disk.writeAtomically(target, file.bytes, 0644);
        } catch (const fs::filesystem_error&) {
            return false;
        }
    }
    return true;
}

// The newest snapshots stay; the oldest go first (by modification time, then by name).
void prune(const fs::path& snapshots) {
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(snapshots, error)) {
        if (isHidden(entry.path())) continue;
        std::error_code timeError;
        const fs::file_time_type written = entry.last_write_time(timeError);
        entries.emplace_back(timeError ? fs::file_time_type::min() : written, entry.path());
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

    SaveContentDigest digest;
    std::vector<KeptFile> kept;
    std::uintmax_t total = 0;
    for (const CollectedFile& file : *collected) {
        std::optional<std::string> bytes = files::readWholeFile(file.path);
        if (!bytes || bytes->empty()) return std::nullopt;
        total += bytes->size();
        if (total > kLargestSaveBackup) return std::nullopt;
        digest.addFile(file.relative, *bytes);
        kept.push_back({file.relative, std::move(*bytes)});
    }
    const std::string combined = digest.hex();
    const fs::path latest = request.gameFolder / "Latest";
    const bool sameHash = request.previous && request.previous->combinedSHA256 == combined;
    std::error_code error;
    const bool latestExists = fs::exists(fs::symlink_status(latest, error));

    if (!sameHash || !latestExists) {
        const fs::path temp = request.gameFolder / ("Latest.tmp-" + uniqueSuffix());
        const RemovedAtEnd tempGoes(temp);
        if (!writeTree(temp, kept)) return std::nullopt;
        if (!sameHash) {
            // The new content becomes a snapshot before it becomes `Latest`.
            const fs::path snapshots = request.gameFolder / "Snapshots";
            const std::string stamp = localStamp(request.now);
            fs::path candidate = snapshots / stamp;
            for (int counter = 1; fs::exists(fs::symlink_status(candidate, error)); ++counter) {
                std::string numbered = text::formatInteger(counter);
                numbered.insert(0, 4 - std::min<std::size_t>(4, numbered.size()), '0');
                candidate = snapshots / (stamp + "-" + numbered);
            }
            const fs::path staged = snapshots / (".staging-" + uniqueSuffix());
            const RemovedAtEnd stagedGoes(staged);
            if (!writeTree(staged, kept)) return std::nullopt;
            fs::rename(staged, candidate, error);
            if (error) return std::nullopt;
            prune(snapshots);
        }
        const fs::path old = request.gameFolder / ("Latest.old-" + uniqueSuffix());
        const RemovedAtEnd oldGoes(old);
        if (latestExists) {
            fs::rename(latest, old, error);
            if (error) return std::nullopt;
        }
        fs::rename(temp, latest, error);
        if (error) {
            std::error_code ignored;
            if (latestExists) fs::rename(old, latest, ignored);
            return std::nullopt;
        }
    }

    ledger::SavedGameVaultRecord record;
    record.id = request.gameKey;
    record.gameTitle = request.gameTitle;
    record.sourceFolderPath = request.source.string();
    record.vaultLatestPath = latest.string();
    record.lastBackupAt =
        sameHash ? request.previous->lastBackupAt : std::chrono::floor<std::chrono::seconds>(request.now);
    record.fileCount = static_cast<std::int64_t>(kept.size());
    record.totalBytes = static_cast<std::int64_t>(total);
    record.combinedSHA256 = combined;
    record.evolutionCount =
        std::max<std::int64_t>(1, (request.previous ? request.previous->evolutionCount : 0) + (sameHash ? 0 : 1));
    return SaveBackupResult{std::move(record), !sameHash};
}

}  // namespace tolvane::app::gamer
