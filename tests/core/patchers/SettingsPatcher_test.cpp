/*
 * Tests the settings patcher from the outside: each fixture test starts with a fresh copy of
 * system.xml in its own folder, runs an apply or a restore, and inspects the error, the bytes, the
 * modes and the names left behind. Refusals must come before the backup is made, and failures
 * after it must leave the backup in place. Faults are injected by call number through
 * FaultyFileSystem, except for one test that uses real permission bits and needs a child process
 * when run as root. Plain tests at the end cover the ordering of backup names, the clamping of
 * screen sizes and the choice between two ways of editing.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/patchers/SettingsBackups.h"
#include "core/patchers/SettingsPatcher.h"
#include "tests/core/patchers/FaultyFileSystem.h"
#include "tests/core/patchers/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

using testing::FaultyFileSystem;
using Step = FaultyFileSystem::Step;

// The fields are filled by position, so a change in the order of GameProfile's members changes
// what this means.
model::GameProfile highProfile() { return model::GameProfile{8, 8192, 60, "2560x1440", "FSR 2 Balanced", "High", {}}; }

// Dereferences the optional unchecked, so use it only on paths that exist.
unsigned modeOf(const Path& path) { return *localFileSystem().permissions(path); }

// Gives each test its own folder holding system.xml, together with the text it started from for
// later comparison. Tests may point file elsewhere, and the helpers below then follow it, apart
// from backups(), which looks only in the top folder for names starting with system.xml.bak-.
class SettingsPatcherTest : public ::testing::Test {
protected:
    SettingsPatcherTest()
        : original(testing::readFile(testing::testDataPath("core/patchers/data/system.xml"))),
          file(dir.write("system.xml", original)) {}

    // Runs an apply that must fail with `kind` and returns the error.
    PatchError applyFailing(FileSystem& files, bool isRunning = false) {
        // Only PatchError is caught. A bare file system error passes through and fails the calling
        // test, so callers also check that the failure was turned into the patcher's own error.
        try {
            SettingsPatcher::apply(highProfile(), file, "Red Dead Redemption 2", std::nullopt, isRunning, false, files);
        } catch (const PatchError& error) {
            return error;
        }
        ADD_FAILURE() << "the apply did not fail with a PatchError";
        // Reached only after the failure has been recorded; some value has to be returned, and
        // this one carries no meaning.
        return PatchError::verificationFailed(PatchTarget::gameSettings);
    }

    // In a child process (run by EXPECT_EXIT): becomes the unprivileged user "nobody", applies the profile and
    // exits 0 with the error on standard error when the apply fails with a file system error.
    void applyAsNobody() {
        constexpr uid_t kNobody = 65534;
        // The order matters: once the user ID is given up, the process may no longer change its
        // groups. Real, effective and saved IDs are all set, so nothing of root's rights remains.
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0) {
            std::fprintf(stderr, "cannot become nobody\n");
            // Each way out has its own status: 3 for no change of user, 2 for an unreadable file,
            // 1 for a wrong outcome and 0 for the expected failure. std::_Exit skips exit handlers
            // and static destructors, which are for the parent process to run.
            std::_Exit(3);
        }
        // If the file could not be read, the apply would fail for that reason and the test would
        // pass without ever reaching the backup. access() goes by the real user ID, which has been
        // changed above.
        if (access(file.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "nobody cannot read %s\n", file.c_str());
            std::_Exit(2);
        }
        try {
            SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false);
        } catch (const std::filesystem::filesystem_error& error) {
            std::fprintf(stderr, "the apply failed: %s\n", error.what());
            std::_Exit(0);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the apply failed otherwise: %s\n", error.what());
            std::_Exit(1);
        }
        std::fprintf(stderr, "the apply wrote the file\n");
        std::_Exit(1);
    }

    std::vector<std::string> backups() {
        std::vector<std::string> found;
        for (const std::string& name : testing::sortedNames(dir.path())) {
            if (name.starts_with("system.xml.bak-")) found.push_back(name);
        }
        return found;
    }

    // Members are initialised in the order declared here, not in that of the initialiser list. As
    // file is made by writing original into dir, it has to come after both.
    testing::TempDir dir;
    std::string original;
    Path file;
};

TEST_F(SettingsPatcherTest, WritesBacksUpAndKeepsThePermissionBits) {
    localFileSystem().setPermissions(file, 0600);
    const FileWriteReport report =
        SettingsPatcher::apply(highProfile(), file, "Red Dead Redemption 2", std::nullopt, false, false);

    // Compared with a stored result, so any change to the edit's output, even in white space,
    // needs that data file updated as well.
    EXPECT_EQ(testing::readFile(file),
              testing::readFile(testing::testDataPath("core/patchers/data/system.high-2560x1440.xml")));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_FALSE(report.wasLocked);
    EXPECT_EQ(report.changedKeys.size(), 17u);
    EXPECT_EQ(testing::readFile(report.backupURL), original);
    EXPECT_EQ(report.backupURL.parent_path(), dir.path());
    EXPECT_EQ(backups(), std::vector<std::string>{report.backupURL.filename().string()});
    EXPECT_TRUE(report.summary().starts_with("Wrote 17 settings \xC2\xB7 backup system.xml.bak-"));
    // xmllint exits with 0 only if the file is well-formed. A missing xmllint gives another status
    // and fails the test too.
    EXPECT_EQ(testing::runTool({"xmllint", "--noout", file.string()}), 0);
    // Only the settings file and its backup: no temporary file is left behind.
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u);
}

TEST_F(SettingsPatcherTest, ReadOnlyFileIsWrittenAndReportedAsLocked) {
    // Without an owner write bit the file counts as locked. The apply still goes through, the file
    // ends up as 0644, and the backup keeps the 0444.
    localFileSystem().setPermissions(file, 0444);
    // The profile asks for 2560x1440 on a 1512x982 screen, so the screen's size is used. That
    // changes 19 settings, against 17 when no screen size is given.
    const FileWriteReport report =
        SettingsPatcher::apply(highProfile(), file, "Red Dead Redemption 2", PixelSize{1512, 982}, false, false);
    EXPECT_TRUE(report.wasLocked);
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(modeOf(report.backupURL), 0444u);
    EXPECT_EQ(report.screenNote, "full screen 1512x982 points, FSR Balanced");
    EXPECT_EQ(report.summary(),
              "Wrote 19 settings \xC2\xB7 full screen 1512x982 points, FSR Balanced \xC2\xB7 backup " +
                  report.backupURL.filename().string());
}

TEST_F(SettingsPatcherTest, RefusalsChangeNothing) {
    // Passed the real file system with isRunning set, so the refusal rests on the flag alone.
    const PatchError running = applyFailing(localFileSystem(), true);
    EXPECT_EQ(running, PatchError::gameRunning(PatchTarget::gameSettings, "Red Dead Redemption 2"));
    EXPECT_STREQ(running.what(),
                 "Close Red Dead Redemption 2 first \xE2\x80\x94 it rewrites its settings when it exits, "
                 "so anything written now would be lost.");

    std::filesystem::remove(file);
    // isRunning is true here as well, yet the error is fileMissing: whether the file exists is
    // decided before whether the game runs.
    EXPECT_EQ(applyFailing(localFileSystem(), true).kind(), PatchError::Kind::fileMissing);
    // A game that never ran may not even have its settings folder.
    file = dir.path() / "Settings" / "system.xml";
    EXPECT_EQ(applyFailing(localFileSystem()),
              PatchError::fileMissing(PatchTarget::gameSettings, "Red Dead Redemption 2"));
    file = dir.path() / "system.xml";

    // Has one of the 17 settings the profile changes, so the other 16 are missing. All are
    // reported in one error, with screenWidth first.
    const std::string incomplete = "<video><windowed value=\"0\" /></video>";
    dir.write("system.xml", incomplete);
    localFileSystem().setPermissions(file, 0640);
    const PatchError missing = applyFailing(localFileSystem());
    EXPECT_EQ(missing.kind(), PatchError::Kind::missingKeys);
    EXPECT_EQ(missing.keys().front(), "screenWidth");
    EXPECT_EQ(missing.keys().size(), 16u);
    EXPECT_EQ(testing::readFile(file), incomplete);
    EXPECT_EQ(modeOf(file), 0640u);
    // No backup name in the folder, so missing settings are found before anything is written.
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"system.xml"});
}

TEST_F(SettingsPatcherTest, FailedWriteAfterTheBackupLeavesTheFileByteIdentical) {
    localFileSystem().setPermissions(file, 0600);
    FaultyFileSystem files;
    // The backup is made by copyExclusively, which is left working, so the failure falls between
    // the backup and the new text.
    files.failCall(Step::writeAtomically, 1);
    // The file system's error reaches the caller as it is, not turned into a PatchError.
    EXPECT_THROW(SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false, files),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(testing::readFile(file), original);
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(testing::readFile(dir.path() / backups().front()), original);
}

TEST_F(SettingsPatcherTest, ReadBackMismatchRestoresThePreviousFile) {
    localFileSystem().setPermissions(file, 0600);
    FaultyFileSystem files;
    files.tamperRead(2);  // the first read is the file's text, the second the read-back
    // The write itself succeeds and only the text read back gains a "!". The file therefore holds
    // the new text at that moment, and finding the original afterwards shows that a restore took
    // place.
    EXPECT_EQ(applyFailing(files), PatchError::verificationFailed(PatchTarget::gameSettings));
    EXPECT_EQ(testing::readFile(file), original);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(backups().size(), 1u);
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u);  // no restore file left
}

TEST_F(SettingsPatcherTest, FailedRestoreIsItsOwnErrorAndKeepsTheBackup) {
    FaultyFileSystem files;
    files.tamperRead(2);
    // The apply's own write does not go through this counter, so the first replace is the restore
    // moving its temporary file into place.
    files.failCall(Step::replace, 1);
    const PatchError error = applyFailing(files);
    EXPECT_EQ(error.kind(), PatchError::Kind::restoreFailed);
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(error.backup(), dir.path() / backups().front());
    EXPECT_EQ(testing::readFile(error.backup()), original);
    // The new text was written and not undone, so the message has to name the backup, where the
    // earlier text is, and must not say that the file was restored.
    EXPECT_NE(std::string(error.what()).find(backups().front()), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find("was restored"), std::string::npos);
    EXPECT_EQ(testing::sortedNames(dir.path()).size(), 2u);  // the restore file was removed
}

TEST_F(SettingsPatcherTest, FailedModeChangeRemovesTheNewBackup) {
    FaultyFileSystem files;
    // Mode changes made by the tests go through localFileSystem() and are not counted, so call 1
    // is the first one made by the apply.
    files.failCall(Step::setPermissions, 1);
    EXPECT_THROW(SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false, files),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(testing::readFile(file), original);
    // Unlike after a failed write, no backup stays behind.
    EXPECT_TRUE(backups().empty());
}

TEST_F(SettingsPatcherTest, TakenBackupNameGetsACounter) {
    FaultyFileSystem files;
    // Only one copy is refused, since the flag clears itself when used. The second attempt, with
    // "-1" added to the name, then succeeds.
    files.takeNextCopyTarget();
    const FileWriteReport report =
        SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false, files);
    EXPECT_TRUE(report.backupURL.filename().string().ends_with("-1"));
    EXPECT_EQ(testing::readFile(report.backupURL), original);
}

// A folder its user may read but not write: the backup cannot be made, so the apply fails before the file is
// touched. Root writes anywhere, so as root the apply runs in a child process that has become "nobody" first.
TEST_F(SettingsPatcherTest, ReadOnlyFolderFailsWithoutChange) {
    localFileSystem().setPermissions(file, 0644);
    // 0555 still lets other users list and enter the folder and 0644 lets them read the file, so
    // creating the backup is the first step that can fail.
    localFileSystem().setPermissions(dir.path(), 0555);
    if (geteuid() == 0) {
        // Both the status and the text on standard error must match. The pattern names a
        // system.xml.bak- path, which ties the failure to the backup and not to some other file.
        EXPECT_EXIT(applyAsNobody(), ::testing::ExitedWithCode(0),
                    "the apply failed: filesystem error: cannot create: Permission denied \\[.*/system\\.xml\\.bak-");
    } else {
        EXPECT_THROW(SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false),
                     std::filesystem::filesystem_error);
    }
    // Write permission is given back so that entries in the folder can be removed again by a user
    // other than root.
    localFileSystem().setPermissions(dir.path(), 0700);
    EXPECT_EQ(testing::readFile(file), original);
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"system.xml"});
}

