#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/profile/TolvaneProfileManager.h"
#include "app/profile/VaultMove.h"
#include "app/settings/Defaults.h"
#include "core/ledger/VaultRecord.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

ledger::SavedGameVaultRecord record(const std::string& key, const fs::path& latest) {
    ledger::SavedGameVaultRecord result;
    result.id = key;
    result.gameTitle = "Harbor";
    result.sourceFolderPath = "/games/harbor/saves";
    result.vaultLatestPath = latest.string();
    result.lastBackupAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200));
    result.fileCount = 1;
    result.totalBytes = 4;
    result.combinedSHA256 = std::string(64, 'a');
    return result;
}

// Every file under `root`, as relative path and content.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    }
    return files;
}

class VaultMoveTest : public ::testing::Test {
protected:
    fs::path oldRoot() const { return home.path() / "Vault"; }
    fs::path newRoot() const { return home.path() / "Elsewhere/Vault"; }

    // A vault with a ledger, two game folders, a mirror, a set-aside ledger copy and an index whose one record
    // points into the vault and the other elsewhere.
    void fillOldVault() {
        home.write("Vault/profile-ledger.tll", "ledger line\n");
        home.write("Vault/profile-ledger.tampered-20261201-101010.bak", "old\n");
        home.write("Vault/Saves/Harbor/Latest/slot.sav", "slot");
        home.write("Vault/Saves/Harbor/Snapshots/2026-12-01_101010/slot.sav", "slot");
        home.write("Vault/Saves/Quay/Latest/.hidden.sav", "quay");
        home.write("Vault/Achievements/Harbor.json", "{}");
        ledger::SaveIndex index;
        index["local:/games/harbor.exe"] = record("local:/games/harbor.exe", oldRoot() / "Saves/Harbor/Latest");
        index["local:/games/far.exe"] = record("local:/games/far.exe", "/mnt/other/Saves/Far/Latest");
        home.write("Vault/saves-index.json", ledger::encodeSaveIndex(index));
    }

    TempDir home;
};

TEST_F(VaultMoveTest, CopiesTheVaultAndLeavesTheOldOneAsItWas) {
    fillOldVault();
    const auto before = filesUnder(oldRoot());
    ASSERT_EQ(copyVaultContent(oldRoot(), newRoot()), std::nullopt);
    EXPECT_EQ(filesUnder(oldRoot()), before);
    EXPECT_EQ(readFile(newRoot() / "profile-ledger.tll"), "ledger line\n");
    EXPECT_EQ(readFile(newRoot() / "Saves/Harbor/Snapshots/2026-12-01_101010/slot.sav"), "slot");
    EXPECT_EQ(readFile(newRoot() / "Saves/Quay/Latest/.hidden.sav"), "quay");
    EXPECT_EQ(readFile(newRoot() / "Achievements/Harbor.json"), "{}");
    // Set-aside copies stay behind.
    EXPECT_FALSE(fs::exists(newRoot() / "profile-ledger.tampered-20261201-101010.bak"));
    const ledger::DecodedSaveIndex moved = ledger::decodeSaveIndex(readFile(newRoot() / "saves-index.json"));
    ASSERT_TRUE(moved.complete());
    EXPECT_EQ(moved.records.at("local:/games/harbor.exe").vaultLatestPath,
              (newRoot() / "Saves/Harbor/Latest").string());
    EXPECT_EQ(moved.records.at("local:/games/far.exe").vaultLatestPath, "/mnt/other/Saves/Far/Latest");
    // No staging names are left.
    for (const auto& entry : fs::recursive_directory_iterator(newRoot())) {
        EXPECT_EQ(entry.path().string().find(".moving-"), std::string::npos) << entry.path();
    }
}

