#include "app/profile/VaultMove.h"

#include <QUuid>

#include <string>
#include <system_error>

#include "app/profile/SealedLedgerFile.h"
#include "core/files/WholeFile.h"
#include "core/ledger/VaultRecord.h"
#include "core/patchers/FileSystem.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;

fs::path resolved(const fs::path& folder) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(folder, error);
    return (error ? folder : canonical).lexically_normal();
}

std::string withTrailingSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.ends_with('/')) text += '/';
    return text;
}

// Copies `source` (a file or a whole folder, symbolic links copied as links) to `target` through a staging
// name beside it; false when anything failed, and then `target` does not exist.
bool copyWhole(const fs::path& source, const fs::path& target) {
    const fs::path staging = target.parent_path() / (target.filename().string() + ".moving-" +
                                                     QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    std::error_code error;
    fs::copy(source, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) fs::rename(staging, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return false;
    }
    return true;
}

bool holdsNonEmptyFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return !error && size > 0;
}

bool copyLedger(const fs::path& oldRoot, const fs::path& newRoot) {
    const fs::path source = oldRoot / kLedgerFileName;
    const fs::path target = newRoot / kLedgerFileName;
    std::error_code error;
    if (!fs::exists(source, error) || holdsNonEmptyFile(target)) return true;
    // An empty file holds no chain: the old vault's ledger takes its place in one step.
    const fs::path staging = newRoot / (std::string(kLedgerFileName) + ".moving-" +
                                        QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    fs::copy_file(source, staging, error);
    if (!error) fs::rename(staging, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(staging, ignored);
        return false;
    }
    return true;
}

bool copyEntries(const fs::path& oldRoot, const fs::path& newRoot, const char* folderName) {
    const fs::path source = oldRoot / folderName;
    const fs::path target = newRoot / folderName;
    std::error_code error;
    if (!fs::is_directory(source, error)) return true;
    fs::create_directories(target, error);
    if (error) return false;
    bool copied = true;
    fs::directory_iterator entries(source, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries) {
        const fs::path destination = target / entry.path().filename();
        std::error_code exists;
        if (fs::symlink_status(destination, exists).type() != fs::file_type::not_found) continue;
        copied = copyWhole(entry.path(), destination) && copied;
    }
    return copied;
}

bool copySaveIndex(const fs::path& oldRoot, const fs::path& newRoot) {
    const fs::path source = oldRoot / ledger::kSaveIndexFileName;
    const fs::path target = newRoot / ledger::kSaveIndexFileName;
    std::error_code error;
    if (!fs::exists(source, error) || fs::exists(target, error)) return true;
    const std::optional<std::string> text = files::readWholeFile(source);
    if (!text) return false;
    const ledger::DecodedSaveIndex decoded = ledger::decodeSaveIndex(*text);
    // An index that does not decode whole goes over as it is, for its own reader to set aside.
    if (!decoded.complete()) return copyWhole(source, target);
    const std::string oldPrefix = withTrailingSlash(oldRoot);
    const std::string newPrefix = withTrailingSlash(newRoot);
    ledger::SaveIndex moved = decoded.records;
    for (auto& [key, record] : moved) {
        if (record.vaultLatestPath.starts_with(oldPrefix)) {
            record.vaultLatestPath = newPrefix + record.vaultLatestPath.substr(oldPrefix.size());
        }
    }
    try {
        patchers::localFileSystem().writeAtomically(target, ledger::encodeSaveIndex(moved), 0644);
    } catch (const fs::filesystem_error&) {
        return false;
    }
    return true;
}

}  // namespace

bool copyVaultContent(const fs::path& oldRoot, const fs::path& newRoot) {
    const fs::path from = resolved(oldRoot);
    const fs::path to = resolved(newRoot);
    if (from == to || to.string().starts_with(withTrailingSlash(from))) return true;
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return false;
    bool copied = copyLedger(from, to);
    copied = copyEntries(from, to, "Saves") && copied;
    copied = copyEntries(from, to, "Achievements") && copied;
    copied = copySaveIndex(from, to) && copied;
    return copied;
}

}  // namespace tolvane::app::gamer
