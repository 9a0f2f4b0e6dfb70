/*
 * Checks how one dropped item is sorted into a kind of game, and the exact texts its record
 * carries. importItem either builds the record itself or hands the item to a FolderRoads object;
 * RecordingRoads stands in for that object and notes which road was chosen. Further tests cover
 * failures, the recognition of native programs from their ELF header, and the inspection of
 * console discs and ROMs. The fixtures are written to temporary folders, and the disc images are
 * made by running xorriso.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ConsoleInspection.h"
#include "app/import/ImportClassification.h"
#include "app/import/NativeProgram.h"
#include "tests/app/import/ImportFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using fixtures::elf;
using fixtures::executable;
using testing::TempDir;

// Records which folder road was taken; each answers with a record naming itself.
class RecordingRoads : public FolderRoads {
public:
    ImportResult importGameFolder(const fs::path& folder, const ImportProgress&) override {
        return answer("folder", folder);
    }
    ImportResult importDiscImage(const fs::path& image, const std::string& extension, const ImportProgress&) override {
        return answer("disc:" + extension, image);
    }
    // The extract root is stored separately because the returned record has no place for it.
    ImportResult importArchive(const fs::path& archive, const std::string& extension, const fs::path& extractRoot,
                               const ImportProgress&) override {
        lastExtractRoot = extractRoot;
        return answer("archive:" + extension, archive);
    }

    // Stays empty until a road is called and is never cleared afterwards. An empty value therefore
    // proves that no road has been taken since the object was made.
    std::string taken;
    fs::path lastExtractRoot;

private:
    // Puts the same label into the taken road and the summary, which is why rows with a road
    // repeat it in their summary column.
    ImportResult answer(const std::string& road, const fs::path& item) {
        taken = road;
        ImportResult result;
        result.game.targetPath = item.string();
        result.summaryMessage = road;
        return result;
    }
};

// For rows that name a road, just the road and the summary are compared, so their kind, title and
// notes are left blank.
struct RoadCase {
    const char* name;
    std::string item;  // relative; a trailing "/" makes a folder
    std::string bytes;
    bool executable;
    std::string road;  // the folder road taken, or empty when the record came from importItem itself
    ImportedGameKind kind;
    std::string title;
    std::string sourceExtension;
    std::string notes;
    std::string summary;
    bool autoLaunch;
};

// Titles come from the file name without its extension, with underscores and dots turned into
// spaces: "Some_Game.v1.0.exe" becomes "Some Game v1 0". A setup program takes its folder's name,
// so "My_Game/Setup.exe" becomes "My Game", but "Downloads" and "x64" are passed over and leave
// "setup". An msi counts as an installer even when called "game.msi". Extensions are compared and
// passed on in lower case, and "Pack.tar.zst" counts as "zst".
TEST(ImportClassification, EachRoadWithItsTexts) {
    const std::string dot = "\u00B7";
    const RoadCase cases[] = {
        {"application folder", "Games/Game.app/", "", false, "", ImportedGameKind::macApp, "Game", "app",
         "Native macOS app " + dot + " Linked in place", "Added macOS app \u201CGame\u201D to Library.", false},
        {"application file", "Games/Other_Game.app", "x", false, "", ImportedGameKind::macApp, "Other Game", "app",
         "Native macOS app " + dot + " Linked in place", "Added macOS app \u201COther Game\u201D to Library.", false},
        {"installer package", "Games/Big_Pack.pkg", "x", false, "", ImportedGameKind::macInstaller, "Big Pack", "pkg",
         "macOS Installer package", "Added installer \u201CBig Pack\u201D \u2014 ready to open in macOS Installer.",
         true},
        {"AppImage", "Games/Space_Run.AppImage", "x", true, "", ImportedGameKind::macApp, "Space Run", "appimage",
         "Native Linux program " + dot + " Linked in place", "Added Linux program \u201CSpace Run\u201D to Library.",
         false},
        {"ELF executable", "Games/space_run", elf(2, false), true, "", ImportedGameKind::macApp, "space run", "",
         "Native Linux program " + dot + " Linked in place", "Added Linux program \u201Cspace run\u201D to Library.",
         false},
        {"position-independent ELF", "Games/runner.x86_64", elf(3, true), true, "", ImportedGameKind::macApp, "runner",
         "x86_64", "Native Linux program " + dot + " Linked in place",
         "Added Linux program \u201Crunner\u201D to Library.", false},
        {"windows game", "Some Game/Some_Game.v1.0.exe", "MZ", false, "", ImportedGameKind::windowsGame,
         "Some Game v1 0", "exe", "Linked in place " + dot + " Some_Game.v1.0.exe",
         "Added Windows game \u201CSome Game v1 0\u201D to Library.", false},
        {"installer in Downloads", "Downloads/setup.exe", "MZ", false, "", ImportedGameKind::windowsInstaller, "setup",
         "exe", "Windows installer (.exe) " + dot + " Runs in CrossOver bottle",
         "Added Windows installer \u201Csetup\u201D \u2014 click Run Installer to install into your bottle.", true},
        {"installer in the game's folder", "My_Game/Setup.exe", "MZ", false, "", ImportedGameKind::windowsInstaller,
         "My Game", "exe", "Windows installer (.exe) " + dot + " Runs in CrossOver bottle",
         "Added Windows installer \u201CMy Game\u201D \u2014 click Run Installer to install into your bottle.", true},
        {"installer in x64", "x64/setup.exe", "MZ", false, "", ImportedGameKind::windowsInstaller, "setup", "exe",
         "Windows installer (.exe) " + dot + " Runs in CrossOver bottle",
         "Added Windows installer \u201Csetup\u201D \u2014 click Run Installer to install into your bottle.", true},
        {"msi whatever its name", "Tools/game.msi", "x", false, "", ImportedGameKind::windowsInstaller, "Tools", "msi",
         "Windows installer (.msi) " + dot + " Runs in CrossOver bottle",
         "Added Windows installer \u201CTools\u201D \u2014 click Run Installer to install into your bottle.", true},
        {"batch file by name", "Game/run.bat", "x", false, "", ImportedGameKind::windowsGame, "run", "bat",
         "Linked in place " + dot + " run.bat", "Added Windows game \u201Crun\u201D to Library.", false},
        {"disc image in capitals", "Discs/Game.ISO", "plain", false, "disc:iso", {}, "", "", "", "disc:iso", false},
        {"sparse bundle folder",
         "Discs/Game.sparsebundle/",
         "",
         false,
         "disc:sparsebundle",
         {},
         "",
         "",
         "",
         "disc:sparsebundle",
         false},
        {"dmg", "Discs/Game.dmg", "x", false, "disc:dmg", {}, "", "", "", "disc:dmg", false},
        {"console-named folder", "Games/Pack.nsp/", "", false, "folder", {}, "", "", "", "folder", false},
        {"plain folder", "Games/Pack/", "", false, "folder", {}, "", "", "", "folder", false},
        {"archive", "Games/Pack.tar.zst", "x", false, "archive:zst", {}, "", "", "", "archive:zst", false},
    };
    for (const RoadCase& c : cases) {
        const TempDir dir;
        fs::path item = dir.path() / c.item;
        // For a folder, parent_path merely drops the trailing slash: "Games/Game.app/" becomes
        // "Games/Game.app". With the slash left on, the path's filename would be empty and the
        // target comparison below would not see the plain path.
        if (c.item.ends_with('/')) {
            fs::create_directories(item);
            item = item.parent_path();
        } else {
            dir.write(c.item, c.bytes);
            // Sets the owner's execute bit, which the ELF rows depend on to be taken for programs.
            if (c.executable) fs::permissions(item, fs::perms::owner_all);
        }
        RecordingRoads roads;
        std::vector<std::string> progress;
        const ImportResult result = importItem(
            item, dir.path() / "Extracted", [&](const std::string& p) { progress.push_back(p); }, roads);
        EXPECT_EQ(roads.taken, c.road) << c.name;
        EXPECT_EQ(result.summaryMessage, c.summary) << c.name;
        if (!c.road.empty()) continue;
        EXPECT_EQ(result.game.kind, c.kind) << c.name;
        EXPECT_EQ(result.game.title, c.title) << c.name;
        EXPECT_EQ(result.game.sourceExtension, c.sourceExtension) << c.name;
        EXPECT_EQ(result.game.notes, c.notes) << c.name;
        EXPECT_EQ(result.autoLaunchRecommended, c.autoLaunch) << c.name;
        // Linked in place means that the record points at the original item and works from the
        // folder holding it; nothing is copied to the extract root.
        EXPECT_EQ(result.game.targetPath, item.string()) << c.name;
        EXPECT_EQ(result.game.workingDirectory, item.parent_path().string()) << c.name;
        // These optional fields belong to other steps, so a directly linked item must leave all
        // three empty.
        EXPECT_FALSE(result.game.metadata || result.game.mountPoint || result.game.sourceImagePath) << c.name;
        // Progress text is for the longer work of the roads; a direct record must report none.
        EXPECT_TRUE(progress.empty()) << c.name;
    }
}

// The same extract root goes into both calls, but just the archive road records it, so the last
// check concerns the zip alone.
TEST(ImportClassification, FolderRoadReportsItsScanAndArchivesGetTheExtractRoot) {
    const TempDir dir;
    fs::create_directories(dir.path() / "My Game");
    RecordingRoads roads;
    std::vector<std::string> progress;
    importItem(
        dir.path() / "My Game", dir.path() / "X", [&](const std::string& p) { progress.push_back(p); }, roads);
    EXPECT_EQ(progress, (std::vector<std::string>{"Scanning folder \u201CMy Game\u201D\u2026"}));
    importItem(
        dir.write("a.zip", "x"), dir.path() / "X", [](const std::string&) {}, roads);
    EXPECT_EQ(roads.lastExtractRoot, dir.path() / "X");
}

TEST(ImportClassification, FailuresAndTheirTexts) {
    const TempDir dir;
    RecordingRoads roads;
    // Turns a thrown GameImportError into its description so that failures can be compared as
    // text. The word "imported" comes back if nothing was thrown, which matches none of the
    // expected texts. Exceptions of other types pass through and fail the test.
    const auto failure = [&](const fs::path& item) -> std::string {
        try {
            importItem(
                item, dir.path(), [](const std::string&) {}, roads);
        } catch (const GameImportError& error) {
            return error.description();
        }
        return "imported";
    };
    EXPECT_EQ(failure(dir.write("notes.txt", "x")), GameImportError::unsupportedFormat("txt").description());
    EXPECT_TRUE(failure(dir.write("notes.txt", "x")).starts_with("Unsupported file format \u201C.txt"));
    // Without an extension, the whole file name takes its place in the message.
    EXPECT_EQ(failure(dir.write("README", "x")), GameImportError::unsupportedFormat("README").description());
    // The extension is a supported one, but the file does not exist, so the message is that
    // nothing playable was found and not that the format is unsupported.
    EXPECT_EQ(failure(dir.path() / "Gone.exe"),
              "No playable game (.exe, .app, console ROM/disc, or installer) was found inside \u201CGone.exe\u201D.");
    // A shared library, an ELF without its execute bit and an executable script are no programs.
    EXPECT_EQ(failure(executable(dir, "libgame.so.1", elf(3, false))),
              GameImportError::unsupportedFormat("1").description());
    EXPECT_EQ(failure(dir.write("plain-elf", elf(2, false))),
              GameImportError::unsupportedFormat("plain-elf").description());
    EXPECT_EQ(failure(executable(dir, "start-game", "#!/bin/sh\n")),
              GameImportError::unsupportedFormat("start-game").description());
    EXPECT_EQ(roads.taken, "");
}

// A fixed-address program (type 2) counts without an interpreter entry. Position-independent
// programs and shared libraries both carry type 3, so there the interpreter entry decides: "pie"
// has one and passes, "library" has none and fails. An object file (type 1) fails even with its
// execute bit set.
TEST(NativeProgram, ElfKinds) {
    const TempDir dir;
    EXPECT_TRUE(isNativeExecutable("/bin/sh")) << "Debian's own position-independent programs";
    EXPECT_TRUE(isNativeExecutable(executable(dir, "fixed", elf(2, false))));
    EXPECT_TRUE(isNativeExecutable(executable(dir, "pie", elf(3, true))));
    EXPECT_FALSE(isNativeExecutable(executable(dir, "library", elf(3, false))));
    EXPECT_FALSE(isNativeExecutable(executable(dir, "object", elf(1, false))));
    EXPECT_FALSE(isNativeExecutable(dir.write("not-executable", elf(2, false))));
    // Holds the four magic bytes and nothing after them, so the check must cope with a header that
    // ends early. The literal is in two pieces because E is a hexadecimal digit and would
    // otherwise be read as part of the \x7f escape.
    EXPECT_FALSE(isNativeExecutable(executable(dir, "short",
                                               "\x7f"
                                               "ELF")));
    // Tries a real shared library beside the hand-made headers. The folder must exist, as the
    // iterator throws if it cannot open it. The final dot in the prefix picks the fully versioned
    // file name and not the shorter "libz.so.1".
    for (const auto& entry : fs::directory_iterator("/usr/lib/x86_64-linux-gnu")) {
        if (entry.path().filename().string().starts_with("libz.so.1.")) {
            EXPECT_FALSE(isNativeExecutable(entry.path())) << entry.path();
        }
    }
}

// Real fixtures through the emulation library.
TEST(ConsoleInspection, DiscsAndRomsThroughTheLibrary) {
    const TempDir dir;
    // The BOOT2 line names the start file, and the game code expected below, "SLUS_203.12", is
    // that name without the path and the ";1" version.
    dir.write("disc/SYSTEM.CNF", "BOOT2 = cdrom0:\\SLUS_203.12;1\r\nVER = 1.00\r\nVMODE = NTSC\r\n");
    dir.write("disc/SLUS_203.12", "ELF");
    dir.write("plain/README.TXT", "just files");
    const std::string iso = (dir.path() / "Game_Disc.iso").string();
    const std::string plain = (dir.path() / "Windows_Game.iso").string();
    // Needs xorriso on the search path. A non-zero exit status stops the test, since the checks
    // that follow need the image. The quotes keep a path with spaces in one piece.
    ASSERT_EQ(std::system(("xorriso -as mkisofs -V GAMEDISC -o \"" + iso + "\" \"" + (dir.path() / "disc").string() +
                           "\" >/dev/null 2>&1")
                              .c_str()),
              0);
    // Made in the same way as the game disc but holding just a text file, so a different answer
    // must come from the content and not from the format or the extension.
    ASSERT_EQ(std::system(("xorriso -as mkisofs -V PLAIN -o \"" + plain + "\" \"" + (dir.path() / "plain").string() +
                           "\" >/dev/null 2>&1")
                              .c_str()),
              0);

    const auto disc = inspectConsoleTarget(iso);
    // The result is dereferenced from here on, so an empty one must end the test.
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->systemID, "ps2");
    EXPECT_TRUE(disc->detectedByMagic);
    // The image as a whole is what gets started, not the program file named inside it.
    EXPECT_EQ(disc->bootPath, iso);
    EXPECT_EQ(disc->gameID, "SLUS_203.12");
    EXPECT_FALSE(inspectConsoleTarget(plain)) << "an ISO the library does not know is no console game";
    // A missing file gives an empty result even though its extension names a console system.
    EXPECT_FALSE(inspectConsoleTarget(dir.path() / "missing.nes"));

    // The disc goes the console road with the disc texts; the plain ISO to the disc image road.
    RecordingRoads roads;
    const ImportResult console = importItem(
        iso, dir.path(), [](const std::string&) {}, roads);
    // An empty value shows that importItem made the console record itself, although the extension
    // alone would lead to the disc image road.
    EXPECT_EQ(roads.taken, "");
    EXPECT_EQ(console.game.kind, ImportedGameKind::consoleGame);
    // The system id replaces the file's own extension, so the record says "ps2" and not "iso".
    EXPECT_EQ(console.game.sourceExtension, "ps2");
    EXPECT_EQ(console.game.consoleSystemID, "ps2");
    // The expected text is put together from the inspection's own system name, so the test does
    // not depend on how the library words it.
    EXPECT_EQ(console.game.notes,
              disc->systemName + " Disc \u00B7 Ready in Zovavov (SLUS_203.12) \u00B7 Game_Disc.iso");
    EXPECT_EQ(console.summaryMessage, "Detected " + disc->systemName + ": \u201C" + disc->title +
                                          "\u201D (SLUS_203.12) \u2014 ready to play in Zovavov.");
    EXPECT_TRUE(console.autoLaunchRecommended);
    importItem(
        plain, dir.path(), [](const std::string&) {}, roads);
    // Shows the order of the decision: inspection comes first, and an ISO it does not recognise
    // falls through to the disc image road.
    EXPECT_EQ(roads.taken, "disc:iso");

    // A ROM named for its system but with content the library cannot confirm still imports by its name.
    const fs::path rom = dir.write("Cool_Game.nes", std::string(40000, '\x5a'));
    const ImportResult byName = importItem(
        rom, dir.path(), [](const std::string&) {}, roads);
    EXPECT_EQ(byName.game.kind, ImportedGameKind::consoleGame);
    // The content is 40000 equal bytes, so the system can come from nothing but the "nes"
    // extension.
    EXPECT_EQ(byName.game.consoleSystemID, "nes");
    EXPECT_TRUE(byName.game.notes.starts_with("Console ROM \u00B7 Linked in place \u00B7 ")) << byName.game.notes;
    EXPECT_FALSE(byName.game.consoleGameID) << "an empty game code is no code";
}

// Calls the record builder directly, without touching the disk; the paths need not exist. With no
// inspection, the title comes from "Cool_Game.xyz", the system name falls back to "Console", and
// the system id stays empty instead of being filled with a guess.
TEST(ConsoleInspection, WithoutAnInspectionTheFileNameSpeaks) {
    const ImportResult result =
        makeConsoleImportResult("/roms/Cool_Game.xyz", "xyz", "Console ROM \u00B7 Linked in place", std::nullopt);
    EXPECT_EQ(result.game.title, "Cool Game");
    EXPECT_EQ(result.game.sourceExtension, "xyz");
    EXPECT_EQ(result.game.consoleSystemName, "Console");
    EXPECT_FALSE(result.game.consoleSystemID);
    EXPECT_EQ(result.game.targetPath, "/roms/Cool_Game.xyz");
    EXPECT_EQ(result.game.workingDirectory, "/roms");
    EXPECT_EQ(result.game.notes, "Console ROM \u00B7 Linked in place \u00B7 Cool_Game.xyz");
    EXPECT_EQ(result.summaryMessage, "Detected Console: \u201CCool Game\u201D \u2014 ready to play in Zovavov.");

    // The values are given by position: system id, system name, title, game code, whether it was
    // detected by content, and boot path.
    ConsoleInspection given{"gba", "Nintendo Game Boy Advance (GBA)", "Quest", "AGB-QST", true, "/roms/q/boot.gba"};
    // What the inspection found wins over the arguments. The item is the folder "/roms/q", yet the
    // target becomes the boot file inside it, the working directory is that file's folder, and the
    // extension is "gba" and not "folder".
    const ImportResult inspected = makeConsoleImportResult("/roms/q", "folder", "Prefix", given);
    EXPECT_EQ(inspected.game.targetPath, "/roms/q/boot.gba");
    EXPECT_EQ(inspected.game.workingDirectory, "/roms/q");
    EXPECT_EQ(inspected.game.sourceExtension, "gba");
    EXPECT_EQ(inspected.game.consoleGameID, "AGB-QST");
    // A game code is added in brackets between the prefix and the file name; without one, as in
    // the first half, the brackets are left out too.
    EXPECT_EQ(inspected.game.notes, "Prefix (AGB-QST) \u00B7 boot.gba");
}

}  // namespace
}  // namespace tolvane::app::importer