TEST_F(VaultMoveTest, WhatTheNewFolderHoldsStays) {
    fillOldVault();
    home.write("Elsewhere/Vault/profile-ledger.tll", "their ledger\n");
    home.write("Elsewhere/Vault/Saves/Harbor/Latest/theirs.sav", "theirs");
    home.write("Elsewhere/Vault/saves-index.json", "{}");
    ASSERT_EQ(copyVaultContent(oldRoot(), newRoot()), std::nullopt);
    EXPECT_EQ(readFile(newRoot() / "profile-ledger.tll"), "their ledger\n");
    EXPECT_EQ(readFile(newRoot() / "saves-index.json"), "{}");
    // An entry of the same name is not merged into.
    EXPECT_FALSE(fs::exists(newRoot() / "Saves/Harbor/Latest/slot.sav"));
    EXPECT_TRUE(fs::exists(newRoot() / "Saves/Quay/Latest/.hidden.sav"));
    EXPECT_TRUE(fs::exists(newRoot() / "Achievements/Harbor.json"));
}

TEST_F(VaultMoveTest, AnEmptyLedgerIsReplacedAndAnUndecodableIndexGoesOverAsItIs) {
    fillOldVault();
    home.write("Vault/saves-index.json", "{ not json");
    home.write("Elsewhere/Vault/profile-ledger.tll", "");
    ASSERT_EQ(copyVaultContent(oldRoot(), newRoot()), std::nullopt);
    EXPECT_EQ(readFile(newRoot() / "profile-ledger.tll"), "ledger line\n");
    EXPECT_EQ(readFile(newRoot() / "saves-index.json"), "{ not json");
}

// The same folder is no move; a folder inside the vault is refused, since the vault would be copied into itself.
TEST_F(VaultMoveTest, TheSameFolderOrOneInsideItCopiesNothing) {
    fillOldVault();
    const auto before = filesUnder(oldRoot());
    EXPECT_EQ(copyVaultContent(oldRoot(), home.path() / "Vault/./"), std::nullopt);
    EXPECT_EQ(copyVaultContent(oldRoot(), oldRoot() / "Inner"),
              std::optional<std::string>("it lies inside the current vault"));
    EXPECT_EQ(filesUnder(oldRoot()), before);
    EXPECT_FALSE(fs::exists(oldRoot() / "Inner"));
}