// The same refusal without the file modes: the copy that makes the backup fails.
TEST_F(SettingsPatcherTest, FailedBackupCopyFailsWithoutChange) {
    localFileSystem().setPermissions(file, 0640);
    FaultyFileSystem files;
    files.failCall(Step::copyExclusively, 1);
    try {
        SettingsPatcher::apply(highProfile(), file, "RDR2", std::nullopt, false, false, files);
        ADD_FAILURE() << "the apply did not fail";
    } catch (const std::filesystem::filesystem_error& error) {
        // The code is the one FaultyFileSystem puts in, so the error arrives unaltered and no
        // other failure can pass for it.
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::io_error));
    }
    EXPECT_EQ(testing::readFile(file), original);
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(testing::sortedNames(dir.path()), std::vector<std::string>{"system.xml"});
}

TEST_F(SettingsPatcherTest, RestoresTheNewestBackupAndReturnsIt) {
    // Each file contains its own name, so the restored text tells which backup was used. The two
    // names stamped 2099 are the latest by date but differ from system.xml in case or in name, and
    // must be ignored.
    for (const char* name : {"system.xml.bak-20261125-220000.123", "system.xml.bak-20261125-220000.123-9",
                             "system.xml.bak-20261125-220000.123-10", "system.xml.bak-20261124-090000.000",
                             "System.xml.bak-20991231-000000.000", "other.xml.bak-20991231-000000.000"}) {
        dir.write(name, name);
    }
    // Counters compare as numbers: 10 beats 9, although "-9" comes after "-10" in plain text
    // order.
    EXPECT_EQ(SettingsPatcher::latestBackup(file), dir.path() / "system.xml.bak-20261125-220000.123-10");
    localFileSystem().setPermissions(file, 0400);
    EXPECT_EQ(SettingsPatcher::restoreLatestBackup(file, "RDR2", false),
              dir.path() / "system.xml.bak-20261125-220000.123-10");
    EXPECT_EQ(testing::readFile(file), "system.xml.bak-20261125-220000.123-10");
    // The old 0400 is not merely made writable, which would give 0600.
    EXPECT_EQ(modeOf(file), 0644u);
    for (const std::string& name : testing::sortedNames(dir.path()))
        EXPECT_FALSE(name.starts_with(".tolvane-restore-")) << name;

    try {
        SettingsPatcher::restoreLatestBackup(file, "RDR2", true);
        ADD_FAILURE();
    } catch (const PatchError& error) {
        EXPECT_EQ(error.kind(), PatchError::Kind::gameRunning);
    }
    // Placed in a subfolder of its own, because the backups written above would be found next to a
    // file in dir.
    const Path lonely = dir.write("lonely/system.xml", "x");
    try {
        SettingsPatcher::restoreLatestBackup(lonely, "RDR2", false);
        ADD_FAILURE();
    } catch (const PatchError& error) {
        EXPECT_EQ(error, PatchError::noBackup("RDR2"));
        EXPECT_STREQ(error.what(), "No backup found next to RDR2's settings file.");
    }
}

