// The vault pass over the imported games, the game summaries and the level status.
#include <QLoggingCategory>

#include <map>
#include <set>

#include "app/artwork/ArtKeys.h"
#include "app/files/StateFiles.h"
#include "app/paths/Paths.h"
#include "app/profile/ExecutableFingerprint.h"
#include "app/profile/SaveBackup.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/threads/Background.h"
#include "core/ledger/LedgerDigest.h"
#include "core/ledger/SaveDiscovery.h"
#include "core/ledger/VaultRecord.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::gamer {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;

namespace {

// The key is made from the target path alone, so a game whose title is edited still finds its
// vault record and its ledger events.
std::string gameKeyOf(const ImportedGame& game) {
    return artwork::localArtKey(QString::fromStdString(game.targetPath)).toStdString();
}

// Kinds other than a console game or a Mac app are searched for as Windows games, so a kind added
// to the enum later lands there until it gets a case of its own.
ledger::SaveGameKind saveKindOf(ImportedGameKind kind) {
    switch (kind) {
    case ImportedGameKind::consoleGame: return ledger::SaveGameKind::consoleGame;
    case ImportedGameKind::macApp: return ledger::SaveGameKind::nativeProgram;
    default: return ledger::SaveGameKind::windowsGame;
    }
}

// Each game's folder and mirror name: its sanitised title, with a suffix from its key when an earlier game of
// the pass or another game's vault record already uses that name.
std::map<std::string, std::string> folderNames(const std::vector<ImportedGame>& games, const ledger::SaveIndex& index) {
    std::map<std::string, std::string> takenBy;
    for (const auto& [key, record] : index) {
        // A record's path ends in the game's folder and then `Latest`, so the parent's name is the
        // folder: ".../Saves/Racer/Latest" gives "Racer". Should two records share a name, emplace
        // keeps the first as its owner.
        takenBy.emplace(fs::path(record.vaultLatestPath).parent_path().filename().string(), key);
    }
    std::map<std::string, std::string> names;
    for (const ImportedGame& game : games) {
        const std::string key = gameKeyOf(game);
        // A target imported twice keeps the name from its first appearance, so both entries back
        // up into one folder.
        if (names.contains(key)) continue;
        std::string name = ledger::sanitizeFolderName(game.title);
        const auto owner = takenBy.find(name);
        // A game that owns the name through its own record keeps it plain, so its folder stays the
        // same from pass to pass. If "Racer" belongs to another key, this game gets "Racer-" and
        // the first 8 hex digits of its key's SHA-256, which depend on the key alone and therefore
        // also repeat in the next pass.
        if (owner != takenBy.end() && owner->second != key) name += "-" + ledger::sha256Hex(key).substr(0, 8);
        takenBy.emplace(name, key);
        names.emplace(key, name);
    }
    return names;
}

void writeMirror(const ledger::LocalGameProgressSummary& summary, const fs::path& folder, const std::string& name) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    statefiles::writeFile(folder / (name + ".json"), ledger::achievementMirrorText(summary));
}

}  // namespace

// One game's outcome, carried from the background work to applyVaultSync. `record` starts as the
// previous record and is replaced when a backup succeeds; `changed` is true only if that backup's
// content differed from the previous one.
struct TolvaneProfileManager::DiscoveredSave {
    ImportedGame game;
    std::string key;
    std::string folderName;
    std::optional<std::string> binaryHash;
    std::optional<ledger::SavedGameVaultRecord> record;
    bool changed = false;
};

// A game without a vault record still gets a summary: the null pointer tells the ledger side that
// no save has been backed up.
ledger::LocalGameProgressSummary TolvaneProfileManager::localGameProgress(const ImportedGame& game) const {
    const std::string key = gameKeyOf(game);
    const auto record = vaultSaveRecords_.find(key);
    return ledgerByGame_.progress(key, game.title, record == vaultSaveRecords_.end() ? nullptr : &record->second);
}

