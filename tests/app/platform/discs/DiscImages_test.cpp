/*
 * Tests finding, mounting and detaching disc images along three routes: udisksctl, a FUSE mount,
 * and a read-only copy of the contents. A temporary folder holds the images and the support
 * folder, and a set of tool paths decides which routes are open: pointing a tool at a missing file
 * closes its route. The first tests use real images and real processes on the running system. The
 * later fixture replaces udisksctl with a shell script and the system tree with a made-up one,
 * then compares the logged commands.
 */
#include "app/platform/discs/DiscImages.h"
#include "app/platform/discs/SystemMounts.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "tests/support/TempDir.h"

namespace tolvane::app::platform::discs {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;

// Builds a real image with xorriso around one small file. The label goes into the shell command
// unquoted, so it has to be a single plain word. A failed build marks the test as failed but still
// returns the path, since a function with a result cannot use ASSERT.
fs::path makeIso(const TempDir& dir, const std::string& name, const std::string& label) {
    dir.write("src-" + name + "/GAME/setup.exe", "MZ installer");
    const fs::path iso = dir.path() / name;
    const std::string command = "xorriso -as mkisofs -V " + label + " -o \"" + iso.string() + "\" \"" +
                                (dir.path() / ("src-" + name)).string() + "\" >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return iso;
}

// The fixed seed gives the same noise on every run. At 200,000 bytes it reaches well past byte
// 32,768, where an ISO 9660 image has its first volume descriptor, so a reader finds wrong data
// there and not the end of the file.
fs::path randomBytes(const TempDir& dir, const std::string& name) {
    std::mt19937 random(7);
    std::string bytes(200000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return dir.write(name, bytes);
}

// The missing udisksctl closes that route, so the tests use FUSE or copying unless they put a tool
// of their own here.
DiscTools toolsIn(const TempDir& dir) {
    DiscTools tools;
    tools.udisksctl = dir.path() / "no-udisksctl";
    tools.supportFolder = dir.path() / "Support";
    return tools;
}

TEST(DiscImages, Iso9660LabelsInBothSectorSizes) {
    const TempDir dir;
    const fs::path iso = makeIso(dir, "game.iso", "GAME_DISC");
    EXPECT_EQ(iso9660Label(iso), "GAME_DISC");
    EXPECT_FALSE(iso9660Label(randomBytes(dir, "noise.iso")));
    EXPECT_FALSE(iso9660Label(dir.path() / "missing.iso"));

    // The same image as raw 2352-byte mode 1 sectors: 12 sync bytes and a 4-byte header before each sector.
    const std::string cooked = readFile(iso);
    // Each sector becomes 16 + 2048 + 288 = 2352 bytes. The descriptor in sector 16 thus moves
    // from byte 32,768 to 16 * 2352 + 16 = 37,648, where a reader that knows just the plain layout
    // would miss it. The added bytes are all zero, so the label has to be found without a real
    // sync pattern.
    std::string raw;
    for (std::size_t at = 0; at < cooked.size(); at += 2048) {
        raw += std::string(16, '\0') + cooked.substr(at, 2048) + std::string(288, '\0');
    }
    EXPECT_EQ(iso9660Label(dir.write("raw.bin", raw)), "GAME_DISC");
}

TEST(DiscImages, IsoMountedByFuseFoundThroughALinkAndDetached) {
    const TempDir dir;
    const DiscTools tools = toolsIn(dir);
    const fs::path iso = makeIso(dir, "game.iso", "GAME_DISC");
    const MountOutcome first = mountDiscImage(iso, tools);
    ASSERT_TRUE(first.mount) << first.failure;
    EXPECT_TRUE(first.mount->mountedByUs);
    EXPECT_EQ(first.mount->mountPoint, tools.supportFolder / "Volumes/GAME_DISC");
    EXPECT_EQ(readFile(first.mount->mountPoint / "GAME/setup.exe"), "MZ installer");

    fs::create_symlink(iso, dir.path() / "link.iso");
    EXPECT_EQ(existingMountPoint(dir.path() / "link.iso", tools), first.mount->mountPoint);
    // Mounting an image that is already mounted gives back the existing place. It is marked as not
    // mounted by us, so a caller can tell a mount it made from one it merely found.
    const MountOutcome again = mountDiscImage(dir.path() / "link.iso", tools);
    ASSERT_TRUE(again.mount);
    EXPECT_FALSE(again.mount->mountedByUs);
    EXPECT_EQ(again.mount->mountPoint, first.mount->mountPoint);

    // Another disc with the same label gets the next free name.
    const fs::path other = makeIso(dir, "other.iso", "GAME_DISC");
    const MountOutcome second = mountDiscImage(other, tools);
    ASSERT_TRUE(second.mount) << second.failure;
    EXPECT_EQ(second.mount->mountPoint, tools.supportFolder / "Volumes/GAME_DISC 1");

    EXPECT_TRUE(detachMountPoint(second.mount->mountPoint, tools));
    EXPECT_TRUE(detachMountPoint(first.mount->mountPoint, tools));
    EXPECT_FALSE(fs::exists(first.mount->mountPoint));
    // Its process is gone too: one still naming the folder would claim the next disc mounted there.
    for (const FuseIsoProcess& process : readFuseIsoProcesses("/")) {
        EXPECT_NE(process.mountPoint, first.mount->mountPoint.string()) << "pid " << process.pid;
    }
    EXPECT_FALSE(existingMountPoint(iso, tools));
    // Detaching is repeatable: a place that is already gone counts as success.
    EXPECT_TRUE(detachMountPoint(first.mount->mountPoint, tools)) << "nothing there any more";
}

// Killing the process behind a FUSE mount leaves the mount in the system's table with nobody to
// serve it. The test makes such a mount and expects the next lookup to clear it away.
TEST(DiscImages, AMountWhoseProcessDiedIsReleased) {
    const TempDir dir;
    const DiscTools tools = toolsIn(dir);
    const fs::path iso = makeIso(dir, "game.iso", "DEAD_DISC");
    const MountOutcome mounted = mountDiscImage(iso, tools);
    ASSERT_TRUE(mounted.mount) << mounted.failure;
    int pid = 0;
    for (const FuseIsoProcess& process : readFuseIsoProcesses("/")) {
        if (process.image == iso.string()) pid = process.pid;
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Waits up to 100 * 20 ms = 2 seconds for the process to end. An ended process that its parent
    // has not collected yet keeps its folder in /proc, but its command line reads empty, so either
    // sign will do.
    for (int i = 0; i < 100 && fs::exists("/proc/" + std::to_string(pid) + "/cmdline") &&
                    !readFile("/proc/" + std::to_string(pid) + "/cmdline").empty();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // This lookup does more than answer no: it also releases the dead mount, which is why the
    // mount table is read after it.
    EXPECT_FALSE(existingMountPoint(iso, tools));
    const auto table = readMountTable("/");
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [&](const MountEntry& e) {
        return e.mountPoint == mounted.mount->mountPoint.string();
    })) << "the dead mount was released";
    const MountOutcome again = mountDiscImage(iso, tools);
    ASSERT_TRUE(again.mount) << again.failure;
    // Getting the same name back, and not "DEAD_DISC 1", shows that the old folder was removed as
    // well.
    EXPECT_EQ(again.mount->mountPoint, mounted.mount->mountPoint) << "its empty folder went with it";
    EXPECT_TRUE(detachMountPoint(again.mount->mountPoint, tools));
}

TEST(DiscImages, WithoutFuseAMarkedReadOnlyCopyServes) {
    const TempDir dir;
    DiscTools tools = toolsIn(dir);
    // With fuseiso missing as well as udisksctl, the contents are copied out instead, into
    // DiscImages and not Volumes.
    tools.fuseiso = dir.path() / "no-fuseiso";
    const fs::path iso = makeIso(dir, "game.iso", "GAME_DISC");
    const MountOutcome copied = mountDiscImage(iso, tools);
    ASSERT_TRUE(copied.mount) << copied.failure;
    const fs::path folder = copied.mount->mountPoint;
    EXPECT_EQ(folder, tools.supportFolder / "DiscImages/GAME_DISC");
    EXPECT_EQ(readFile(folder / "GAME/setup.exe"), "MZ installer");
    EXPECT_TRUE(fs::exists(folder / kCopyMarkerName));
    EXPECT_EQ(fs::status(folder / "GAME/setup.exe").permissions() & fs::perms::owner_write, fs::perms::none);
    // A copy has no entry in the mount table, yet it must be found again from its image.
    EXPECT_EQ(existingMountPoint(iso, tools), folder);

    // A folder in DiscImages without a marker, and a marked one elsewhere, are never removed.
    const fs::path unmarked = tools.supportFolder / "DiscImages/Keep";
    fs::create_directories(unmarked);
    EXPECT_FALSE(detachMountPoint(unmarked, tools));
    EXPECT_TRUE(fs::exists(unmarked));
    fs::create_directories(dir.path() / "Elsewhere");
    // Even a genuine marker does not make a folder removable outside DiscImages. Removal needs
    // both the place and the marker, which protects folders that the copying did not create.
    fs::copy_file(folder / kCopyMarkerName, dir.path() / "Elsewhere" / kCopyMarkerName);
    EXPECT_FALSE(detachMountPoint(dir.path() / "Elsewhere", tools));
    EXPECT_TRUE(fs::exists(dir.path() / "Elsewhere"));

    // The files in the copy are read-only, and detaching still has to remove the whole tree.
    EXPECT_TRUE(detachMountPoint(folder, tools));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(existingMountPoint(iso, tools));
}

TEST(DiscImages, UnreadableImagesFailWithTheirTexts) {
    const TempDir dir;
    const DiscTools tools = toolsIn(dir);
    const MountOutcome noise = mountDiscImage(randomBytes(dir, "noise.img"), tools);
    EXPECT_FALSE(noise.mount);
    EXPECT_EQ(noise.failure, "No mountable filesystem found inside noise.img.");
    // A failed attempt may leave the parent folder behind, but no half-made copy inside it.
    EXPECT_TRUE(!fs::exists(tools.supportFolder / "DiscImages") || fs::is_empty(tools.supportFolder / "DiscImages"));

    // A sparse bundle is a folder and not a file, and it is turned down with a text of its own.
    fs::create_directories(dir.path() / "Game.sparsebundle/bands");
    const MountOutcome bundle = mountDiscImage(dir.path() / "Game.sparsebundle", tools);
    EXPECT_FALSE(bundle.mount);
    EXPECT_EQ(bundle.failure, "this image format is not available on Linux");
}

// A scripted udisksctl over a made-up system tree: loop devices in sys/block, mounts in proc/self/mountinfo.
class ScriptedUdisks : public ::testing::Test {
protected:
    // The empty mountinfo means that nothing is mounted yet. The two partitions of loop7 are there
    // from the start, ready to be found once the script names /dev/loop7 as the attached device.
    void SetUp() override {
        tools = toolsIn(dir);
        tools.systemRoot = dir.path() / "root";
        fs::create_directories(tools.systemRoot / "proc/self");
        dir.write("root/proc/self/mountinfo", "");
        fs::create_directories(tools.systemRoot / "sys/block/loop7/loop7p1");
        fs::create_directories(tools.systemRoot / "sys/block/loop7/loop7p2");
        tools.udisksctl = dir.path() / "udisksctl";
    }

    // Replaces the script with a new one that first logs its arguments and then runs the body, so
    // calls that fail are logged too. The stream is a temporary and closes at the end of its
    // statement, which leaves the file complete before it is made executable and run.
    void script(const std::string& body) {
        std::ofstream(tools.udisksctl) << "#!/bin/sh\necho \"$@\" >> \"" << log().string() << "\"\n" << body << "\n";
        fs::permissions(tools.udisksctl, fs::perms::owner_all);
    }
    fs::path log() const { return dir.path() / "udisks.log"; }
    // A log that does not exist means that the tool was not run at all.
    std::string calls() const { return fs::exists(log()) ? readFile(log()) : ""; }

    TempDir dir;
    DiscTools tools;
};

TEST_F(ScriptedUdisks, HybridImageMountsItsLaterPartition) {
    const fs::path image = dir.write("hybrid.img", "x");
    // In a mount call the sixth argument is the device, which lets the script refuse the first
    // partition and accept the second.
    script(
        "case \"$1 $6\" in\n"
        "  'loop-setup '*) echo \"Mapped file $6 as /dev/loop7.\" ;;\n"
        "  'mount /dev/loop7p1') echo 'not a filesystem' >&2; exit 1 ;;\n"
        "  'mount /dev/loop7p2') echo 'Mounted /dev/loop7p2 at /media/root/GAME.' ;;\n"
        "esac");
    const MountOutcome outcome = mountDiscImage(image, tools);
    ASSERT_TRUE(outcome.mount) << outcome.failure;
    EXPECT_EQ(outcome.mount->mountPoint, "/media/root/GAME");
    EXPECT_TRUE(outcome.mount->mountedByUs);
    // The exact log pins the order: attach read-only, then try the partitions in turn until one
    // mounts.
    EXPECT_EQ(calls(), "loop-setup --no-user-interaction -r -f " + image.string() +
                           "\nmount --no-user-interaction -o ro -b /dev/loop7p1\n"
                           "mount --no-user-interaction -o ro -b /dev/loop7p2\n");
}

TEST_F(ScriptedUdisks, NoReadableVolumeReleasesTheLoopDevice) {
    const fs::path image = dir.write("blank.img", "x");
    script(
        "case \"$1\" in\n"
        "  loop-setup) echo \"Mapped file $6 as /dev/loop7.\" ;;\n"
        "  mount) exit 1 ;;\n"
        "esac");
    const MountOutcome outcome = mountDiscImage(image, tools);
    EXPECT_FALSE(outcome.mount);
    EXPECT_EQ(outcome.failure, "Image attached without a readable volume mount point.");
    // The loop device was attached before the mounts failed, so giving up has to end by releasing
    // it, or it would stay behind.
    EXPECT_TRUE(calls().ends_with("loop-delete --no-user-interaction -b /dev/loop7\n")) << calls();
}

TEST_F(ScriptedUdisks, AnUnreachableDaemonFallsThroughAndItsTextStaysOnlyWhenNothingElseWasTried) {
    script("echo 'Error connecting to the udisks daemon' >&2; exit 1");
    // The copy tools tried the image too and found nothing: the image's own failure, not the daemon's.
    const MountOutcome noise = mountDiscImage(randomBytes(dir, "noise.img"), tools);
    EXPECT_FALSE(noise.mount);
    EXPECT_EQ(noise.failure, "No mountable filesystem found inside noise.img.");
    // With the copy tools missing as well, nothing has looked at the image itself, so the daemon's
    // message is the best explanation left.
    DiscTools daemonOnly = tools;
    daemonOnly.bsdtar = dir.path() / "no-bsdtar";
    daemonOnly.sevenZip = {dir.path() / "no-7z"};
    EXPECT_EQ(mountDiscImage(randomBytes(dir, "noise.img"), daemonOnly).failure,
              "Error connecting to the udisks daemon");
    // A readable image still gets its folder (a copy here: the made-up system tree has no FUSE device).
    const MountOutcome iso = mountDiscImage(makeIso(dir, "game.iso", "FALLBACK"), tools);
    ASSERT_TRUE(iso.mount) << iso.failure;
    EXPECT_EQ(iso.mount->mountPoint, tools.supportFolder / "DiscImages/FALLBACK");
    EXPECT_TRUE(detachMountPoint(iso.mount->mountPoint, tools));
}

TEST_F(ScriptedUdisks, AttachedImagesAreFoundAndDetachedByTheirDevice) {
    const fs::path image = dir.write("attached.img", "x");
    fs::create_symlink(image, dir.path() / "alias.img");
    const fs::path mountPoint = dir.path() / "media/GAME";
    fs::create_directories(mountPoint);
    // These two files describe an attached image: backing_file ties loop7 to the image, and
    // mountinfo ties its second partition to the folder. A lookup has to join them, and it has to
    // follow the link in alias.img first.
    dir.write("root/sys/block/loop7/loop/backing_file", image.string() + "\n");
    dir.write("root/proc/self/mountinfo",
              "40 30 7:7 / " + (dir.path() / "media/GAME").string() + " ro,relatime - iso9660 /dev/loop7p2 ro\n");
    script("exit 0");
    EXPECT_EQ(existingMountPoint(dir.path() / "alias.img", tools), mountPoint);
    const MountOutcome reused = mountDiscImage(image, tools);
    ASSERT_TRUE(reused.mount);
    EXPECT_FALSE(reused.mount->mountedByUs);
    EXPECT_EQ(calls(), "") << "an attached image runs no tool";
    EXPECT_TRUE(detachMountPoint(mountPoint, tools));
    // The mounted partition, loop7p2, is released before the device that carries it, loop7. The
    // device name comes from the mount table, as detaching is given just the folder.
    EXPECT_EQ(calls(),
              "unmount --no-user-interaction -b /dev/loop7p2\nloop-delete --no-user-interaction -b /dev/loop7\n");
}

}  // namespace
}  // namespace tolvane::app::platform::discs
