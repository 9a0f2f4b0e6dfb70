// An imported Windows game's discs at launch, with ISO images made by xorriso and mounted for real: its own
// image mounted again after a detach (the target moved onto the new volume), a companion disc found in
// Downloads and attached, the drive letter in the bottle, and eject.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/store/TolvaneStore.h"
#include "tests/app/store/RecordedLaunches.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;
using optimize::testing::eventually;
using testing::pe32;

// Images are built and mounted inside the test folder, and the launch or eject then goes through
// the store. SetUp fills discTools before a test body calls make(), so mount(), the store's disc
// work and TearDown agree on where volumes live.
class DiscsAtLaunchTest : public testing::RecordedLaunches {
protected:
    // gtest runs TearDown even after a SetUp that ended early, so discTools is set only once the
    // tools have been looked up and TearDown has to cope with it being unset.
    void SetUp() override {
        for (const char* tool : {"xorriso", "fuseiso"}) {
            if (tolvane::testing::runTool({"which", tool}, folder.path()) != 0) TOLVANE_SKIP_MISSING(tool);
        }
        platform::discs::DiscTools tools;
        // Nothing exists at this path, so mounting does not go through the desktop's udisksctl.
        // The volumes appear under Support/Volumes in the test folder, where the tests look for
        // them by name.
        tools.udisksctl = folder.path() / "no-udisksctl";
        tools.supportFolder = folder.path() / "Support";
        discTools = tools;
        // The drive letter is a symlink made in this dosdevices folder, which driveD() reads back.
        fs::create_directories(folder.path() / "bottles/Games/dosdevices");
        fs::create_directories(folder.path() / "Downloads");
    }

    // Detaches whatever a test left mounted, so that no live mount remains inside the test folder.
    // With the error code, a Volumes folder that was never created gives an empty loop instead of
    // an exception.
    void TearDown() override {
        if (!discTools) return;
        std::error_code error;
        for (const auto& volume : fs::directory_iterator(folder.path() / "Support/Volumes", error)) {
            platform::discs::detachMountPoint(volume.path(), *discTools);
        }
    }

    // An ISO image labelled `label` holding one program.
    fs::path makeIso(const fs::path& image, const std::string& label, const std::string& program = "GAME/setup.exe") {
        // The source tree is named after the image file, so game.iso and other.iso are built from
        // separate trees and each holds just its own program. Two images with one file name would
        // share a tree and mix their contents.
        const fs::path source = folder.path() / ("src-" + image.filename().string());
        folder.write(fs::relative(source / program, folder.path()).string(), pe32(0x20B));
        fs::create_directories(image.parent_path());
        // An ASSERT would not compile here, since it returns without a value; a failed build is
        // recorded and the test goes on.
        EXPECT_EQ(tolvane::testing::runTool(
                      {"xorriso", "-as", "mkisofs", "-quiet", "-V", label, "-o", image.string(), source.string()},
                      folder.path()),
                  0);
        return image;
    }

    // On failure the reason is recorded and an empty path returned, so a caller that needs the
    // mount has to check the path itself.
    fs::path mount(const fs::path& image) {
        const platform::discs::MountOutcome outcome = platform::discs::mountDiscImage(image, *discTools);
        EXPECT_TRUE(outcome.mount) << outcome.failure;
        return outcome.mount ? outcome.mount->mountPoint : fs::path();
    }

    // Throws when the link is missing, which fails the test at that point.
    fs::path driveD() { return fs::read_symlink(folder.path() / "bottles/Games/dosdevices/d:"); }

    const ImportedGame& stored(TolvaneStore& s) { return s.importedGames().front(); }
};

