/*
 * Exercises a profile manager through an injected vault path, keyring, clocks and file system, so
 * that sessions, failures and restarts run without waiting or touching real user data. A test
 * plays a session by beginning it, moving the fake uptime forward and ending it, then compares the
 * manager's in-memory entries and notes with the ledger bytes on disk. Building a second manager
 * over the same fixture acts as a restart, because vault and keyring outlive the first.
 * Fingerprinting and vault passes finish later, so those tests wait for a signal before they check
 * results. The last test leaves the manager out and lets two forked processes append to one ledger
 * directly.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <ostream>
#include <string>

#include "app/profile/SealedLedgerFile.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/ledger/LedgerDigest.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/app/profile/ProfileRecords.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using testing::importedGame;
using tolvane::testing::FakeSecretStore;
using tolvane::testing::FaultyFileSystem;
using tolvane::testing::TempDir;

// The service and account pair under which the fake keyring files the ledger key. Tests use it
// both to read the key and to plant a bad one, so it has to be built from the manager's own
// constants.
const QString kService = QString::fromLatin1(TolvaneProfileManager::kKeyService);
const QString kAccount = QString::fromLatin1(TolvaneProfileManager::kKeyAccount);

// Owns what a manager depends on. The services capture this fixture and point at its members, so a
// manager must be gone before the fixture is; the tests ensure that by holding managers in local
// variables.
class ProfileManagerTest : public ::testing::Test {
protected:
    // Each call loads the ledger and key afresh from the shared vault and keyring. The clock
    // lambdas read their fields at call time, so a test can change the time under a live manager
    // by assigning to the field.
    std::unique_ptr<TolvaneProfileManager> makeManager() {
        return std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
            [this] { return vault(); }, secrets, [this] { return uptime; },
            [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(wallClock)); }, &files});
    }
    fs::path vault() const { return home.path() / "Vault"; }
    fs::path ledgerFile() const { return vault() / kLedgerFileName; }
    std::string ledgerBytes() const { return tolvane::testing::readFile(ledgerFile()); }
    // Needs a manager to have run first: at() throws if no key is stored yet. The bytes are copied
    // into the unsigned vector that the ledger verifier takes.
    std::vector<std::uint8_t> storedKey() const {
        const QByteArray key = secrets->items.at({kService, kAccount});
        return {key.begin(), key.end()};
    }
    // Plays a console session of `seconds` on the fake uptime clock.
    void playConsole(TolvaneProfileManager& manager, double seconds) {
        manager.beginVerifiedConsoleOrWebSession(QStringLiteral("console:nes:Zap"), QStringLiteral("Zap"));
        // Only uptime moves. The wall clock stands still, so sessions played in a row carry the
        // same timestamp and count toward the same day.
        uptime += seconds;
        manager.endVerifiedSessionIfNeeded();
    }

    TempDir home;
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    FaultyFileSystem files;
    double uptime = 1000;
    std::int64_t wallClock = 1'765'843'200;
};

// Construction alone must make the key and the vault folders but no ledger file; the file appears
// with the first sealed event.
TEST_F(ProfileManagerTest, FirstRunMakesAKeyAndTheFirstEventStartsTheChain) {
    const auto manager = makeManager();
    ASSERT_EQ(secrets->items.size(), 1u);
    EXPECT_EQ(secrets->items.begin()->second.size(), 32);
    EXPECT_TRUE(fs::is_directory(vault() / "Saves"));
    EXPECT_TRUE(fs::is_directory(vault() / "Achievements"));
    EXPECT_FALSE(fs::exists(ledgerFile()));
    EXPECT_EQ(manager->lastVaultSyncNote(), QString());

    playConsole(*manager, 3600);
    // Checks the file from its bytes and the stored key, independently of the manager. The
    // comparison with verifiedEntries() further down then shows that memory and disk agree.
    const ledger::VerificationResult onDisk = ledger::verifyLedgerText(ledgerBytes(), storedKey());
    ASSERT_EQ(onDisk.verifiedEntries.size(), 1u);
    EXPECT_TRUE(onDisk.isIntact());
    EXPECT_EQ(onDisk.verifiedEntries[0].seq, 0);
    // The first entry has no predecessor to hash, so a fixed marker takes the place of the
    // previous hash, and numbering starts at 0.
    EXPECT_EQ(onDisk.verifiedEntries[0].prevHash, ledger::kChainStartMarker);
    EXPECT_EQ(onDisk.verifiedEntries[0].kind, ledger::EventKind::ConsoleOrWebSession);
    EXPECT_EQ(onDisk.verifiedEntries[0].xpDelta, 15);
    EXPECT_EQ(onDisk.verifiedEntries[0].timestampEpoch, wallClock);
    EXPECT_EQ(manager->verifiedEntries(), onDisk.verifiedEntries);
    // The key's bytes are in no file of the vault.
    const QByteArray key = secrets->items.begin()->second;
    EXPECT_EQ(ledgerBytes().find(key.toStdString()), std::string::npos);
}

// One row of the points table. An empty points value means the session is too short to be sealed
// at all, which differs from being sealed with 0 points.
struct SessionCase {
    const char* name;
    double seconds;
    std::optional<std::int64_t> points;

    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in its
    // output instead of a dump of the struct's bytes.
    friend void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }
};

class SessionPoints : public ProfileManagerTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionPoints, SealFifteenAnHourWithinTwoToOneHundredTwenty) {
    const auto manager = makeManager();
    playConsole(*manager, GetParam().seconds);
    // A session that is too short leaves no trace: no entry in memory, and no ledger file created
    // for it.
    if (!GetParam().points) {
        EXPECT_TRUE(manager->verifiedEntries().empty());
        EXPECT_FALSE(fs::exists(ledgerFile()));
        return;
    }
    ASSERT_EQ(manager->verifiedEntries().size(), 1u);
    EXPECT_EQ(manager->verifiedEntries()[0].xpDelta, *GetParam().points);
    // Durations are sealed as rounded seconds. llround rounds halves away from zero, so 29.5 is
    // stored as 30.
    EXPECT_EQ(manager->verifiedEntries()[0].durationSeconds, std::llround(GetParam().seconds));
}

// The limit applies to rounded seconds: 29.4 becomes 29 and is dropped, 29.5 becomes 30 and is
// kept. At 15 points an hour, 30 seconds would earn 0.125 and is raised to the minimum of 2; 600
// seconds earns 2.5 and rounds to 3; eight hours earns exactly 120; nine hours would earn 135 and
// is held at 120.
INSTANTIATE_TEST_SUITE_P(Table, SessionPoints,
                         ::testing::Values(SessionCase{"under30s", 29.4, std::nullopt}, SessionCase{"at30s", 29.5, 2},
                                           SessionCase{"tenMinutes", 600, 3}, SessionCase{"oneHour", 3600, 15},
                                           SessionCase{"eightHours", 8 * 3600, 120},
                                           SessionCase{"nineHours", 9 * 3600, 120}));

// Three sessions of 120 points make 360. The fourth would bring the day to 480 but gets only 40,
// which puts the daily cap at 400, and the fifth gets 0.
TEST_F(ProfileManagerTest, TheDailyCapLowersAndThenZeroesSessions) {
    const auto manager = makeManager();
    for (int i = 0; i < 3; ++i) playConsole(*manager, 8 * 3600);  // 360 points
    playConsole(*manager, 8 * 3600);
    playConsole(*manager, 8 * 3600);
    // Five entries, not four: a session that earns nothing because of the cap is still sealed into
    // the chain.
    ASSERT_EQ(manager->verifiedEntries().size(), 5u);
    EXPECT_EQ(manager->verifiedEntries()[3].xpDelta, 40);
    EXPECT_EQ(manager->verifiedEntries()[4].xpDelta, 0);
}

TEST_F(ProfileManagerTest, BeginningAnotherGameSealsTheOpenSession) {
    const auto manager = makeManager();
    manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
    uptime += 120;
    // No explicit end comes before this call, so the chess entry can only come from the second
    // begin closing the open session. The new session is still running and adds no entry yet.
    manager->beginVerifiedConsoleOrWebSession(QStringLiteral("console:nes:Zap"), QStringLiteral("Zap"));
    ASSERT_EQ(manager->verifiedEntries().size(), 1u);
    EXPECT_EQ(manager->verifiedEntries()[0].gameKey, "web:chess");
    // Console and web sessions have no executable to hash, so this fixed word fills the hash
    // field.
    EXPECT_EQ(manager->verifiedEntries()[0].binarySHA256, "runtime-hosted");
}

TEST_F(ProfileManagerTest, QuittingSealsTheOpenSession) {
    const auto manager = makeManager();
    manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
    uptime += 3600;
    // Raises the application's quit signal by name without ending the test process. The session
    // must be sealed before this call returns, since no event loop runs between it and the checks;
    // at a real quit there would be no later chance.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    ASSERT_EQ(manager->verifiedEntries().size(), 1u);
    EXPECT_EQ(manager->verifiedEntries()[0].xpDelta, 15);
}

// The first play seals two entries, the executable and the session; the second play of the same
// file seals only its session, which makes three.
TEST_F(ProfileManagerTest, ALocalSessionRecordsEachExecutableOnce) {
    const fs::path game = home.write("games/harbor.exe", std::string(5000, 'x'));
    const auto manager = makeManager();
    QSignalSpy opened(manager.get(), &TolvaneProfileManager::verifiedSessionOpened);
    const auto play = [&] {
        manager->beginVerifiedLocalSession(QStringLiteral("local:/games/harbor.exe"), QStringLiteral("Harbor"),
                                           QString::fromStdString(game.string()));
        // The session opens only once the executable has been fingerprinted, and wait() runs the
        // event loop until then. Moving the clock before this point would add time from before the
        // session opened. A failed ASSERT leaves only this lambda, not the test, so the entry
        // count below is still needed.
        ASSERT_TRUE(opened.wait(5000));
        uptime += 600;
        manager->endVerifiedSessionIfNeeded();
    };
    play();
    play();
    const std::vector<ledger::SealedEntry>& entries = manager->verifiedEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, ledger::EventKind::VerifiedBinary);
    EXPECT_EQ(entries[0].binarySHA256.size(), 64u);
    EXPECT_EQ(entries[1].kind, ledger::EventKind::VerifiedSession);
    // The session repeats the hash of the executable entry, which ties the play time to that exact
    // file content.
    EXPECT_EQ(entries[1].binarySHA256, entries[0].binarySHA256);
    EXPECT_EQ(entries[2].kind, ledger::EventKind::VerifiedSession);
}

TEST_F(ProfileManagerTest, EndingBeforeTheFingerprintArrivesOpensNothing) {
    const fs::path game = home.write("games/harbor.exe", "MZ");
    const auto manager = makeManager();
    QSignalSpy opened(manager.get(), &TolvaneProfileManager::verifiedSessionOpened);
    manager->beginVerifiedLocalSession(QStringLiteral("local:/games/harbor.exe"), QStringLiteral("Harbor"),
                                       QString::fromStdString(game.string()));
    // Ends the session while the fingerprint is still pending; its late result must not open a
    // session nobody is playing.
    manager->endVerifiedSessionIfNeeded();
    // Runs the event loop for the full 500 ms, giving a late fingerprint time to arrive. Without
    // it the test would pass simply because nothing had been delivered yet.
    EXPECT_FALSE(opened.wait(500));
    uptime += 3600;
    // A session opened without the signal would now be an hour long and would be sealed here, so
    // the empty entry list rules that out too.
    manager->endVerifiedSessionIfNeeded();
    EXPECT_TRUE(manager->verifiedEntries().empty());
}

TEST_F(ProfileManagerTest, ALockedKeyringLeavesTheLedgerAndDropsEvents) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 3600);
    }
    const std::string before = ledgerBytes();
    // Has to be set before the next manager is built, because construction already reads the key
    // and sets the note checked below.
    secrets->locked = true;
    const auto manager = makeManager();
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Linux keyring is locked — sealed ledger preserved without modification."));
    EXPECT_EQ(manager->keychainUnavailableStatus(), 2);
    EXPECT_EQ(manager->ledgerKeyProblem(), TolvaneProfileManager::LedgerKeyProblem::KeyringUnavailable);
    EXPECT_EQ(manager->ledgerKeyProblemBadge(), QStringLiteral("Keyring Locked"));
    EXPECT_TRUE(manager->verifiedEntries().empty());
    // A full hour would normally be sealed. Without the key it cannot be signed, so the event is
    // dropped and the file must keep its exact bytes.
    playConsole(*manager, 3600);
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Linux keyring unavailable — event skipped to protect sealed ledger."));
    EXPECT_EQ(ledgerBytes(), before);
    // Once the keyring opens, the next call reads the key again.
    secrets->locked = false;
    manager->reloadLedgerAndVerify();
    // One entry, the one from before the lock: the session played while the keyring was locked is
    // lost, not queued for later.
    EXPECT_EQ(manager->verifiedEntries().size(), 1u);
    EXPECT_FALSE(manager->keychainUnavailableStatus());
    EXPECT_EQ(manager->ledgerKeyProblem(), TolvaneProfileManager::LedgerKeyProblem::None);
    EXPECT_EQ(manager->ledgerKeyUnavailableNote(), QString());
}

// A new key could not verify the lines already sealed under the old one, so storing one would turn
// a recoverable ledger into a rejected one. The manager must refuse events and leave both keyring
// and ledger alone.
TEST_F(ProfileManagerTest, AMissingOrMalformedKeyIsNeverReplacedWhileALedgerExists) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 3600);
    }
    const std::string before = ledgerBytes();
    using Problem = TolvaneProfileManager::LedgerKeyProblem;
    // An empty item stands for a keyring without the key. The first note is expected right after
    // loading, the append note after an event has been refused.
    struct KeyCase {
        std::optional<QByteArray> item;
        Problem problem;
        QString badge;
        QString note;
        QString appendNote;
    };
    for (const KeyCase& c :
         {KeyCase{std::nullopt, Problem::KeyMissing, "Ledger Key Missing",
                  "The keyring holds no ledger key while a sealed ledger exists — ledger preserved without "
                  "modification, no new key made.",
                  "The keyring holds no ledger key — event skipped to protect sealed ledger."},
          KeyCase{QByteArray(16, 'k'), Problem::KeyMalformed, "Ledger Key Damaged",
                  "The keyring's ledger key is damaged — sealed ledger preserved without modification.",
                  "The keyring's ledger key is damaged — event skipped to protect sealed ledger."}}) {
        secrets->items.clear();
        if (c.item) secrets->items[{kService, kAccount}] = *c.item;
        // Reset before the manager is built, so that the later check for 0 covers both
        // construction and the refused event.
        secrets->stores = 0;
        const auto manager = makeManager();
        EXPECT_EQ(manager->ledgerKeyProblem(), c.problem);
        EXPECT_EQ(manager->ledgerKeyProblemBadge(), c.badge);
        EXPECT_EQ(manager->ledgerKeyUnavailableNote(), c.note);
        EXPECT_EQ(manager->lastVaultSyncNote(), c.note);
        playConsole(*manager, 3600);
        EXPECT_EQ(manager->lastVaultSyncNote(), c.appendNote);
        EXPECT_EQ(secrets->stores, 0);
        EXPECT_TRUE(manager->keychainUnavailableStatus());
        EXPECT_EQ(ledgerBytes(), before);
        // A damaged key must also stay as it is, neither overwritten nor repaired.
        if (c.item) {
            EXPECT_EQ(secrets->items.at({kService, kAccount}), *c.item);
        }
    }
}

TEST_F(ProfileManagerTest, ADamagedLedgerIsSetAsideUnderAFreeNameBeforeTheRewrite) {
    {
        const auto manager = makeManager();
        for (int i = 0; i < 8; ++i) playConsole(*manager, 60);
    }
    // Lines 6 to 8 damaged: the title of the sixth changes under its signature.
    std::string damaged = ledgerBytes();
    std::size_t at = 0;
    // Each step moves past one newline, so after five steps the offset is the start of the sixth
    // line.
    for (int line = 0; line < 5; ++line) at = damaged.find('\n', at) + 1;
    // The search includes the opening quote so that it finds the title and not the end of the game
    // key console:nes:Zap. The replacement has the same length, so only the content changes and
    // not the line layout.
    damaged.replace(damaged.find("\"Zap\"", at), 5, "\"Zip\"");
    home.write("Vault/profile-ledger.tll", damaged);
    const auto manager = makeManager();
    EXPECT_EQ(manager->verifiedEntryCount(), 5);
    // Only the sixth line was edited, but the seventh and eighth are rejected with it: each entry
    // builds on the one before, so nothing after a break can be verified.
    EXPECT_EQ(manager->rejectedTamperedCount(), 3);

    // The next append keeps the five verified lines, numbered 0 to 4, and adds the new event as
    // number 5. The rejected lines leave the ledger, which is why a copy has to be made first.
    playConsole(*manager, 60);
    EXPECT_EQ(manager->verifiedEntryCount(), 6);
    EXPECT_EQ(manager->rejectedTamperedCount(), 0);
    EXPECT_EQ(manager->verifiedEntries().back().seq, 5);
    int copies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(vault())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("profile-ledger.tampered-") && name.ends_with(".bak")) {
            ++copies;
            // The copy must hold the whole damaged file, good lines included, exactly as it was
            // before the rewrite.
            EXPECT_EQ(tolvane::testing::readFile(entry.path()), damaged);
        }
    }
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(ledger::verifyLedgerText(ledgerBytes(), storedKey()).isIntact());
}

TEST_F(ProfileManagerTest, ATakenSetAsideNameGetsACounter) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 60);
    }
    // One trailing line that is no entry is enough to make the next append set the file aside
    // first.
    home.write("Vault/profile-ledger.tll", ledgerBytes() + "garbage\n");
    const auto manager = makeManager();
    // Makes the first name chosen for the copy already taken, so the manager has to try again with
    // a counter in place of overwriting what is there.
    files.takeNextCopyTarget();
    playConsole(*manager, 60);
    bool counted = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(vault())) {
        counted = counted || entry.path().filename().string().ends_with("-1.bak");
    }
    EXPECT_TRUE(counted);
    // The one good entry plus the new one: a taken name delays the append but does not refuse it.
    EXPECT_EQ(manager->verifiedEntryCount(), 2);
}

// An append to a damaged ledger copies the file first and rewrites it second. Each step is made to
// fail in turn, and neither failure may change the ledger or add the event in memory.
TEST_F(ProfileManagerTest, FailedCopiesAndWritesLeaveTheLedgerByteForByte) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 60);
    }
    const std::string damaged = ledgerBytes() + "garbage\n";
    home.write("Vault/profile-ledger.tll", damaged);
    const auto manager = makeManager();
    // With no copy made, going on to the rewrite would lose the rejected lines for good, so the
    // event has to be given up.
    files.failCall(FaultyFileSystem::Step::copyExclusively, 1);
    playConsole(*manager, 60);
    EXPECT_TRUE(manager->lastVaultSyncNote().startsWith(QStringLiteral("Could not persist sealed ledger event: ")));
    EXPECT_EQ(ledgerBytes(), damaged);
    EXPECT_EQ(manager->verifiedEntryCount(), 1);

    // This time the copy succeeds and the replacement of the ledger fails. The note must carry the
    // system's message for the I/O error.
    files.failCall(FaultyFileSystem::Step::writeAtomically, 1, true);
    playConsole(*manager, 60);
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Could not persist sealed ledger event: ") +
                  QString::fromStdString(std::make_error_code(std::errc::io_error).message()));
    EXPECT_EQ(ledgerBytes(), damaged);
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
}

TEST_F(ProfileManagerTest, AnUnreadableLedgerRefusesTheAppend) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 60);
    }
    const auto manager = makeManager();
    // The manager has already verified one entry when a directory takes the ledger's place. The
    // path still exists but cannot be read as a file, which must not be mistaken for a missing
    // ledger and a fresh start.
    fs::remove(ledgerFile());
    fs::create_directory(ledgerFile());
    playConsole(*manager, 60);
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Sealed ledger is temporarily unreadable — existing verified state preserved."));
    // The entry verified earlier stays in memory, and the refused event is not added to it.
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
    EXPECT_TRUE(fs::is_directory(ledgerFile()));
}

TEST_F(ProfileManagerTest, InvalidUtf8RejectsOnlyItsLine) {
    {
        const auto manager = makeManager();
        playConsole(*manager, 60);
    }
    // The bytes FF and FE occur nowhere in valid UTF-8. They sit on a line of their own, so the
    // sealed line before them must still verify.
    home.write("Vault/profile-ledger.tll", ledgerBytes() + "\xFF\xFE\n");
    const auto manager = makeManager();
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
    EXPECT_EQ(manager->rejectedTamperedCount(), 1);
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Sealed ledger contains invalid UTF-8 bytes and failed integrity verification."));
}

TEST_F(ProfileManagerTest, PreferencesReadTheirFallbacksAndPersistChanges) {
    const auto manager = makeManager();
    EXPECT_FALSE(manager->hideProfileLevel());
    EXPECT_TRUE(manager->autoBackupSaves());
    EXPECT_EQ(manager->customProfileName(), QString());
    manager->setHideProfileLevel(true);
    manager->setCustomProfileName(QStringLiteral("Ada"));
    manager->setAutoBackupSaves(false);
    // The first manager is still alive here, so the second can see the changes only if each setter
    // stored its value at once and not on destruction.
    const auto again = makeManager();
    EXPECT_TRUE(again->hideProfileLevel());
    EXPECT_EQ(again->customProfileName(), QStringLiteral("Ada"));
    EXPECT_FALSE(again->autoBackupSaves());
    // Puts back the values expected at the top of the test. The checks above use EXPECT, so these
    // lines run even when one of them fails.
    again->setHideProfileLevel(false);
    again->setCustomProfileName(QString());
    again->setAutoBackupSaves(true);
}

// Two games share a title and the third is an installer, which gets no save profile, so every
// total below is two. Only harbor.exe was written to disk, which leaves one executable to seal.
TEST_F(ProfileManagerTest, AVaultPassBacksUpSealsAndMirrorsEachGame) {
    const fs::path bottle = home.path() / "bottle";
    home.write("bottle/drive_c/users/crossover/Documents/Harbor/slot.sav", "slot");
    home.write("bottle/drive_c/users/crossover/Documents/Harbor Two Deluxe/slot.sav", "other");
    const fs::path exe = home.write("games/harbor.exe", "MZ harbor");
    const std::vector<importer::ImportedGame> games = {
        importedGame(exe, "Harbor"), importedGame(home.path() / "games/other.exe", "Harbor"),
        importedGame(home.path() / "games/setup.exe", "Harbor", importer::ImportedGameKind::windowsInstaller)};
    const auto manager = makeManager();
    QSignalSpy finished(manager.get(), &TolvaneProfileManager::vaultSyncFinished);
    manager->syncVaultForImportedGames(games, bottle, "crossover");
    // The pass runs in the background: the flag must be set by the time the call returns and
    // cleared once the finished signal has arrived.
    EXPECT_TRUE(manager->isSyncingVault());
    manager->syncVaultForImportedGames(games, bottle, "crossover");  // a second call while one runs does nothing
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(manager->isSyncingVault());
    EXPECT_EQ(manager->lastVaultSyncNote(), QStringLiteral("Backed up 2 updated save profiles into Vault (2 total)."));
    // The second game of the same title gets a folder and a mirror of its own.
    EXPECT_TRUE(fs::is_directory(vault() / "Saves/Harbor/Latest"));
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(vault() / "Saves")) folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 2u);
    std::size_t mirrors = 0;
    for (const auto& entry : fs::directory_iterator(vault() / "Achievements")) mirrors += entry.is_regular_file();
    EXPECT_EQ(mirrors, 2u);
    // One executable and two saves sealed; the index holds both games.
    int binaries = 0;
    int saves = 0;
    for (const ledger::SealedEntry& entry : manager->verifiedEntries()) {
        binaries += entry.kind == ledger::EventKind::VerifiedBinary;
        saves += entry.kind == ledger::EventKind::VerifiedSaveBackup;
    }
    EXPECT_EQ(binaries, 1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(ledger::decodeSaveIndex(tolvane::testing::readFile(vault() / "saves-index.json")).records.size(), 2u);
    // The bottle holds two save files, but only one may be counted for the first game.
    EXPECT_EQ(manager->localGameProgress(games[0]).saveFileCount, 1);

    // Nothing has changed since the first pass, so the second reports the profiles as up to date
    // and the ledger stays at three entries: one executable and two saves.
    manager->syncVaultForImportedGames(games, bottle, "crossover");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(manager->lastVaultSyncNote(), QStringLiteral("Vault verified: 2 game save profiles up to date."));
    EXPECT_EQ(manager->verifiedEntryCount(), 3);
}

// With nothing to back up, the pass must still finish with its signal and leave an index file, but
// it seals no event.
TEST_F(ProfileManagerTest, AVaultPassWithoutGamesStillWritesTheIndex) {
    const auto manager = makeManager();
    QSignalSpy finished(manager.get(), &TolvaneProfileManager::vaultSyncFinished);
    manager->syncVaultForImportedGames({}, home.path() / "bottle", "crossover");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(manager->lastVaultSyncNote(), QStringLiteral("Vault ready at Vault/."));
    EXPECT_TRUE(fs::exists(vault() / "saves-index.json"));
    EXPECT_TRUE(manager->verifiedEntries().empty());
}

// Two processes append 200 events each to one vault: the file ends as one chain of 400 lines.
TEST(SealedLedgerFile, TwoProcessesAppendingKeepOneChain) {
    const TempDir vault;
    // There is no keyring here, so the key is fixed before the fork; both processes must sign with
    // the same one for a single chain to verify.
    const std::vector<std::uint8_t> key(32, 0x7a);
    const auto appendMany = [&](const char* game) {
        for (int i = 0; i < 200; ++i) {
            const ledger::SealRequest request{1'765'843'200 + i,
                                              ledger::EventKind::VerifiedBinary,
                                              game,
                                              game,
                                              ledger::sha256Hex(std::to_string(i)),
                                              "",
                                              0,
                                              0};
            // There is no retry: an append that meets the other process's append must wait its
            // turn and still report Written. The first other outcome makes the child exit with 1.
            if (appendToLedgerFile(vault.path(), request, key, patchers::localFileSystem(),
                                   std::chrono::system_clock::now())
                    .outcome != LedgerAppend::Outcome::Written) {
                return false;
            }
        }
        return true;
    };
    std::vector<pid_t> children;
    for (const char* game : {"local:/a.exe", "local:/b.exe"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit skips destructors and exit handlers. A normal return would have the child delete
        // the temporary vault that its sibling and the parent still use, and then carry on with
        // the remaining tests.
        if (child == 0) _exit(appendMany(game) ? 0 : 1);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Both children must have ended before the ledger is read. The exit code means something
        // only after a normal exit, so WIFEXITED is tested first.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const ledger::VerificationResult result =
        ledger::verifyLedgerText(tolvane::testing::readFile(vault.path() / kLedgerFileName), key);
    // 2 × 200 appends. Had one process overwritten the other's line there would be fewer, and two
    // lines built on the same predecessor would break the chain.
    EXPECT_EQ(result.verifiedEntries.size(), 400u);
    EXPECT_TRUE(result.isIntact());
}

}  // namespace
}  // namespace tolvane::app::gamer