// Built afresh on each call from the records, verified entries and rejected count the manager
// holds at that moment, so a caller must ask again after any of them changes.
ledger::GamerLevelStatus TolvaneProfileManager::computeGamerLevelStatus(
    const std::vector<steam::SteamAchievementProgress>& steamAchievements, std::optional<std::int64_t> steamPlayerLevel,
    std::function<std::string(std::uint32_t)> steamGameTitleLookup,
    const std::vector<ImportedGame>& importedGames) const {
    std::vector<ledger::LocalGameProgressSummary> local;
    for (const ImportedGame& game : importedGames) {
        if (!game.isPlayableGame()) continue;
        const std::string key = gameKeyOf(game);
        const auto record = vaultSaveRecords_.find(key);
        local.push_back(
            ledgerByGame_.progress(key, game.title, record == vaultSaveRecords_.end() ? nullptr : &record->second));
    }
    return ledger::computeGamerLevelStatus({steamAchievements, steamPlayerLevel, std::move(steamGameTitleLookup), local,
                                            verifiedEntries_, rejectedTamperedCount_});
}

void TolvaneProfileManager::setSyncingVault(bool syncing) {
    if (syncing == isSyncingVault_) return;
    isSyncingVault_ = syncing;
    emit isSyncingVaultChanged();
}

void TolvaneProfileManager::syncVaultForImportedGames(const std::vector<ImportedGame>& games, const fs::path& bottle,
                                                      const std::string& windowsUser) {
    // A call during a running pass is dropped, not queued. The flag stays set through both
    // background steps, so two passes never write the same vault folders or the index at once.
    if (isSyncingVault_) return;
    setSyncingVault(true);
    const fs::path root = vaultRoot();
    std::vector<ImportedGame> playable;
    for (const ImportedGame& game : games) {
        if (game.isPlayableGame()) playable.push_back(game);
    }
    const ledger::SaveRoots roots{bottle, windowsUser, Paths::zentaris() / "Saves", Paths::support().parent_path()};
    // The work gets copies of the root, records and games, because the manager's own members may
    // change while it runs. Hashing and copying saves can take long, so nothing here touches the
    // manager; the second function hands it the result.
    inBackground(
        this,
        [root, previous = vaultSaveRecords_, playable, roots] {
            const std::map<std::string, std::string> names = folderNames(playable, previous);
            std::vector<DiscoveredSave> items;
            for (const ImportedGame& game : playable) {
                DiscoveredSave item{game,         gameKeyOf(game), names.at(gameKeyOf(game)),
                                    std::nullopt, std::nullopt,    false};
                std::error_code error;
                // A missing target, or one that is a folder such as a Mac app bundle, gets no
                // hash, and the error code keeps the check from throwing. Its saves are still
                // backed up.
                if (fs::is_regular_file(game.targetPath, error)) {
                    if (auto hash = fingerprintBinary(QString::fromStdString(game.targetPath))) {
                        item.binaryHash = hash->toStdString();
                    }
                }
                const auto old = previous.find(item.key);
                // The old record is both the fallback and the `previous` the backup compares with.
                // If no save folder is found or the backup fails, it stays in the item with
                // `changed` false, so the game still counts as recorded.
                if (old != previous.end()) item.record = old->second;
                const ledger::SaveSearch search{
                    saveKindOf(game.kind), game.title,
                    game.workingDirectory ? std::optional<fs::path>(*game.workingDirectory) : std::nullopt,
                    game.consoleSystemID};
                if (const std::optional<fs::path> folder = ledger::locateSaveDirectory(search, roots)) {
                    if (auto backup =
                            backupSaveDirectory({*folder, item.key, game.title, root / "Saves" / item.folderName,
                                                 item.record, std::chrono::system_clock::now()})) {
                        item.record = std::move(backup->record);
                        item.changed = backup->changed;
                    }
                }
                items.push_back(std::move(item));
            }
            return items;
        },
        [root](TolvaneProfileManager& manager, std::vector<DiscoveredSave> items) {
            manager.applyVaultSync(root, std::move(items));
        });
}

