#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/import/ImportedGame.h"
#include "app/platform/secrets/SecretStore.h"
#include "core/ledger/GamerLevelStatus.h"
#include "core/ledger/LocalProgress.h"
#include "core/ledger/ProfileLedger.h"
#include "core/ledger/VaultRecord.h"
#include "core/patchers/FileSystem.h"

namespace tolvane::app::gamer {

// The gamer profile: the ledger's signing key in the keyring, the sealed profile ledger in the saves vault
// (verified at start and whenever the vault moves, appended to under the vault's lock), the profile
// preferences, and the verified play sessions measured on the monotonic clock. One instance a process
// (`shared()`); tests build their own with their own vault, secret store and clocks. Lives on the GUI thread.
class TolvaneProfileManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hideProfileLevel READ hideProfileLevel WRITE setHideProfileLevel NOTIFY hideProfileLevelChanged)
    Q_PROPERTY(
        QString customProfileName READ customProfileName WRITE setCustomProfileName NOTIFY customProfileNameChanged)
    Q_PROPERTY(bool autoBackupSaves READ autoBackupSaves WRITE setAutoBackupSaves NOTIFY autoBackupSavesChanged)
    Q_PROPERTY(QString vaultRootPath READ vaultRootPath NOTIFY vaultRootChanged)
    Q_PROPERTY(QString lastVaultSyncNote READ lastVaultSyncNote NOTIFY lastVaultSyncNoteChanged)
    Q_PROPERTY(bool isSyncingVault READ isSyncingVault NOTIFY isSyncingVaultChanged)
    Q_PROPERTY(int verifiedEntryCount READ verifiedEntryCount NOTIFY ledgerChanged)
    Q_PROPERTY(int rejectedTamperedCount READ rejectedTamperedCount NOTIFY ledgerChanged)

public:
    struct Services {
        // The default vault when no folder is chosen.
        std::function<std::filesystem::path()> defaultVaultRoot;
        std::shared_ptr<secrets::SecretStore> secrets;
        // Seconds on a clock that does not move with the wall clock and stops while the machine sleeps.
        std::function<double()> uptimeSeconds;
        std::function<std::chrono::system_clock::time_point()> now;
        // The file operations of the ledger's appends; the machine's own when absent.
        patchers::FileSystem* files = nullptr;
    };

    // The keyring item of the ledger's signing key.
    static constexpr const char* kKeyService = "tolvane-studio.ledger.key";
    static constexpr const char* kKeyAccount = "iaeznuy-bjbl-w9";
    static constexpr qsizetype kKeyBytes = 32;

    // The process's instance: the support folder's vault and the desktop keyring.
    static TolvaneProfileManager& shared();

    // Reads the preferences, makes the vault folders, loads the save index, verifies the ledger and ends an open
    // session when the application quits.
    explicit TolvaneProfileManager(Services services, QObject* parent = nullptr);
    ~TolvaneProfileManager() override;

    bool hideProfileLevel() const { return hideProfileLevel_; }
    void setHideProfileLevel(bool hide);
    QString customProfileName() const { return customProfileName_; }
    void setCustomProfileName(const QString& name);
    bool autoBackupSaves() const { return autoBackupSaves_; }
    void setAutoBackupSaves(bool on);
    std::optional<QString> customVaultPath() const { return customVaultPath_; }

    std::filesystem::path vaultRoot() const;
    QString vaultRootPath() const;
    void ensureVaultDirectories() const;
    // The player's vault folder (absent or empty: the default). Each change is stored, makes the folders and
    // loads the new folder's save index and ledger.
    void setCustomVaultPath(std::optional<QString> path);
    // Moves the vault to the chosen folder, or back to the default one: the old vault's content is copied there
    // first, read back, and the old folder stays as it was. A folder inside the vault, or a copy that fails, is
    // refused: the vault stays where it was and the note says why, so nothing of it is left behind unseen.
    void chooseVaultFolder(const QString& path);
    void resetVaultFolderToDefault();

    QString lastVaultSyncNote() const { return lastVaultSyncNote_.value_or(QString()); }
    bool isSyncingVault() const { return isSyncingVault_; }
    const std::vector<ledger::SealedEntry>& verifiedEntries() const { return verifiedEntries_; }
    int verifiedEntryCount() const { return static_cast<int>(verifiedEntries_.size()); }
    int rejectedTamperedCount() const { return static_cast<int>(rejectedTamperedCount_); }
    std::optional<int> keychainUnavailableStatus() const { return keychainUnavailableStatus_; }
    // Why the ledger's key could not be had at the last try: the keyring could not be asked (locked or out of
    // reach), it has no key although a ledger exists (a new key would void that ledger), or its key is not 32
    // bytes long. None once the key was read or made.
    enum class LedgerKeyProblem { None, KeyringUnavailable, KeyMissing, KeyMalformed };
    LedgerKeyProblem ledgerKeyProblem() const { return ledgerKeyProblem_; }
    // The problem in a few words for a badge, and the note that says the ledger is kept and not verified; both
    // empty without a problem.
    QString ledgerKeyProblemBadge() const;
    QString ledgerKeyUnavailableNote() const;
    const ledger::SaveIndex& vaultSaveRecords() const { return vaultSaveRecords_; }

    // Reads and verifies the ledger file and publishes what holds. Without the key, or with a file that cannot
    // be read, the published state stays and the note says why.
    void reloadLedgerAndVerify();

    // Verified play sessions. A local session fingerprints the launched file in the background and records a
    // first launch of each fingerprint; any begin or end drops a fingerprint still on its way.
    void beginVerifiedLocalSession(const QString& gameKey, const QString& title, const QString& targetPath);
    void beginVerifiedConsoleOrWebSession(const QString& gameKey, const QString& title);
    // Seals the open session when it ran 30 s or more: 15 points an hour, 2 to 120 a session.
    void endVerifiedSessionIfNeeded();
    void recordVerifiedBinaryIfNew(const QString& gameKey, const QString& title, const QString& binarySHA256);

    // One imported game's verified play, save history and local achievements, from the entries that verified.
    ledger::LocalGameProgressSummary localGameProgress(const importer::ImportedGame& game) const;
    // The player's points and level from Steam's achievements, the imported games (installers left out) and
    // the console and web sessions.
    ledger::GamerLevelStatus computeGamerLevelStatus(
        const std::vector<steam::SteamAchievementProgress>& steamAchievements,
        std::optional<std::int64_t> steamPlayerLevel, std::function<std::string(std::uint32_t)> steamGameTitleLookup,
        const std::vector<importer::ImportedGame>& importedGames) const;

    // Backs the imported games' saves up into the vault, seals new executables and changed saves, and writes
    // each game's achievement mirror and the save index, off the GUI thread. One pass at a time: a call while
    // one runs does nothing. A pass that finds the vault moved when it returns drops its results.
    void syncVaultForImportedGames(const std::vector<importer::ImportedGame>& games,
                                   const std::filesystem::path& bottle, const std::string& windowsUser);

