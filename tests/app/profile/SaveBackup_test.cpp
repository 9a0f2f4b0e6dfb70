/*
 * Tests the backup of a game's save folder into a vault, where Latest mirrors the newest saves and
 * Snapshots keeps earlier states. The fixture passes each returned record into the next backup,
 * which is how unchanged content is recognised, and moves a clock of its own so that snapshot
 * names and ages are predictable. The tests then compare whole folder trees for changes, pruning,
 * left-out files, size limits and failed writes. They work on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/profile/SaveBackup.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// Maps each file's path, relative to the folder and with forward slashes, to its content, so one
// comparison covers names and bytes. A missing folder gives an empty map, and empty subfolders do
// not show.
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) tree[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
    }
    return tree;
}

// Counts direct entries of any kind, so a leftover temporary file or folder would raise the
// number.
std::size_t countIn(const fs::path& folder) {
    if (!fs::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SaveBackupTest : public ::testing::Test {
protected:
    // Runs one backup and prepares the next: a result's record becomes the previous one, while a
    // backup that gives none keeps the old record. The clock moves on a second either way, so
    // later snapshots get later times.
    std::optional<SaveBackupResult> backup() {
        std::optional<SaveBackupResult> result =
            backupSaveDirectory({source(), "local:/games/harbor.exe", "Harbor", gameFolder(), previous, now});
        if (result) previous = result->record;
        now += std::chrono::seconds(1);
        return result;
    }
    fs::path source() const { return home.path() / "saves"; }
    fs::path gameFolder() const { return home.path() / "Vault/Saves/Harbor"; }
    fs::path latest() const { return gameFolder() / "Latest"; }

    TempDir home;
    std::optional<ledger::SavedGameVaultRecord> previous;
    // A fixed start, so that no result depends on the day the test runs.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1'765'843'200);
};

TEST_F(SaveBackupTest, FirstBackupWritesLatestAndOneSnapshot) {
    home.write("saves/slot1.sav", "one");
    home.write("saves/profiles/p.cfg", "cfg");
    const std::optional<SaveBackupResult> result = backup();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->changed);
    EXPECT_EQ(result->record.evolutionCount, 1);
    EXPECT_EQ(result->record.fileCount, 2);
    // Three bytes of slot1.sav and three of p.cfg.
    EXPECT_EQ(result->record.totalBytes, 6);
    EXPECT_EQ(result->record.vaultLatestPath, latest().string());
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"profiles/p.cfg", "cfg"}, {"slot1.sav", "one"}}));
    ASSERT_EQ(countIn(gameFolder() / "Snapshots"), 1u);
    EXPECT_EQ(countIn(gameFolder()), 2u);  // no temporary folder left
}

TEST_F(SaveBackupTest, IdenticalContentWritesNothingAndAMissingLatestIsRebuilt) {
    home.write("saves/slot1.sav", "one");
    const SaveBackupResult first = *backup();
    const SaveBackupResult second = *backup();
    EXPECT_FALSE(second.changed);
    // The clock was a second further on for the second backup, so an equal time shows that an
    // unchanged backup leaves the record's date alone.
    EXPECT_EQ(second.record.lastBackupAt, first.record.lastBackupAt);
    EXPECT_EQ(second.record.evolutionCount, 1);
    fs::remove_all(latest());
    const SaveBackupResult third = *backup();
    // Rebuilding Latest is a repair and not a change: the content still matches the previous
    // record, so no second snapshot is made.
    EXPECT_FALSE(third.changed);
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"slot1.sav", "one"}}));
    EXPECT_EQ(countIn(gameFolder() / "Snapshots"), 1u);
}

TEST_F(SaveBackupTest, ChangesWithinOneSecondGetNumberedSnapshots) {
    home.write("saves/slot1.sav", "one");
    backup();
    // Takes back the second that the first backup added, so both backups have the same time and
    // would want the same snapshot name.
    now -= std::chrono::seconds(1);
    home.write("saves/slot1.sav", "two");
    const SaveBackupResult second = *backup();
    EXPECT_TRUE(second.changed);
    EXPECT_EQ(second.record.evolutionCount, 2);
    bool numbered = false;
    for (const auto& entry : fs::directory_iterator(gameFolder() / "Snapshots")) {
        // The second snapshot gets a number after its name instead of replacing the first.
        numbered = numbered || entry.path().filename().string().ends_with("-0001");
    }
    EXPECT_TRUE(numbered);
}

TEST_F(SaveBackupTest, ThirtyChangesKeepTheNewestTwentyFive) {
    for (int i = 0; i < 30; ++i) {
        home.write("saves/slot1.sav", "content " + std::to_string(i));
        ASSERT_TRUE(backup());
    }
    EXPECT_EQ(countIn(gameFolder() / "Snapshots"), 25u);
    // Counts the changes ever backed up, not the snapshots still kept, so it goes on past 25.
    EXPECT_EQ(previous->evolutionCount, 30);
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"slot1.sav", "content 29"}}));
}

// Pruning goes by the age of each snapshot, not by when it was last changed: a young snapshot whose modification
// time was put far back stays, and the oldest one goes.
TEST_F(SaveBackupTest, PruningTakesTheFirstMadeSnapshotsWhateverTheirModificationTimes) {
    // Fills the folder exactly to its limit, so nothing has been pruned yet and the next change
    // must remove one snapshot.
    for (int i = 0; i < 25; ++i) {
        home.write("saves/slot1.sav", "content " + std::to_string(i));
        ASSERT_TRUE(backup());
    }
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(gameFolder() / "Snapshots")) made.push_back(entry.path());
    // Sorting by name gives the order of making, since the backups are a second apart and the
    // names follow their time.
    std::sort(made.begin(), made.end());
    ASSERT_EQ(made.size(), 25u);
    // Makes the youngest snapshot look twenty years old. Pruning by modification time would remove
    // it, while pruning by age removes the front one.
    fs::last_write_time(made.back(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
    home.write("saves/slot1.sav", "content 25");
    ASSERT_TRUE(backup());
    EXPECT_EQ(countIn(gameFolder() / "Snapshots"), 25u);
    EXPECT_FALSE(fs::exists(made.front()));
    EXPECT_TRUE(fs::exists(made.back()));
}

// `Latest` is replaced in one step: a reader that looks at it all through 100 backups of changing content finds
// it every time.
TEST_F(SaveBackupTest, LatestIsThereAtEveryInstantOfABackup) {
    home.write("saves/slot1.sav", "content");
    // Latest has to exist before the reader starts, or its first looks would count as missing.
    ASSERT_TRUE(backup());
    std::atomic<bool> done = false;
    std::atomic<int> looks = 0;
    std::atomic<int> missing = 0;
    // The reader uses just the fixed path of Latest and the atomics, never the record or the clock
    // that the backups change on the main thread.
    std::thread reader([&] {
        while (!done) {
            std::error_code error;
            // Does not follow links, so Latest must itself be a folder and not a link to one. A
            // failed look also counts as missing.
            if (!fs::is_directory(fs::symlink_status(latest(), error))) ++missing;
            ++looks;
        }
    });
    for (int i = 0; i < 100; ++i) {
        home.write("saves/slot1.sav", "content " + std::to_string(i));
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
        // joined, which ends the whole program.
        EXPECT_TRUE(backup());
    }
    done = true;
    reader.join();
    // Guards against an empty success: zero missing means little unless the reader really looked
    // many times.
    EXPECT_GT(looks, 100);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"slot1.sav", "content 99"}}));
}

TEST_F(SaveBackupTest, TheDigestFramesPathsAndContents) {
    SaveContentDigest a;
    // Path and content run together give abc in both digests, so they differ only if the boundary
    // between the two is part of what is hashed.
    a.addFile("a", "bc");
    SaveContentDigest b;
    b.addFile("ab", "c");
    EXPECT_NE(a.hex(), b.hex());
    SaveContentDigest whole;
    whole.addFile("slot", "abcdef");
    SaveContentDigest pieces;
    // The size is announced before the bytes, here 6 for two pieces of 3. How the content is cut
    // into pieces must not alter the digest.
    pieces.beginFile("slot", 6);
    pieces.addBytes("abc");
    pieces.addBytes("def");
    EXPECT_EQ(whole.hex(), pieces.hex());
    home.write("saves/slot1.sav", "one");
    const std::string before = backup()->record.combinedSHA256;
    // The same bytes under another name count as a change, since a game finds its saves by name.
    fs::rename(source() / "slot1.sav", source() / "slot2.sav");
    EXPECT_NE(backup()->record.combinedSHA256, before);
    // A new modification time alone is no change, as the digest covers paths and contents.
    fs::last_write_time(source() / "slot2.sav", fs::file_time_type::clock::now() - std::chrono::hours(5));
    EXPECT_FALSE(backup()->changed);
}

// A file of several read pieces reaches `Latest` and the snapshot whole, and the record's digest is the one of
// its bytes.
TEST_F(SaveBackupTest, AFileOfManyPiecesIsCopiedAndDigestedWhole) {
    // The 7 extra bytes make the length odd, so reading in pieces of any even size ends with a
    // short one.
    std::string bytes(3 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    home.write("saves/world/region.dat", bytes);
    const SaveBackupResult result = *backup();
    SaveContentDigest expected;
    expected.addFile("world/region.dat", bytes);
    EXPECT_EQ(result.record.combinedSHA256, expected.hex());
    EXPECT_EQ(result.record.totalBytes, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(readFile(latest() / "world/region.dat"), bytes);
    // One backup was made, so the first entry found is the sole snapshot.
    const fs::directory_entry snapshot = *fs::directory_iterator(gameFolder() / "Snapshots");
    EXPECT_EQ(readFile(snapshot.path() / "world/region.dat"), bytes);
}

TEST_F(SaveBackupTest, LargeFilesLinksAndHiddenFilesAreLeftOut) {
    home.write("saves/slot1.sav", "one");
    {
        std::ofstream big(source() / "huge.bin", std::ios::binary);
        // Writing one byte at offset n gives a file of n + 1 bytes, so this one is a single byte
        // over kLargestSaveFile.
        big.seekp(static_cast<std::streamoff>(kLargestSaveFile));
        big.put('x');  // exactly 64 MiB
    }
    home.write("outside/secret.txt", "outside");
    // Both links point outside the save folder. Following them would copy files into the vault
    // that are not part of the saves.
    fs::create_symlink(home.path() / "outside/secret.txt", source() / "link.txt");
    fs::create_directory_symlink(home.path() / "outside", source() / "linkdir");
    home.write("saves/.hidden", "hidden");
    const SaveBackupResult result = *backup();
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"slot1.sav", "one"}}));
    EXPECT_EQ(result.record.fileCount, 1);
}

TEST_F(SaveBackupTest, ATooLargeBackupIsAbandonedAndTheVaultStays) {
    home.write("saves/slot1.sav", "one");
    backup();
    // Covers Latest and the snapshots together, so a partly written backup would show in either
    // place.
    const auto before = treeOf(gameFolder());
    for (int i = 0; i < 3; ++i) {
        std::ofstream part(source() / ("part" + std::to_string(i)), std::ios::binary);
        // Each file is exactly 45 MiB, small enough to be taken on its own. It is the sum, 135 MiB
        // for the three, that stops the backup.
        part.seekp(static_cast<std::streamoff>(45 * 1024 * 1024 - 1));
        part.put('x');
    }
    EXPECT_FALSE(backup());
    EXPECT_EQ(treeOf(gameFolder()), before);
}

TEST_F(SaveBackupTest, NothingToBackUpGivesNone) {
    // The save folder does not exist yet; afterwards it holds a single file of no bytes. Both
    // count as nothing to back up, and the game's vault folder is not even created.
    EXPECT_FALSE(backup());
    home.write("saves/empty.sav", "");
    EXPECT_FALSE(backup());
    EXPECT_FALSE(fs::exists(gameFolder()));
}

// Each step of the write failing leaves the old `Latest` as it was.
TEST_F(SaveBackupTest, AFailedWriteKeepsTheOldLatest) {
    home.write("saves/slot1.sav", "one");
    backup();
    home.write("saves/slot1.sav", "two");
    // The snapshot folder's place is taken by a file: the snapshot cannot be made, so nothing changes.
    fs::remove_all(gameFolder() / "Snapshots");
    // Needs the real folder removed first, since a file cannot take the name of an existing
    // folder.
    home.write("Vault/Saves/Harbor/Snapshots", "in the way");
    EXPECT_FALSE(backup());
    EXPECT_EQ(treeOf(latest()), (std::map<std::string, std::string>{{"slot1.sav", "one"}}));
    // Latest and the blocking file, so the failed attempt cleaned up its temporary folder.
    EXPECT_EQ(countIn(gameFolder()), 2u);
}

}  // namespace
}  // namespace tolvane::app::gamer
