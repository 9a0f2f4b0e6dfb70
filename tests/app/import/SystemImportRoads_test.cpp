/*
 * Runs whole imports through the real system: folders on disk, ISO images that are really mounted
 * and a ZIP archive that is really unpacked. Each test builds its sources in a temporary folder,
 * makes a SystemImportRoads over tools confined to that folder, and calls importItem through
 * importThrough, which also records the progress texts. The results are compared down to the notes
 * and summary messages. The commands xorriso and zip must be installed, and images left mounted by
 * an import have to be detached by the test itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ImportClassification.h"
#include "app/import/SystemImportRoads.h"
#include "tests/app/import/ImportFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The disc tools in the fixture's own support folder; without udisks, so ISO images go to fuseiso.
platform::discs::DiscTools toolsIn(const TempDir& dir) {
    platform::discs::DiscTools tools;
    tools.udisksctl = dir.path() / "no-udisksctl";
    // Mounts appear under Support/Volumes in this folder. Since the paths depend only on dir, a
    // second call with the same dir gives tools that can detach what the first ones mounted.
    tools.supportFolder = dir.path() / "Support";
    return tools;
}

SystemImportRoads roadsIn(const TempDir& dir) { return SystemImportRoads(toolsIn(dir), ExtractionSettings{}); }

// Packs the folder "src-" plus name, so "Docs.iso" is made from "src-Docs.iso", which must have
// been written before. The label goes into the command without quotes and must be a single word. A
// failing command is recorded, but the path is returned all the same.
fs::path makeIso(const TempDir& dir, const std::string& name, const std::string& label) {
    const fs::path iso = dir.path() / name;
    const std::string command = "xorriso -as mkisofs -V " + label + " -o '" + iso.string() + "' '" +
                                (dir.path() / ("src-" + name)).string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return iso;
}

struct Imported {
    ImportResult result;
    std::vector<std::string> progress;
};

// Exceptions from importItem pass through, which the EXPECT_THROW checks rely on; the progress
// texts are lost in that case.
Imported importThrough(SystemImportRoads& roads, const fs::path& item, const fs::path& extractRoot) {
    Imported imported;
    imported.result = importItem(
        item, extractRoot, [&](const std::string& text) { imported.progress.push_back(text); }, roads);
    return imported;
}

TEST(SystemImportRoads, GameFolders) {
    const TempDir dir;
    SystemImportRoads roads = roadsIn(dir);
    // The title comes from the imported folder, while the working directory is the bin folder that
    // holds the program.
    dir.write("Sky Harbor/bin/Sky_Harbor.exe", std::string(100, 'x'));
    // A folder called setup with only a text file in it must not turn the game into an installer.
    dir.write("Sky Harbor/setup/readme.txt", "x");
    const Imported game = importThrough(roads, dir.path() / "Sky Harbor", dir.path() / "X");
    EXPECT_EQ(game.result.game.kind, ImportedGameKind::windowsGame);
    EXPECT_EQ(game.result.game.title, "Sky Harbor");
    EXPECT_EQ(game.result.game.sourceExtension, "folder");
    EXPECT_EQ(game.result.game.targetPath, (dir.path() / "Sky Harbor/bin/Sky_Harbor.exe").string());
    EXPECT_EQ(game.result.game.workingDirectory, (dir.path() / "Sky Harbor/bin").string());
    EXPECT_EQ(game.result.game.notes, "Folder linked in place \u00B7 Sky_Harbor.exe");
    EXPECT_EQ(game.result.summaryMessage,
              "Added \u201CSky Harbor\u201D from folder (linked in place, 0 bytes duplicated).");
    // Starting at once is recommended for the installer and the console game further down, but not
    // for an ordinary Windows game.
    EXPECT_FALSE(game.result.autoLaunchRecommended);
    EXPECT_EQ(game.progress, (std::vector<std::string>{"Scanning folder \u201CSky Harbor\u201D\u2026"}));

    dir.write("Installer Pack/setup.exe", "MZ");
    const Imported installer = importThrough(roads, dir.path() / "Installer Pack", dir.path() / "X");
    EXPECT_EQ(installer.result.game.kind, ImportedGameKind::windowsInstaller);
    EXPECT_TRUE(installer.result.autoLaunchRecommended);

    // A console game reports the extension of its ROM, "nes", where the Windows game above reports
    // "folder".
    dir.write("Roms/Cool_Game.nes", std::string(40000, 'Z'));
    const Imported console = importThrough(roads, dir.path() / "Roms", dir.path() / "X");
    EXPECT_EQ(console.result.game.kind, ImportedGameKind::consoleGame);
    EXPECT_EQ(console.result.game.sourceExtension, "nes");
    EXPECT_EQ(console.result.game.consoleSystemID, "nes");
    // The system name is read from the result and used to build the expected texts, so these check
    // that notes and summary agree with the record without fixing the name. If it is missing,
    // value_or keeps the test running and the comparisons show the difference.
    const std::string system = console.result.game.consoleSystemName.value_or("");
    EXPECT_EQ(console.result.game.notes, system + " \u00B7 Cool_Game.nes");
    EXPECT_EQ(console.result.summaryMessage, "Detected " + system + " game \u201C" + console.result.game.title +
                                                 "\u201D \u2014 ready to launch in Zovavov.");
    EXPECT_TRUE(console.result.autoLaunchRecommended);

    // The ELF program must win over Game.exe beside it. A native program is recorded with the kind
    // macApp.
    fixtures::executable(dir, "Linux Game/game.x86_64", fixtures::elf(2, false));
    dir.write("Linux Game/Game.exe", "MZ");
    const Imported native = importThrough(roads, dir.path() / "Linux Game", dir.path() / "X");
    EXPECT_EQ(native.result.game.kind, ImportedGameKind::macApp);
    EXPECT_EQ(native.result.game.targetPath, (dir.path() / "Linux Game/game.x86_64").string());
    EXPECT_EQ(native.result.game.title, "Linux Game");

    fs::create_directories(dir.path() / "Empty");
    // A folder with nothing to launch is an error and does not produce an empty game.
    EXPECT_THROW(importThrough(roads, dir.path() / "Empty", dir.path() / "X"), GameImportError);
}

TEST(SystemImportRoads, DiscImagesAreMountedSearchedAndStayMounted) {
    const TempDir dir;
    SystemImportRoads roads = roadsIn(dir);
    dir.write("src-Game_Disc.iso/GAME/setup.exe", "MZ installer");
    const fs::path iso = makeIso(dir, "Game_Disc.iso", "GAME_DISC");
    const Imported installer = importThrough(roads, iso, dir.path() / "X");
    // The mount folder is named after the volume label GAME_DISC, while the title "Game Disc"
    // comes from the file name of the image.
    const fs::path volume = dir.path() / "Support/Volumes/GAME_DISC";
    EXPECT_EQ(installer.result.game.kind, ImportedGameKind::windowsInstaller);
    EXPECT_EQ(installer.result.game.title, "Game Disc");
    EXPECT_EQ(installer.result.game.sourceExtension, "iso");
    EXPECT_EQ(installer.result.game.sourceImagePath, iso.string());
    EXPECT_EQ(installer.result.game.mountPoint, volume.string());
    EXPECT_EQ(installer.result.game.targetPath, (volume / "GAME/setup.exe").string());
    EXPECT_EQ(installer.result.game.notes, "Mounted .ISO \u00B7 setup.exe (installs into bottle)");
    EXPECT_EQ(installer.result.summaryMessage,
              "Mounted \u201CGame_Disc.iso\u201D and found setup.exe. Click Run "
              "Installer (then Rescan once setup finishes).");
    // Unlike the installer found in a plain folder, one on a disc image is not recommended for an
    // immediate start; the summary asks the user to click instead.
    EXPECT_FALSE(installer.result.autoLaunchRecommended);
    EXPECT_EQ(installer.progress,
              (std::vector<std::string>{"Mounting Game_Disc.iso\u2026", "Scanning GAME_DISC\u2026"}));
    // The recorded target lies inside the mounted volume, so releasing the image after the import
    // would leave the game pointing at nothing.
    EXPECT_TRUE(fs::exists(volume / "GAME/setup.exe")) << "the image stays mounted";

    // Imported again, the image keeps its one mount.
    const Imported again = importThrough(roads, iso, dir.path() / "X");
    // A second mount would have to appear at another path, so the same mount point shows that the
    // first one was used again.
    EXPECT_EQ(again.result.game.mountPoint, volume.string());

    // Nothing to play: an image this import mounted is released, one mounted before stays.
    dir.write("src-Docs.iso/README.TXT", "x");
    const fs::path docs = makeIso(dir, "Docs.iso", "DOCS");
    EXPECT_THROW(importThrough(roads, docs, dir.path() / "X"), GameImportError);
    // The search of this image fails after mounting, so the import has to undo its own mount
    // before the error gets out.
    EXPECT_FALSE(fs::exists(dir.path() / "Support/Volumes/DOCS"));
    // Shows that the first image was still mounted after the failed import, and releases it before
    // the temporary folder around it is removed.
    EXPECT_TRUE(platform::discs::detachMountPoint(volume, toolsIn(dir)));
}

TEST(SystemImportRoads, ADiscOfALinuxGameNamesLinux) {
    const TempDir dir;
    SystemImportRoads roads = roadsIn(dir);
    // The program is found on the disc by its ELF content, since its name "game" has no extension.
    fixtures::executable(dir, "src-Sky_Harbor.iso/bin/game", fixtures::elf(2, false));
    const fs::path iso = makeIso(dir, "Sky_Harbor.iso", "SKY_HARBOR");
    const Imported native = importThrough(roads, iso, dir.path() / "X");
    EXPECT_EQ(native.result.game.kind, ImportedGameKind::macApp);
    // For a native program the notes say so and do not name the file, and the summary speaks of
    // the library and not of an installer.
    EXPECT_EQ(native.result.game.notes, "Mounted .ISO \u00B7 Native Linux game");
    EXPECT_EQ(native.result.summaryMessage,
              "Mounted \u201CSky_Harbor.iso\u201D and added \u201CSky Harbor\u201D to Library.");
    // The test's own mount is released here; the volume lies inside the temporary folder.
    EXPECT_TRUE(platform::discs::detachMountPoint(*native.result.game.mountPoint, toolsIn(dir)));
}

TEST(SystemImportRoads, ArchivesUnpackUnderTheExtractRoot) {
    const TempDir dir;
    SystemImportRoads roads = roadsIn(dir);
    dir.write("src/Game.exe", "MZ");
    // zip runs inside src, so Game.exe is stored without a leading folder. ASSERT stops the test
    // here if zip fails, as there would be nothing to import.
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "/src' && zip -q ../Pack.zip Game.exe").c_str()), 0);
    const Imported pack = importThrough(roads, dir.path() / "Pack.zip", dir.path() / "Extracted");
    // canonical needs an existing path, so it can be called only after the import has created the
    // extract root. It resolves links in the temporary path, as the recorded target does. The
    // subfolder "Pack" is the archive name without its extension.
    EXPECT_EQ(pack.result.game.targetPath, (fs::canonical(dir.path() / "Extracted") / "Pack/Game.exe").string());
    // Only the first message is fixed; what is reported after the extraction is left open.
    EXPECT_EQ(pack.progress.front(), "Extracting Pack.zip (ZIP)\u2026");
}

}  // namespace
}  // namespace tolvane::app::importer
