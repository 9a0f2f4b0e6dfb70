/*
 * Holds the player's profile on top of three stores: the preferences, the keyring and the vault
 * folder. The vault root is worked out from the chosen path on each use, so a change of folder has
 * to be followed by loading the index and ledger again. Reading and appending the ledger both
 * start at resolveSigningKey, and without a key neither goes near the ledger file. A play session
 * is kept in memory until it ends, and is then turned into points and appended as a sealed event.
 * Entries that verified go through publishLedger, which keeps the list, the per-game view and the
 * rejected count in step.
 */
#include "app/profile/TolvaneProfileManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>

#include <cmath>
#include <system_error>

#include "app/files/StateFiles.h"
#include "app/paths/Paths.h"
#include "app/profile/ExecutableFingerprint.h"
#include "app/profile/SealedLedgerFile.h"
#include "app/profile/VaultMove.h"
#include "app/settings/Defaults.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/files/WholeFile.h"
#include "core/ledger/VaultRecord.h"
#include "core/patchers/FileSystem.h"
#include "core/text/PlatformWording.h"
#include "core/text/Utf8.h"

namespace tolvane::app::gamer {
namespace {

Q_LOGGING_CATEGORY(profileLog, "tolvane.profile")

namespace fs = std::filesystem;

constexpr double kShortestSealedSession = 30;
// At this rate one point takes 240 s. The lower bound therefore decides for sessions under ten
// minutes, and the upper one from about eight hours on.
constexpr std::int64_t kPointsPerHour = 15;
constexpr std::int64_t kFewestSessionPoints = 2;
constexpr std::int64_t kMostSessionPoints = 120;
// Codes of a key that the keyring cannot give, beside the keyring's own.
constexpr int kKeyMalformed = 4;
constexpr int kKeyMissingForExistingLedger = 5;

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

TolvaneProfileManager& TolvaneProfileManager::shared() {
    // Created on the first call and not deleted, so its destructor does not run at exit. An open
    // session is sealed through the aboutToQuit connection instead.
    static TolvaneProfileManager* instance = new TolvaneProfileManager(Services{
        [] { return Paths::support() / "Vault"; },
        std::shared_ptr<secrets::SecretStore>(secrets::makeSecretServiceStore()),
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
        [] { return std::chrono::system_clock::now(); },
    });
    return *instance;
}

TolvaneProfileManager::TolvaneProfileManager(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // An empty stored path counts as no choice, the same rule as in setCustomVaultPath.
    if (std::optional<QString> path = Defaults::read(prefs::kVaultDirectoryPath); path && !path->isEmpty()) {
        customVaultPath_ = std::move(path);
    }
    // The fields are set directly rather than through the setters, which would write the values
    // just read back to the preferences and emit change signals.
    hideProfileLevel_ = Defaults::read(prefs::kHideProfileLevel);
    customProfileName_ = Defaults::read(prefs::kGamerProfileName).value_or(QString());
    autoBackupSaves_ = Defaults::read(prefs::kAutoBackupSaves);
    // The next three calls go through vaultRoot(), so the chosen path must be in place before
    // them.
    ensureVaultDirectories();
    loadVaultSaveIndex();
    reloadLedgerAndVerify();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Quitting seals a session that is still open. When it has already been ended, the slot
        // finds none and adds nothing.
        connect(application, &QCoreApplication::aboutToQuit, this, &TolvaneProfileManager::endVerifiedSessionIfNeeded);
    }
}

TolvaneProfileManager::~TolvaneProfileManager() = default;

// Preferences ---------------------------------------------------------------------------------------------

void TolvaneProfileManager::setHideProfileLevel(bool hide) {
    // An unchanged value neither writes the preference nor emits, which also stops a two-way
    // binding from going round in circles. The two setters below do the same.
    if (hide == hideProfileLevel_) return;
    hideProfileLevel_ = hide;
    Defaults::write(prefs::kHideProfileLevel, hide);
    emit hideProfileLevelChanged();
}

void TolvaneProfileManager::setCustomProfileName(const QString& name) {
    if (name == customProfileName_) return;
    customProfileName_ = name;
    Defaults::write(prefs::kGamerProfileName, name);
    emit customProfileNameChanged();
}

void TolvaneProfileManager::setAutoBackupSaves(bool on) {
    if (on == autoBackupSaves_) return;
    autoBackupSaves_ = on;
    Defaults::write(prefs::kAutoBackupSaves, on);
    emit autoBackupSavesChanged();
}

// The vault --------------------------------------------------------------------------------------------------

fs::path TolvaneProfileManager::vaultRoot() const {
    if (customVaultPath_ && !customVaultPath_->isEmpty()) return fs::path(utf8(*customVaultPath_));
    return services_.defaultVaultRoot();
}

QString TolvaneProfileManager::vaultRootPath() const { return QString::fromStdString(vaultRoot().string()); }

void TolvaneProfileManager::ensureVaultDirectories() const {
    const fs::path root = vaultRoot();
    // Errors are dropped here, so a folder that could not be made shows up later, when something
    // is read from it or written to it.
    for (const fs::path& folder : {root, root / "Saves", root / "Achievements"}) {
        std::error_code ignored;
        fs::create_directories(folder, ignored);
    }
}

// Switches to the folder without copying anything. Callers that want the old content brought along
// run moveVaultTo first.
void TolvaneProfileManager::setCustomVaultPath(std::optional<QString> path) {
    if (path && path->isEmpty()) path.reset();
    if (path) {
        Defaults::write(prefs::kVaultDirectoryPath, *path);
    } else {
        Defaults::remove(prefs::kVaultDirectoryPath);
    }
    // The new path must be set before the signal, because listeners read vaultRootPath() again,
    // and before the loads below, which would otherwise read the old folder.
    customVaultPath_ = std::move(path);
    emit vaultRootChanged();
    ensureVaultDirectories();
    loadVaultSaveIndex();
    reloadLedgerAndVerify();
}

void TolvaneProfileManager::chooseVaultFolder(const QString& path) {
    if (path.isEmpty()) return;
    // The copy comes first, while vaultRoot() still names the old folder. If it is refused,
    // neither the preference nor the current path has changed.
    if (!moveVaultTo(fs::path(utf8(path)))) return;
    setCustomVaultPath(path);
    // Set last, so it replaces any note the reload has just left.
    setNote(QStringLiteral("Vault folder updated to ") + path + QStringLiteral("."));
}

void TolvaneProfileManager::resetVaultFolderToDefault() {
    if (!moveVaultTo(services_.defaultVaultRoot())) return;
    setCustomVaultPath(std::nullopt);
    setNote(QStringLiteral("Vault folder reset to default Application Support location."));
}

bool TolvaneProfileManager::moveVaultTo(const fs::path& target) {
    // No refusal means success, which includes a target that is the current vault already.
    const std::optional<std::string> refusal = copyVaultContent(vaultRoot(), target);
    if (!refusal) return true;
    setNote(QStringLiteral("Vault could not be copied to ") + QString::fromStdString(target.string()) +
            QStringLiteral(" (") + QString::fromStdString(*refusal) + QStringLiteral(") — it stays at ") +
            vaultRootPath() + QStringLiteral("."));
    return false;
}

void TolvaneProfileManager::loadVaultSaveIndex() {
    const fs::path file = vaultRoot() / ledger::kSaveIndexFileName;
    ledger::SaveIndex records;
    std::error_code error;
    // No index file is a normal state, as in a new vault, and gives empty records.
    if (fs::exists(file, error)) {
        const std::optional<std::string> text = files::readWholeFile(file);
        ledger::DecodedSaveIndex decoded = ledger::decodeSaveIndex(text.value_or(std::string()));
        // What decoded stays in use; the file itself is kept beside, so the next index write loses nothing.
        if (!decoded.isObject) {
            statefiles::moveAside(file, "is not a save index");
        } else if (decoded.droppedRecords > 0) {
            statefiles::copyAside(file, decoded.droppedRecords);
        }
        records = std::move(decoded.records);
    }
    // Assigned even when empty, so that moving to a vault without an index clears the records of
    // the previous one.
    vaultSaveRecords_ = std::move(records);
    emit vaultSaveRecordsChanged();
}

// The signing key ------------------------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> TolvaneProfileManager::resolveSigningKey() {
    // Only a key that was read or stored is cached. A failure is not, so the next call asks the
    // keyring again and recovers once it has been unlocked.
    if (cachedSigningKey_) return cachedSigningKey_;
    const QString service = QString::fromLatin1(kKeyService);
    const QString account = QString::fromLatin1(kKeyAccount);
    const secrets::SecretLookup found = services_.secrets->lookup(service, account);
    // The lookup has three outcomes: the keyring could not answer, it gave bytes, or it answered
    // that there is no such item. Only the last may lead to a new key.
    if (const auto* unavailable = std::get_if<secrets::SecretUnavailable>(&found)) {
        qCInfo(profileLog).noquote() << "The ledger key cannot be read:" << unavailable->reason;
        setKeychainUnavailable(unavailable->code, LedgerKeyProblem::KeyringUnavailable);
        return std::nullopt;
    }
    QByteArray key;
    if (const auto* bytes = std::get_if<QByteArray>(&found)) {
        if (bytes->size() != kKeyBytes) {
            // Replacing it would void every entry signed with it: the item stays as it is.
            qCWarning(profileLog) << "The keyring's ledger key is not" << kKeyBytes << "bytes long; left untouched";
            setKeychainUnavailable(kKeyMalformed, LedgerKeyProblem::KeyMalformed);
            return std::nullopt;
        }
        key = *bytes;
    } else {
        // A new key could not verify entries signed with the lost one, so a key is made only for a
        // vault that holds no ledger yet.
        if (vaultHoldsLedger(vaultRoot())) {
            qCWarning(profileLog) << "The keyring has no ledger key but the vault holds a ledger; no new key is made";
            setKeychainUnavailable(kKeyMissingForExistingLedger, LedgerKeyProblem::KeyMissing);
            return std::nullopt;
        }
        // The generator fills whole 32-bit words, here eight of them. The key length must stay a
        // multiple of four for the end pointer to fall on a word.
        key.resize(kKeyBytes);
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                             reinterpret_cast<quint32*>(key.data() + key.size()));
        // The key must be in the keyring before it is used. Entries signed with a key that was not
        // stored could not be verified after a restart.
        if (const std::optional<secrets::SecretUnavailable> refused =
                services_.secrets->store(service, account, QStringLiteral("Tolvane Studio ledger key"), key)) {
            qCWarning(profileLog).noquote() << "The new ledger key could not be stored:" << refused->reason;
            setKeychainUnavailable(refused->code, LedgerKeyProblem::KeyringUnavailable);
            return std::nullopt;
        }
    }
    cachedSigningKey_ = std::vector<std::uint8_t>(key.begin(), key.end());
    // Clears a problem left by an earlier try, so the badge goes away once the key is there.
    setKeychainUnavailable(std::nullopt, LedgerKeyProblem::None);
    return cachedSigningKey_;
}

