/*
 * Copies a vault's ledger, saves, achievements and save index to another folder and leaves the old
 * folder unchanged. Both roots are resolved first, so that links and relative parts do not hide
 * that they are the same or nested. Most content goes through copyWhole, which copies to a staging
 * name, compares and then renames; a save index that decodes whole is written anew with its paths
 * changed. What the target already holds is kept, apart from an empty ledger file. The result is
 * the first failure as text, or nothing on success.
 */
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

// The target may not exist yet, so only the part that exists is resolved through links. If even
// that fails, the path is used as given, tidied by its text alone.
fs::path resolved(const fs::path& folder) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(folder, error);
    return (error ? folder : canonical).lexically_normal();
}

// Makes a prefix test stop at a folder boundary: "/data/Vault2" starts with "/data/Vault" but not
// with "/data/Vault/".
std::string withTrailingSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.ends_with('/')) text += '/';
    return text;
}

using MoveFailure = std::optional<std::string>;

MoveFailure notCopied(const std::string& item, const std::error_code& error) {
    return item + " could not be copied: " + error.message();
}

// The first failure of several steps that all run, so one failed item does not keep the others from coming over.
void keepFirst(MoveFailure& first, MoveFailure next) {
    if (!first) first = std::move(next);
}

// True when `copy` holds what `source` holds: the same kind of entry, the same bytes, the same link target, and
// for a folder the same entries, each the same.
bool readsBackTheSame(const fs::path& source, const fs::path& copy) {
    std::error_code error;
    // Links are not followed, so a link is compared as a link and one that points nowhere can
    // still match.
    const fs::file_type type = fs::symlink_status(source, error).type();
    if (error || fs::symlink_status(copy, error).type() != type || error) return false;
    if (type == fs::file_type::symlink) {
        const fs::path target = fs::read_symlink(source, error);
        return !error && fs::read_symlink(copy, error) == target && !error;
    }
    if (type == fs::file_type::regular) {
        const std::optional<std::string> original = files::readWholeFile(source);
        // Two failed reads would compare equal, so the original must have been read before the
        // comparison counts.
        return original && files::readWholeFile(copy) == original;
    }
    // Sockets, pipes and devices cannot be compared by content and count as different.
    if (type != fs::file_type::directory) return false;
    std::size_t entries = 0;
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (!readsBackTheSame(it->path(), copy / it->path().filename())) return false;
        ++entries;
    }
    if (error) return false;
    std::size_t copied = 0;
    for (fs::directory_iterator it(copy, error), end; !error && it != end; it.increment(error)) ++copied;
    // Each source entry was found in the copy, so equal counts mean that the copy holds nothing
    // extra.
    return !error && copied == entries;
}