TEST_F(SettingsPatcherTest, RestoreCreatesAMissingTarget) {
    const Path backup = dir.write("backup.xml", "<saved/>");
    const Path target = dir.path() / "gone.xml";
    // With no target to take a mode from, the 0600 passed in is what the new file gets. The backup
    // is copied, not moved, and can be used again.
    SettingsPatcher::restoreBackup(backup, target, "RDR2", 0600, false);
    EXPECT_EQ(testing::readFile(target), "<saved/>");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(testing::readFile(backup), "<saved/>");
}

TEST(SettingsBackups, NaturalOrderAndStamp) {
    // Runs of digits compare by value, so 007 is below 8, a name with a counter follows the same
    // name without one, and case is ignored.
    EXPECT_GT(naturalCompare("a.bak-1-10", "a.bak-1-9"), 0);
    EXPECT_GT(naturalCompare("a.bak-1-1", "a.bak-1"), 0);
    EXPECT_EQ(naturalCompare("ABC", "abc"), 0);
    EXPECT_LT(naturalCompare("x007", "x8"), 0);
    const std::string stamp = backupStamp(std::chrono::system_clock::now());
    // Eight digits, a dash, six digits, a dot and three digits make 19 characters, as in
    // 20261125-220000.123, with the dash at index 8 and the dot at 15.
    ASSERT_EQ(stamp.size(), 19u);
    EXPECT_EQ(stamp[8], '-');
    EXPECT_EQ(stamp[15], '.');
}

