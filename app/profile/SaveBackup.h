#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/ledger/LedgerDigest.h"
#include "core/ledger/VaultRecord.h"

// Copies a game's save folder into its folder of the vault: `Latest` holds the current copy, `Snapshots` one
// dated copy for each content that differed from the previous backup (the newest 25). Runs off the GUI thread.
namespace tolvane::app::gamer {

inline constexpr std::uintmax_t kLargestSaveFile = 64ull * 1024 * 1024 - 1;
inline constexpr std::uintmax_t kLargestSaveBackup = 128ull * 1024 * 1024;
inline constexpr std::size_t kSnapshotsKept = 25;

struct SaveBackupRequest {
    std::filesystem::path source;
    std::string gameKey;
    std::string gameTitle;
    // The game's folder in the vault's `Saves` folder.
    std::filesystem::path gameFolder;
    std::optional<ledger::SavedGameVaultRecord> previous;
    std::chrono::system_clock::time_point now;
};

struct SaveBackupResult {
    ledger::SavedGameVaultRecord record;
    bool changed = false;
};

// The digest of a backup's content: for each file in path order, its relative path and its bytes, each preceded
// by its length as 8 little-endian bytes, so no two different trees share a digest by shifting bytes between a
// name and a content.
class SaveContentDigest {
public:
    // A file given in pieces: its path and size, then its bytes.
    void beginFile(std::string_view relativePath, std::uintmax_t size);
    void addBytes(std::string_view bytes);
    void addFile(std::string_view relativePath, std::string_view bytes);
    std::string hex();

private:
    void addLength(std::uintmax_t length);
    ledger::Sha256 hash_;
};

// None when the folder cannot be walked, holds no file that qualifies (regular, 1 byte to just under 64 MiB,
// not hidden, no symbolic link, inside the folder), a file cannot be read, the total passes 128 MiB, or a write
// into the vault fails; the vault is then as it was. The new content's snapshot is made before `Latest` is
// replaced, so no content lives only in `Latest`.
std::optional<SaveBackupResult> backupSaveDirectory(const SaveBackupRequest& request);

}  // namespace tolvane::app::gamer