void TolvaneProfileManager::setKeychainUnavailable(std::optional<int> status, LedgerKeyProblem problem) {
    // The status is updated even when the problem stays the same, but the signal follows the
    // problem alone. A different code for the same problem is stored without a signal.
    keychainUnavailableStatus_ = status;
    if (problem == ledgerKeyProblem_) return;
    ledgerKeyProblem_ = problem;
    emit ledgerKeyChanged();
}

QString TolvaneProfileManager::ledgerKeyProblemBadge() const {
    switch (ledgerKeyProblem_) {
    case LedgerKeyProblem::None: return {};
    case LedgerKeyProblem::KeyringUnavailable:
        return qtText(tolvane::text::platformWordingOfFixedText("Keychain Locked"));
    case LedgerKeyProblem::KeyMissing: return QStringLiteral("Ledger Key Missing");
    case LedgerKeyProblem::KeyMalformed: return QStringLiteral("Ledger Key Damaged");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new problem is not handled.
    return {};
}

// The ledger ------------------------------------------------------------------------------------------------

void TolvaneProfileManager::setNote(const QString& note) {
    if (lastVaultSyncNote_ == note) return;
    lastVaultSyncNote_ = note;
    emit lastVaultSyncNoteChanged();
}

// Replaces the whole published state at once. The per-game view is built from the member, since
// the parameter has been moved from by then, and the signal comes last so that listeners see all
// three values agree.
void TolvaneProfileManager::publishLedger(std::vector<ledger::SealedEntry> entries, std::int64_t rejected) {
    verifiedEntries_ = std::move(entries);
    ledgerByGame_ = ledger::LedgerByGame(verifiedEntries_);
    rejectedTamperedCount_ = rejected;
    emit ledgerChanged();
}

QString TolvaneProfileManager::ledgerKeyUnavailableNote() const {
    switch (ledgerKeyProblem_) {
    case LedgerKeyProblem::None: return {};
    case LedgerKeyProblem::KeyringUnavailable:
        return qtText(tolvane::text::platformWordingOfFixedText(
            "macOS Keychain is locked — sealed ledger preserved without modification."));
    case LedgerKeyProblem::KeyMissing:
        return qtText(tolvane::text::platformWordingOfFixedText(
            "The Keychain holds no ledger key while a sealed ledger exists — ledger preserved without modification, "
            "no new key made."));
    case LedgerKeyProblem::KeyMalformed:
        return qtText(tolvane::text::platformWordingOfFixedText(
            "The Keychain's ledger key is damaged — sealed ledger preserved without modification."));
    }
    return {};
}

// Leaves the published entries alone when the key or the file cannot be had, because neither says
// anything about the entries. A missing file does say something: the vault has no ledger, so an
// empty one is published.
void TolvaneProfileManager::reloadLedgerAndVerify() {
    const std::optional<std::vector<std::uint8_t>> key = resolveSigningKey();
    if (!key) {
        setNote(ledgerKeyUnavailableNote());
        return;
    }
    const LedgerFileReading reading = readLedgerFile(vaultRoot());
    switch (reading.state) {
    case LedgerFileReading::State::Missing: publishLedger({}, 0); return;
    case LedgerFileReading::State::Unreadable:
        setNote(QStringLiteral("Sealed ledger is temporarily unreadable — existing verified state preserved."));
        return;
    case LedgerFileReading::State::Read: break;
    }
    // The note does not end the check. The bytes are still verified, and whatever holds is
    // published along with the rejected count.
    if (!tolvane::text::isValidUtf8(reading.bytes)) {
        setNote(QStringLiteral("Sealed ledger contains invalid UTF-8 bytes and failed integrity verification."));
    }
    ledger::VerificationResult result = ledger::verifyLedgerText(reading.bytes, *key);
    publishLedger(std::move(result.verifiedEntries), result.rejectedCount);
}

void TolvaneProfileManager::appendSealedEvent(ledger::EventKind kind, const QString& gameKey, const QString& title,
                                              const QString& binarySHA256, const QString& saveSHA256,
                                              std::int64_t durationSeconds, std::int64_t requestedXP) {
    // Without a key the event is dropped, not queued, and the note tells the player so.
    const std::optional<std::vector<std::uint8_t>> key = resolveSigningKey();
    if (!key) {
        switch (ledgerKeyProblem_) {
        case LedgerKeyProblem::KeyMissing:
            setNote(qtText(tolvane::text::platformWordingOfFixedText(
                "The Keychain holds no ledger key — event skipped to protect sealed ledger.")));
            return;
        case LedgerKeyProblem::KeyMalformed:
            setNote(qtText(tolvane::text::platformWordingOfFixedText(
                "The Keychain's ledger key is damaged — event skipped to protect sealed ledger.")));
            return;
        // resolveSigningKey names a problem each time it returns no key, so None is listed only to
        // make the switch complete.
        case LedgerKeyProblem::None:
        case LedgerKeyProblem::KeyringUnavailable:
            setNote(qtText(tolvane::text::platformWordingOfFixedText(
                "macOS Keychain unavailable — event skipped to protect sealed ledger.")));
            return;
        }
    }
    // The folders may have been removed since the start, so they are made again before each
    // append.
    ensureVaultDirectories();
    // Read once, so the entry's time and the time handed to the append are the same moment.
    const auto now = services_.now();
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const ledger::SealRequest request{
        seconds, kind, utf8(gameKey), utf8(title), utf8(binarySHA256), utf8(saveSHA256), durationSeconds, requestedXP};
    LedgerAppend appended = appendToLedgerFile(
        vaultRoot(), request, *key, services_.files != nullptr ? *services_.files : patchers::localFileSystem(), now);
    switch (appended.outcome) {
    // The append hands back the entries to publish, so the ledger is not read again here, and the
    // rejected count returns to zero.
    case LedgerAppend::Outcome::Written: publishLedger(std::move(appended.entries), 0); return;
    case LedgerAppend::Outcome::Unreadable:
        setNote(QStringLiteral("Sealed ledger is temporarily unreadable — existing verified state preserved."));
        return;
    case LedgerAppend::Outcome::SetAsideFailed:
    case LedgerAppend::Outcome::WriteFailed:
        setNote(QStringLiteral("Could not persist sealed ledger event: ") + QString::fromStdString(appended.reason));
        return;
    }
}

// Verified play sessions ----------------------------------------------------------------------------------

void TolvaneProfileManager::beginVerifiedLocalSession(const QString& gameKey, const QString& title,
                                                      const QString& targetPath) {
    // Seals the previous session first, so that two sessions do not overlap and its time is not
    // lost.
    endVerifiedSessionIfNeeded();
    const std::uint64_t nonce = ++sessionNonce_;
    // Taken before the fingerprint is computed, so the time spent reading a large executable still
    // counts as play.
    const double start = services_.uptimeSeconds();
    // The background step works on its own copy of the path and does not touch the manager. The
    // session is opened in the second step, once the fingerprint is there.
    inBackground(
        this, [targetPath] { return fingerprintBinary(targetPath).value_or(QStringLiteral("unknown")); },
        [nonce, start, gameKey, title](TolvaneProfileManager& manager, const QString& fingerprint) {
            // A later begin or end has moved the nonce on, so this result belongs to a launch that
            // is over. From zero, a first begin gets 2 and a second one 4; the first fingerprint
            // then arrives with 2 and is dropped.
            if (manager.sessionNonce_ != nonce) return;
            manager.activeSession_ = ActiveSession{gameKey, title, fingerprint, start, false};
            manager.recordVerifiedBinaryIfNew(gameKey, title, fingerprint);
            emit manager.verifiedSessionOpened();
        });
}

void TolvaneProfileManager::beginVerifiedConsoleOrWebSession(const QString& gameKey, const QString& title) {
    endVerifiedSessionIfNeeded();
    ++sessionNonce_;
    // There is no local executable to fingerprint, so the session opens at once with a fixed word
    // in its place, and no binary entry is recorded.
    activeSession_ = ActiveSession{gameKey, title, QStringLiteral("runtime-hosted"), services_.uptimeSeconds(), true};
}

void TolvaneProfileManager::endVerifiedSessionIfNeeded() {
    // Raised even when no session is open, since a fingerprint may still be on its way and would
    // otherwise open a session after its end.
    ++sessionNonce_;
    // The member is emptied before anything is sealed, so a second call cannot seal the same
    // session again.
    const std::optional<ActiveSession> session = std::exchange(activeSession_, std::nullopt);
    if (!session) return;
    const double elapsed = std::max(0.0, services_.uptimeSeconds() - session->startUptime);
    const std::int64_t seconds = std::llround(elapsed);
    if (seconds < kShortestSealedSession) return;
    // For example, 30 s gives 0.125, rounds to 0 and is raised to 2; two hours give 30; ten hours
    // give 150 and are cut to 120.
    const std::int64_t points = std::clamp<std::int64_t>(
        std::llround(static_cast<double>(seconds) / 3600.0 * kPointsPerHour), kFewestSessionPoints, kMostSessionPoints);
    appendSealedEvent(
        session->isConsoleOrWeb ? ledger::EventKind::ConsoleOrWebSession : ledger::EventKind::VerifiedSession,
        session->gameKey, session->title, session->binarySHA256, QString(), seconds, points);
}

void TolvaneProfileManager::recordVerifiedBinaryIfNew(const QString& gameKey, const QString& title,
                                                      const QString& binarySHA256) {
    // A file that could not be fingerprinted comes as "unknown", which identifies no executable
    // and must not enter the ledger.
    if (binarySHA256.isEmpty() || binarySHA256 == QStringLiteral("unknown")) return;
    // Looks at the published entries, so a fingerprint whose append failed is tried again at the
    // next launch. A changed executable has a new fingerprint and gets an entry of its own.
    if (ledgerByGame_.hasVerifiedBinary(utf8(gameKey), utf8(binarySHA256))) return;
    appendSealedEvent(ledger::EventKind::VerifiedBinary, gameKey, title, binarySHA256, QString(), 0, 0);
}

}  // namespace tolvane::app::gamer