signals:
    void hideProfileLevelChanged();
    void customProfileNameChanged();
    void autoBackupSavesChanged();
    void vaultRootChanged();
    void lastVaultSyncNoteChanged();
    void isSyncingVaultChanged();
    void ledgerChanged();
    void ledgerKeyChanged();
    void vaultSaveRecordsChanged();
    // Emitted after a local session's fingerprint arrived and the session opened (tests wait on it).
    void verifiedSessionOpened();
    // Emitted when a vault pass has finished (or dropped its results).
    void vaultSyncFinished();

private:
    struct ActiveSession {
        QString gameKey;
        QString title;
        QString binarySHA256;
        double startUptime = 0;
        bool isConsoleOrWeb = false;
    };

    std::optional<std::vector<std::uint8_t>> resolveSigningKey();
    void appendSealedEvent(ledger::EventKind kind, const QString& gameKey, const QString& title,
                           const QString& binarySHA256, const QString& saveSHA256, std::int64_t durationSeconds,
                           std::int64_t requestedXP);
    void loadVaultSaveIndex();
    // Copies the vault into `target`; false, with the refusal in the note, when the vault cannot move there.
    bool moveVaultTo(const std::filesystem::path& target);
    void setNote(const QString& note);
    void setKeychainUnavailable(std::optional<int> status, LedgerKeyProblem problem);
    void publishLedger(std::vector<ledger::SealedEntry> entries, std::int64_t rejected);
    void setSyncingVault(bool syncing);
    struct DiscoveredSave;
    void applyVaultSync(const std::filesystem::path& root, std::vector<DiscoveredSave> items);

    Services services_;
    std::optional<QString> customVaultPath_;
    bool hideProfileLevel_ = false;
    QString customProfileName_;
    bool autoBackupSaves_ = true;
    std::vector<ledger::SealedEntry> verifiedEntries_;
    // The verified entries gathered by game, made again each time the entries are published.
    ledger::LedgerByGame ledgerByGame_;
    std::int64_t rejectedTamperedCount_ = 0;
    ledger::SaveIndex vaultSaveRecords_;
    std::optional<QString> lastVaultSyncNote_;
    bool isSyncingVault_ = false;
    std::optional<ActiveSession> activeSession_;
    std::uint64_t sessionNonce_ = 0;
    std::optional<std::vector<std::uint8_t>> cachedSigningKey_;
    std::optional<int> keychainUnavailableStatus_;
    LedgerKeyProblem ledgerKeyProblem_ = LedgerKeyProblem::None;
};

}  // namespace tolvane::app::gamer