// A game folder that cannot be copied whole (it holds a pipe) is not left half-made in the new folder, where a
// later move would take it for done; the rest is copied, and the copy reports the failure.
TEST_F(VaultMoveTest, AFailedCopyLeavesNothingHalfMade) {
    fillOldVault();
    home.write("Vault/Saves/Pipe/Latest/a.sav", "a");
    ASSERT_EQ(::mkfifo((oldRoot() / "Saves/Pipe/Latest/b.fifo").c_str(), 0600), 0);
    const std::optional<std::string> refusal = copyVaultContent(oldRoot(), newRoot());
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->starts_with("Saves/Pipe could not be copied: ")) << *refusal;
    EXPECT_FALSE(fs::exists(newRoot() / "Saves/Pipe"));
    EXPECT_TRUE(fs::exists(newRoot() / "Saves/Harbor/Latest/slot.sav"));
    for (const auto& entry : fs::directory_iterator(newRoot() / "Saves")) {
        EXPECT_EQ(entry.path().filename().string().find(".moving-"), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(fs::exists(oldRoot() / "Saves/Pipe/Latest/a.sav"));
}

class VaultFolderChoiceTest : public VaultMoveTest {
protected:
    std::unique_ptr<TolvaneProfileManager> makeManager() {
        return std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
            [this] { return oldRoot(); }, secrets, [this] { return uptime; },
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
    }
    void playConsole(TolvaneProfileManager& manager) {
        manager.beginVerifiedConsoleOrWebSession(QStringLiteral("console:nes:Zap"), QStringLiteral("Zap"));
        uptime += 3600;
        manager.endVerifiedSessionIfNeeded();
    }
    void TearDown() override { Defaults::remove(prefs::kVaultDirectoryPath); }

    std::shared_ptr<tolvane::testing::FakeSecretStore> secrets = std::make_shared<tolvane::testing::FakeSecretStore>();
    double uptime = 1000;
};

// Choosing a folder copies the vault there, stores the path, and loads the index and ledger from the new folder.
TEST_F(VaultFolderChoiceTest, ChoosingAFolderMovesTheVaultThere) {
    const auto manager = makeManager();
    playConsole(*manager);
    ledger::SaveIndex index;
    index["local:/games/harbor.exe"] = record("local:/games/harbor.exe", oldRoot() / "Saves/Harbor/Latest");
    home.write("Vault/saves-index.json", ledger::encodeSaveIndex(index));
    const QString chosen = QString::fromStdString(newRoot().string());
    manager->chooseVaultFolder(chosen);
    EXPECT_EQ(manager->vaultRoot(), newRoot());
    EXPECT_EQ(Defaults::read(prefs::kVaultDirectoryPath), std::optional<QString>(chosen));
    EXPECT_EQ(manager->lastVaultSyncNote(), QStringLiteral("Vault folder updated to ") + chosen + ".");
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
    EXPECT_EQ(manager->rejectedTamperedCount(), 0);
    EXPECT_EQ(readFile(newRoot() / "profile-ledger.tll"), readFile(oldRoot() / "profile-ledger.tll"));
    EXPECT_EQ(manager->vaultSaveRecords().at("local:/games/harbor.exe").vaultLatestPath,
              (newRoot() / "Saves/Harbor/Latest").string());
    // The next event is sealed onto the moved chain in the new folder; the old ledger keeps its one line.
    playConsole(*manager);
    EXPECT_EQ(manager->verifiedEntryCount(), 2);
    const std::string oldLedger = readFile(oldRoot() / "profile-ledger.tll");
    EXPECT_EQ(std::count(oldLedger.begin(), oldLedger.end(), '\n'), 1);

    // Back to the default folder: the new events come along only where the default has no ledger of its own.
    manager->resetVaultFolderToDefault();
    EXPECT_EQ(manager->vaultRoot(), oldRoot());
    EXPECT_FALSE(Defaults::contains(prefs::kVaultDirectoryPath));
    EXPECT_EQ(manager->lastVaultSyncNote(),
              QStringLiteral("Vault folder reset to default Application Support location."));
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
}

// A vault that cannot be copied whole, or a folder inside the vault, is refused: the vault stays where it was, its
// ledger still read, and the note says why.
TEST_F(VaultFolderChoiceTest, ARefusedMoveKeepsTheVault) {
    struct Case {
        fs::path target;
        std::string why;
    };
    home.write("Elsewhere/Vault", "a file where the folder would go");
    const QString stays = QStringLiteral(" — it stays at ") + QString::fromStdString(oldRoot().string()) + ".";
    for (const Case& refused : {Case{newRoot(), "the folder could not be made: Not a directory"},
                                Case{oldRoot() / "Saves", "it lies inside the current vault"},
                                Case{oldRoot() / "Moved", "it lies inside the current vault"}}) {
        const auto manager = makeManager();
        playConsole(*manager);
        const int sealed = manager->verifiedEntryCount();
        const QString chosen = QString::fromStdString(refused.target.string());
        manager->chooseVaultFolder(chosen);
        EXPECT_EQ(manager->vaultRoot(), oldRoot()) << refused.target;
        EXPECT_FALSE(Defaults::contains(prefs::kVaultDirectoryPath));
        EXPECT_EQ(manager->lastVaultSyncNote().toStdString(),
                  (QStringLiteral("Vault could not be copied to ") + chosen + " (" +
                   QString::fromStdString(refused.why) + ")" + stays)
                      .toStdString());
        EXPECT_FALSE(fs::exists(oldRoot() / "Moved"));
        // The ledger is read from the vault that stayed: a new manager finds every event sealed so far.
        EXPECT_EQ(manager->verifiedEntryCount(), sealed);
        EXPECT_EQ(makeManager()->verifiedEntryCount(), sealed) << refused.target;
    }
}

TEST_F(VaultFolderChoiceTest, AnEmptyPathMeansTheDefaultFolder) {
    const auto manager = makeManager();
    manager->setCustomVaultPath(QString::fromStdString(newRoot().string()));
    EXPECT_TRUE(fs::is_directory(newRoot() / "Achievements"));
    manager->setCustomVaultPath(QString());
    EXPECT_EQ(manager->vaultRoot(), oldRoot());
    EXPECT_FALSE(Defaults::contains(prefs::kVaultDirectoryPath));
    EXPECT_EQ(manager->customVaultPath(), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::gamer