void TolvaneProfileManager::applyVaultSync(const fs::path& root, std::vector<DiscoveredSave> items) {
    // The vault was moved during the pass, so these records describe the former folder and are
    // dropped. The flag is cleared and the signal sent even so, or the page would show a sync that
    // never ends.
    if (vaultRoot() != root) {
        setSyncingVault(false);
        emit vaultSyncFinished();
        return;
    }
    int recorded = 0;
    int changed = 0;
    std::vector<std::pair<ledger::LocalGameProgressSummary, std::string>> mirrors;
    for (const DiscoveredSave& item : items) {
        const QString key = QString::fromStdString(item.key);
        const QString title = QString::fromStdString(item.game.title);
        if (item.binaryHash) recordVerifiedBinaryIfNew(key, title, QString::fromStdString(*item.binaryHash));
        if (item.record) {
            vaultSaveRecords_[item.key] = *item.record;
            ++recorded;
            const bool sealed = ledgerByGame_.hasSealedSave(item.key, item.record->combinedSHA256);
            if (item.changed) ++changed;
            // An unchanged save is sealed too when the ledger has no event for its digest, for
            // example because an earlier append failed after the copy was made. Such a save does
            // not raise `changed`, which counts new content only.
            if (item.changed || !sealed) {
                // "save-only" takes the place of the program's hash when the target could not be
                // fingerprinted.
                appendSealedEvent(ledger::EventKind::VerifiedSaveBackup, key, title,
                                  QString::fromStdString(item.binaryHash.value_or("save-only")),
                                  QString::fromStdString(item.record->combinedSHA256), 0, 0);
            }
        }
        // Made after the record is stored above, since localGameProgress looks it up in
        // vaultSaveRecords_; earlier, the mirror would show the previous backup.
        mirrors.emplace_back(localGameProgress(item.game), item.folderName);
    }
    emit vaultSaveRecordsChanged();
    // The records are copied after the loop, so the index holds this pass's results along with
    // those of games that were not part of it.
    inBackground(
        this,
        [root, mirrors = std::move(mirrors), records = vaultSaveRecords_] {
            for (const auto& [summary, name] : mirrors) writeMirror(summary, root / "Achievements", name);
            // With no playable games no mirror is written, so the root may not exist yet when the
            // index is saved.
            std::error_code ignored;
            fs::create_directories(root, ignored);
            statefiles::writeFile(root / ledger::kSaveIndexFileName, ledger::encodeSaveIndex(records));
            return true;
        },
        [root, recorded, changed](TolvaneProfileManager& manager, bool) {
            // The flag is cleared whichever vault is now in use, but the note is set only if the
            // root is still the one this pass wrote to.
            manager.setSyncingVault(false);
            if (manager.vaultRoot() == root) {
                const auto plural = [](int count) { return count == 1 ? QString() : QStringLiteral("s"); };
                // With 12 records of which 1 changed, the note reads "Backed up 1 updated save
                // profile into Vault (12 total)."; with none changed it reads "Vault verified: 12
                // game save profiles up to date."
                if (changed > 0) {
                    manager.setNote(QStringLiteral("Backed up %1 updated save profile%2 into Vault (%3 total).")
                                        .arg(changed)
                                        .arg(plural(changed))
                                        .arg(recorded));
                } else if (recorded > 0) {
                    manager.setNote(QStringLiteral("Vault verified: %1 game save profile%2 up to date.")
                                        .arg(recorded)
                                        .arg(plural(recorded)));
                } else {
                    manager.setNote(QStringLiteral("Vault ready at ") +
                                    QString::fromStdString(root.filename().string()) + QStringLiteral("/."));
                }
            }
            emit manager.vaultSyncFinished();
        });
}

}  // namespace tolvane::app::gamer