// Copies `source` (a file or a whole folder, symbolic links copied as links) to `target` through a staging
// name beside it and reads it back; on failure `target` does not exist. `item` names it in the failure.
MoveFailure copyWhole(const fs::path& source, const fs::path& target, const std::string& item) {
    // Staged in the target's own folder, so the rename stays on one file system and the item
    // appears under its final name complete. The random part keeps it clear of leftovers from an
    // interrupted move.
    const fs::path staging = target.parent_path() / (target.filename().string() + ".moving-" +
                                                     QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    std::error_code error;
    fs::copy(source, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    MoveFailure failure;
    if (error) {
        failure = notCopied(item, error);
    } else if (!readsBackTheSame(source, staging)) {
        failure = "the copy of " + item + " does not read back the same";
    } else {
        fs::rename(staging, target, error);
        if (error) failure = notCopied(item, error);
    }
    if (failure) {
        // A separate error code, so that a failed cleanup does not hide the failure being
        // reported.
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    }
    return failure;
}

// A missing file, or one whose size cannot be read, counts as not holding anything.
bool holdsNonEmptyFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return !error && size > 0;
}

MoveFailure copyLedger(const fs::path& oldRoot, const fs::path& newRoot) {
    const fs::path source = oldRoot / kLedgerFileName;
    const fs::path target = newRoot / kLedgerFileName;
    std::error_code error;
    // A ledger with content in the new folder stays in use. The two are not merged, and this is no
    // failure.
    if (!fs::exists(source, error) || holdsNonEmptyFile(target)) return std::nullopt;
    // An empty file holds no chain: the old vault's ledger takes its place in one step.
    return copyWhole(source, target, kLedgerFileName);
}

MoveFailure copyEntries(const fs::path& oldRoot, const fs::path& newRoot, const std::string& folderName) {
    const fs::path source = oldRoot / folderName;
    const fs::path target = newRoot / folderName;
    std::error_code error;
    // A vault without this folder has nothing to bring over, which counts as success.
    if (!fs::is_directory(source, error)) return std::nullopt;
    fs::create_directories(target, error);
    if (error) return notCopied(folderName, error);
    MoveFailure failure;
    fs::directory_iterator entries(source, error);
    if (error) return notCopied(folderName, error);
    for (const fs::directory_entry& entry : entries) {
        const fs::path destination = target / entry.path().filename();
        std::error_code exists;
        // Works by name at the top level: a folder that already exists is skipped whole, not
        // merged. Links are not followed, so a dangling link also keeps its place.
        if (fs::symlink_status(destination, exists).type() != fs::file_type::not_found) continue;
        keepFirst(failure, copyWhole(entry.path(), destination, folderName + "/" + entry.path().filename().string()));
    }
    return failure;
}

MoveFailure copySaveIndex(const fs::path& oldRoot, const fs::path& newRoot) {
    const std::string item = ledger::kSaveIndexFileName;
    const fs::path source = oldRoot / item;
    const fs::path target = newRoot / item;
    std::error_code error;
    if (!fs::exists(source, error) || fs::exists(target, error)) return std::nullopt;
    const std::optional<std::string> text = files::readWholeFile(source);
    if (!text) return item + " could not be read";
    const ledger::DecodedSaveIndex decoded = ledger::decodeSaveIndex(*text);
    // An index that does not decode whole goes over as it is, for its own reader to set aside.
    if (!decoded.complete()) return copyWhole(source, target, item);
    const std::string oldPrefix = withTrailingSlash(oldRoot);
    const std::string newPrefix = withTrailingSlash(newRoot);
    ledger::SaveIndex moved = decoded.records;
    for (auto& [key, record] : moved) {
        // Only paths inside the old vault are changed: with roots "/a" and "/b", "/a/Saves/x"
        // becomes "/b/Saves/x". Other paths stay as they are.
        if (record.vaultLatestPath.starts_with(oldPrefix)) {
            record.vaultLatestPath = newPrefix + record.vaultLatestPath.substr(oldPrefix.size());
        }
    }
    try {
        patchers::localFileSystem().writeAtomically(target, ledger::encodeSaveIndex(moved), 0644);
    } catch (const fs::filesystem_error& failure) {
        return notCopied(item, failure.code());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> copyVaultContent(const fs::path& oldRoot, const fs::path& newRoot) {
    const fs::path from = resolved(oldRoot);
    const fs::path to = resolved(newRoot);
    if (from == to) return std::nullopt;
    // Refused because the vault would then be copied into a part of itself.
    if (to.string().starts_with(withTrailingSlash(from))) return "it lies inside the current vault";
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return "the folder could not be made: " + error.message();
    // Each step runs even if an earlier one failed, and only the first failure is reported. Items
    // already copied stay in the new folder.
    MoveFailure failure = copyLedger(from, to);
    keepFirst(failure, copyEntries(from, to, "Saves"));
    keepFirst(failure, copyEntries(from, to, "Achievements"));
    keepFirst(failure, copySaveIndex(from, to));
    return failure;
}

}  // namespace tolvane::app::gamer