TEST_F(DiscsAtLaunchTest, AfterADetachTheImageIsMountedAgainAndTheTargetMovesOntoTheNewVolume) {
    const fs::path image = makeIso(folder.path() / "images/game.iso", "GAME_DISC");
    const fs::path firstMount = mount(image);
    // The mount folder takes the volume label, not the image's file name. The rest of the test
    // relies on this name being taken a second time.
    ASSERT_EQ(firstMount, folder.path() / "Support/Volumes/GAME_DISC");
    ImportedGame game;
    game.title = "Disc Game";
    game.kind = ImportedGameKind::windowsGame;
    game.targetPath = (firstMount / "GAME/setup.exe").string();
    game.sourceImagePath = image.string();
    game.mountPoint = firstMount.string();
    TolvaneStore& s = make();
    s.setImportedGames({game});
    // The order sets up the clash: the first disc lets go of GAME_DISC, then a different disc with
    // the same label takes it. The recorded mount point exists again but holds OTHER/other.exe, so
    // a launch that only checked for the folder would look on the wrong disc.
    ASSERT_TRUE(platform::discs::detachMountPoint(firstMount, *discTools));
    // Another disc of the same name now holds the volume's first name.
    const fs::path other = mount(makeIso(folder.path() / "images/other.iso", "GAME_DISC", "OTHER/other.exe"));
    ASSERT_EQ(other, firstMount);

    s.launchImportedGame(game);
    // The message is there as soon as the call returns, while the program starts later, hence the
    // wait that follows.
    EXPECT_EQ(s.importer()->importStatusMessage(), QStringLiteral("Remounting game.iso…"));
    ASSERT_TRUE(eventually([&] { return runs.size() == 1; })) << s.bannerNotice().toStdString();
    // GAME_DISC is occupied, so the volume gets a numbered name. The part of the target below the
    // old mount point is kept: GAME_DISC/GAME/setup.exe becomes GAME_DISC 1/GAME/setup.exe, in the
    // run request as well as in the stored record.
    const fs::path newMount = folder.path() / "Support/Volumes/GAME_DISC 1";
    EXPECT_EQ(runs[0].request.arguments, std::vector<std::string>{(newMount / "GAME/setup.exe").string()});
    EXPECT_EQ(runs[0].request.workingFolder, newMount / "GAME");
    EXPECT_EQ(stored(s).mountPoint, newMount.string());
    EXPECT_EQ(stored(s).targetPath, (newMount / "GAME/setup.exe").string());
    EXPECT_EQ(stored(s).workingDirectory, (newMount / "GAME").string());
    EXPECT_EQ(s.importer()->importStatusMessage(), QString());
    // The disc was attached already when the companion step looked: a drive letter, no log line.
    EXPECT_EQ(driveD(), newMount);
    EXPECT_FALSE(s.appModel()->log().contains(QStringLiteral("Attached companion disc")));
}

TEST_F(DiscsAtLaunchTest, AnImageThatWillNotMountEndsTheLaunchWithTheReason) {
    ImportedGame game;
    game.title = "Broken";
    game.kind = ImportedGameKind::windowsGame;
    game.targetPath = (folder.path() / "Support/Volumes/GONE/setup.exe").string();
    // 70,000 equal bytes reach past offset 32,768, where an ISO 9660 image has its first volume
    // descriptor. The file is long enough to be read there but has no descriptor to find.
    game.sourceImagePath = folder.write("broken.iso", std::string(70000, '\x5A')).string();
    game.mountPoint = (folder.path() / "Support/Volumes/GONE").string();
    TolvaneStore& s = make();
    s.setImportedGames({game});
    s.launchImportedGame(game);
    // The banner marks the end of the failed attempt; only after it does an empty list of runs
    // show that nothing was started.
    ASSERT_TRUE(eventually([&] { return !s.bannerNotice().isEmpty(); }));
    EXPECT_TRUE(
        s.bannerNotice().startsWith(QStringLiteral("Could not remount disc image: Could not mount disc image: ")))
        << s.bannerNotice().toStdString();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(stored(s), game) << "the record is unchanged";
    EXPECT_EQ(s.importer()->importStatusMessage(), QString());
}