TEST(SettingsPatcherClamp, OnlyLargerProfilesAreClamped) {
    const PixelSize laptop{1512, 982};
    // The result is the screen's size when the profile is larger, and nothing when it fits
    // exactly, cannot be parsed or has a zero side.
    EXPECT_EQ(SettingsPatcher::clampedFullScreenDimensionsIfOversized("2560x1440", laptop), laptop);
    EXPECT_EQ(SettingsPatcher::clampedFullScreenDimensionsIfOversized("2560x1440", PixelSize{2560, 1440}),
              std::nullopt);
    // The multiplication sign is not accepted as a separator. The literal is split because a hex
    // escape takes in every hex digit that follows, so 1440 would become part of \x97.
    EXPECT_EQ(SettingsPatcher::clampedFullScreenDimensionsIfOversized("2560\xC3\x97"
                                                                      "1440",
                                                                      laptop),
              std::nullopt);
    EXPECT_EQ(SettingsPatcher::clampedFullScreenDimensionsIfOversized("0x1440", laptop), std::nullopt);
}

TEST(SettingsPatcherPatch, AsksTheLibraryUnlessTheUpscalerStays) {
    // The index starts at 0, so a value of 1 shows that the upscaler name was recognised and 0
    // that it was not. The last argument chooses between the two ways of editing.
    const std::string xml = "<fsr2Index value=\"0\" /><FSR/>";
    model::GameProfile profile = highProfile();
    profile.upscaleMode = "fsr 2 quality";
    // The library folds case; the application's own edit does not.
    EXPECT_NE(SettingsPatcher::patch(xml, profile, std::nullopt, false).patchedXML.find("value=\"1\""),
              std::string::npos);
    EXPECT_NE(SettingsPatcher::patch(xml, profile, std::nullopt, true).patchedXML.find("value=\"0\""),
              std::string::npos);
    // A size the library cannot take is not passed to it.
    EXPECT_FALSE(SettingsPatcher::patch(xml, profile, PixelSize{0, 982}, false).screenNote);
}

}  // namespace
}  // namespace tolvane::patchers