TEST_F(DiscsAtLaunchTest, ACompanionDiscInDownloadsIsAttachedOnceAndLinkedAsADrive) {
    // Both names fit the game's title, but just the plain image may be chosen. The different
    // labels tell which one was mounted: the volume must be CRIMSON, not NKIT.
    makeIso(folder.path() / "Downloads/crimson_harbor_disc1.iso", "CRIMSON");
    makeIso(folder.path() / "Downloads/crimson_harbor.nkit.iso", "NKIT");
    folder.write("Installed/Crimson/crimson.exe", pe32(0x20B));
    ImportedGame game;
    game.title = "Crimson Harbor: The Sunken Edition";
    game.kind = ImportedGameKind::windowsGame;
    // The game is installed on disk and has no image or mount point of its own, so whatever the
    // record holds of these afterwards comes from the companion step.
    game.targetPath = (folder.path() / "Installed/Crimson/crimson.exe").string();
    TolvaneStore& s = make();
    s.setImportedGames({game});

    s.launchImportedGame(game);
    ASSERT_TRUE(eventually([&] { return runs.size() == 1; }));
    const fs::path volume = folder.path() / "Support/Volumes/CRIMSON";
    EXPECT_EQ(stored(s).sourceImagePath, (folder.path() / "Downloads/crimson_harbor_disc1.iso").string());
    EXPECT_EQ(stored(s).mountPoint, volume.string());
    EXPECT_EQ(stored(s).targetPath, game.targetPath) << "the game itself stays where it is";
    EXPECT_EQ(driveD(), volume);
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Attached companion disc crimson_harbor_disc1.iso at ") +
                                             QString::fromStdString(volume.string()) + QLatin1Char('.')));
    EXPECT_EQ(s.importer()->importStatusMessage(), QString());

    // Attached already: the same drive letter, nothing logged or written again.
    s.launchImportedGame(stored(s));
    // The second launch is given the stored record, which by now names the image and its mount
    // point; the local copy still lacks both.
    ASSERT_TRUE(eventually([&] { return runs.size() == 2; }));
    EXPECT_EQ(s.appModel()->log().count(QStringLiteral("Attached companion disc")), 1);
    // A second link for the same volume would have taken the next letter.
    EXPECT_FALSE(fs::exists(folder.path() / "bottles/Games/dosdevices/e:"));

    // An installer gets no companion disc step.
    ImportedGame installer = game;
    // A new id keeps the installer apart from the game it was copied from. The copy was taken from
    // the local record, so it has no disc attached.
    installer.id = model::Uuid::random();
    installer.kind = ImportedGameKind::windowsInstaller;
    s.launchImportedGame(installer);
    // The count is checked without a wait: 2 runs before, 3 when the call returns. A search for
    // discs would have put the start off.
    EXPECT_EQ(runs.size(), 3u) << "started at once";
}

TEST_F(DiscsAtLaunchTest, EjectForgetsTheMountPointAndASecondEjectDoesNothing) {
    const fs::path image = makeIso(folder.path() / "images/game.iso", "EJECT_ME");
    ImportedGame game;
    game.title = "Ejectable";
    game.kind = ImportedGameKind::windowsGame;
    game.sourceImagePath = image.string();
    game.mountPoint = mount(image).string();
    // Built from the mount point, so it has to follow the mount above.
    game.targetPath = *game.mountPoint + "/GAME/setup.exe";
    TolvaneStore& s = make();
    s.setImportedGames({game});
    // Eject is asked for by the id's text and finds the record in the store, which is why the game
    // is listed first.
    const QString id = QString::fromStdString(game.id.text());
    s.ejectDisc(id);
    ASSERT_TRUE(eventually([&] { return !s.bannerNotice().isEmpty(); }));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Ejected disc image for Ejectable."));
    EXPECT_FALSE(stored(s).mountPoint);
    // The local copy still has the old mount point after the store forgot it, so it can be used to
    // check that the folder is gone too.
    EXPECT_FALSE(fs::exists(*game.mountPoint));

    // With the banner emptied, any notice from the second eject would show, even one with the same
    // words as the first.
    s.setBannerNotice(QString());
    s.ejectDisc(id);
    optimize::testing::settle();
    EXPECT_EQ(s.bannerNotice(), QString());
}

}  // namespace
}  // namespace tolvane::app
