/*
 * Runs importArchive from a packed file to the finished library entry and checks what is left on
 * disk. An import unpacks into a staging folder below the games folder, opens a lone inner
 * archive, looks for something to launch and moves the result to a folder named after the title.
 * The tests compare the returned game, the progress texts and the names in the games folder, where
 * a failed import must leave nothing. The rest covers leftover staging folders, folder names and
 * the rule for inner archives.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import/ArchiveImport.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::importer {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Works for paths without a single quote, which would end the quoting early.
std::string shellQuoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a shell line of the test's own making in `folder`, to build archives with the real tools.
int sh(const fs::path& folder, const std::string& script) {
    // The parentheses make the redirection cover the whole script and not just its last command,
    // and "&&" keeps it from running in the wrong folder if cd fails.
    return std::system(("cd " + shellQuoted(folder) + " && (" + script + ") >/dev/null 2>&1").c_str());
}

// Lists one level only, hidden names included, so a leftover staging folder shows up in the
// comparisons.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sources are packed in src, and imports go to Games, which the first import has to create itself.
class ArchiveImport : public ::testing::Test {
protected:
    // Packs `source` (a folder below the fixture) with the shell line into `name` and imports it.
    fs::path pack(const std::string& name, const std::string& script) {
        // EXPECT and not ASSERT, because an ASSERT can be used only in a function that returns
        // void.
        EXPECT_EQ(sh(dir.path() / "src", script), 0) << script;
        return dir.path() / "src" / name;
    }

    ImportResult import(const fs::path& archive) {
        return importArchive(archive, lowerExtension(archive.filename().string()), root(),
                             [&](const std::string& text) { progress.push_back(text); });
    }

    fs::path root() const { return dir.path() / "Games"; }

    TempDir dir;
    // Texts pile up over several imports in one test, so compare them before importing again.
    std::vector<std::string> progress;
};

TEST_F(ArchiveImport, AGameMovesToItsTitlesFolderAndAgainToANumberedOne) {
    dir.write("src/Game/Super_Game.exe", std::string(2000, 'x'));
    dir.write("src/Game/data/level.dat", "x");
    const fs::path archive = pack("Super_Game.Deluxe.zip", "zip -qr Super_Game.Deluxe.zip Game");

    const ImportResult first = import(archive);
    // Taken after the import, since canonical() throws for a folder that does not exist yet. The
    // returned paths are resolved ones, and the temporary folder may be reached through a link.
    const fs::path folder = fs::canonical(root()) / "Super Game Deluxe";
    EXPECT_EQ(first.game.kind, ImportedGameKind::windowsGame);
    // The title comes from the archive's name: the extension goes, and the underscore and the
    // inner dot become blanks.
    EXPECT_EQ(first.game.title, "Super Game Deluxe");
    EXPECT_EQ(first.game.targetPath, (folder / "Game/Super_Game.exe").string());
    EXPECT_EQ(first.game.workingDirectory, (folder / "Game").string());
    EXPECT_EQ(first.game.sourceExtension, "zip");
    EXPECT_EQ(first.game.notes, "Extracted ZIP \u00B7 Super_Game.exe");
    EXPECT_EQ(first.summaryMessage,
              "Extracted \u201CSuper_Game.Deluxe.zip\u201D and added \u201CSuper Game Deluxe\u201D to Library.");
    EXPECT_FALSE(first.autoLaunchRecommended);
    EXPECT_FALSE(first.game.sourceImagePath || first.game.mountPoint || first.game.metadata);
    EXPECT_EQ(progress, (std::vector<std::string>{"Extracting Super_Game.Deluxe.zip (ZIP)\u2026",
                                                  "Understanding extracted game\u2026"}));

    // The first folder is still there, so the second import must not merge into it or replace it;
    // it gets the suffix " 2".
    const ImportResult second = import(archive);
    EXPECT_EQ(second.game.targetPath, (fs::canonical(root()) / "Super Game Deluxe 2/Game/Super_Game.exe").string());
    EXPECT_EQ(namesIn(root()), (std::vector<std::string>{"Super Game Deluxe", "Super Game Deluxe 2"}))
        << "no staging folder stays behind";
}

TEST_F(ArchiveImport, AWrappedTarIsUnpackedBesideMacMetadata) {
    dir.write("src/inner/Game/installer_setup.exe", "MZ");
    ASSERT_EQ(sh(dir.path() / "src/inner", "tar -czf ../game.tar.gz Game"), 0);
    // Metadata that macOS adds to a zip. It must not count as a second item, or game.tar.gz would
    // stay packed.
    dir.write("src/__MACOSX/._game.tar.gz", "resource fork");
    const fs::path archive = pack("Wrapped.zip", "zip -qr Wrapped.zip game.tar.gz __MACOSX");

    const ImportResult result = import(archive);
    const fs::path folder = fs::canonical(root()) / "Wrapped";
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Game", "__MACOSX"})) << "the inner archive is gone";
    EXPECT_EQ(result.game.kind, ImportedGameKind::windowsInstaller);
    EXPECT_EQ(result.game.title, "Wrapped");
    EXPECT_EQ(result.game.targetPath, (folder / "Game/installer_setup.exe").string());
    EXPECT_TRUE(result.autoLaunchRecommended);
    // The first text announces the outer archive, so the inner one is at index 1. A tar.gz is
    // reported by its compression, as GZIP.
    EXPECT_EQ(progress[1], "Unpacking inner game.tar.gz (GZIP)\u2026");
}

// An inner archive with other files next to it may be part of the game, so extras.zip has to
// arrive as it is.
TEST_F(ArchiveImport, AnArchiveBesideOtherFilesIsLeftPacked) {
    dir.write("src/pack/Game.exe", "MZ");
    ASSERT_EQ(sh(dir.path() / "src/pack", "zip -q extras.zip Game.exe"), 0);
    dir.write("src/pack/readme.txt", "hello");
    const fs::path archive = pack("Pack.7z", "cd pack && 7z a -bd ../Pack.7z extras.zip readme.txt Game.exe");
    const ImportResult result = import(archive);
    EXPECT_EQ(namesIn(fs::canonical(root()) / "Pack"),
              (std::vector<std::string>{"Game.exe", "extras.zip", "readme.txt"}));
    EXPECT_EQ(result.game.notes, "Extracted 7-Zip \u00B7 Game.exe");
}

TEST_F(ArchiveImport, AReadmeOnlyArchiveLeavesNothing) {
    dir.write("src/README.txt", "nothing to play");
    const fs::path archive = pack("Docs.tar.xz", "tar -cJf Docs.tar.xz README.txt");
    // Caught by hand because the exact error, with its title "Docs", is compared and not only its
    // type.
    try {
        import(archive);
        ADD_FAILURE() << "imported a readme";
    } catch (const GameImportError& error) {
        EXPECT_EQ(error, GameImportError::noLaunchableFound("Docs"));
    }
    // namesIn throws for a folder that does not exist, so this also requires the games folder
    // itself to remain.
    EXPECT_TRUE(namesIn(root()).empty());
}

TEST_F(ArchiveImport, AFailedExtractionLeavesNothing) {
    // Begins with the signature of a zip entry, but nothing readable follows, so the extraction
    // itself has to fail.
    const fs::path archive = dir.write("src/Broken.zip", "PK\x03\x04 not really");
    EXPECT_THROW(import(archive), GameImportError);
    EXPECT_TRUE(namesIn(root()).empty());
}

TEST_F(ArchiveImport, AConsoleRomArchiveIsAConsoleGame) {
    std::string rom = "NES\x1a";
    // Completes a 16-byte iNES header: 2 program banks of 16384 bytes, 1 graphics bank of 8192
    // bytes, then 10 zero bytes. With the 40960 bytes of banks the file has 40976. The strings are
    // built by count because a literal would end at a zero byte.
    rom += std::string(1, '\x02') + std::string(1, '\x01') + std::string(10, '\0');
    rom += std::string(2 * 16384 + 8192, '\0');
    dir.write("src/Cool_Game.nes", rom);
    const fs::path archive = pack("Cool_Game.tar.bz2", "tar -cjf Cool_Game.tar.bz2 Cool_Game.nes");
    const ImportResult result = import(archive);
    ASSERT_EQ(result.game.kind, ImportedGameKind::consoleGame);
    // The extension of the ROM found inside, not that of the archive around it.
    EXPECT_EQ(result.game.sourceExtension, "nes");
    EXPECT_EQ(result.game.consoleSystemID, "nes");
    EXPECT_TRUE(result.autoLaunchRecommended);
    const std::string system = result.game.consoleSystemName.value_or("");
    ASSERT_TRUE(result.game.consoleGameID);
    const std::string code = " (" + *result.game.consoleGameID + ")";
    EXPECT_EQ(result.game.notes, "Extracted BZIP2 \u00B7 " + system + code + " \u00B7 Cool_Game.nes");
    EXPECT_EQ(result.summaryMessage, "Extracted \u201CCool_Game.tar.bz2\u201D \u2192 Detected " + system + ": \u201C" +
                                         result.game.title + "\u201D" + code + "!");
}

// Links that lead out of the unpacked tree go; a link to a sibling stays.
TEST_F(ArchiveImport, OutwardLinksAreRemovedAndInwardOnesStay) {
    dir.write("src/Game/A/Game.exe", "MZ");
    // Current stays because A is its sibling. etc-link is absolute, and climbing goes two levels
    // up from Game, past the unpacked root. escaping passes through Current into A and then climbs
    // three levels: to Game, to the root and out of it.
    ASSERT_EQ(sh(dir.path() / "src/Game",
                 "ln -s A Current && ln -s /etc etc-link && ln -s ../../outside climbing && "
                 "ln -s Current/../../.. escaping"),
              0);
    const fs::path archive = pack("Linked.tar", "tar -cf Linked.tar Game");
    const ImportResult result = import(archive);
    const fs::path game = fs::canonical(root()) / "Linked/Game";
    EXPECT_EQ(namesIn(game), (std::vector<std::string>{"A", "Current"}));
    EXPECT_TRUE(fs::is_symlink(game / "Current"));
    // The game can be reached through A and through Current; the stored path has to use the real
    // folder.
    EXPECT_EQ(result.game.targetPath, (game / "A/Game.exe").string());
}

// A run that ends while it unpacks (killed, or crashed) leaves its staging folder; the next start removes it, and
// nothing of the user's that merely looks like one.
TEST_F(ArchiveImport, AStagingFolderLeftByARunThatEndedGoesAndNothingElse) {
    dir.write("src/Game/Game.exe", std::string(2000, 'x'));
    const fs::path archive = pack("Game.zip", "zip -qr Game.zip Game");
    // A real second process, because an exception or a return would run the destructors that clean
    // up the staging folder.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The run ends once the archive is unpacked, before the game's folder is made: no destructor runs.
        importArchive(archive, "zip", root(), [](const std::string& text) {
            if (text.starts_with("Understanding")) ::_exit(0);
        });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 comes only from the callback, so the child did stop in the middle. An import
    // that ran to its end would give 1.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> left = namesIn(root());
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left[0].starts_with(".tolvane-stage-")) << left[0];

    // The user's own things beside it: a folder of a like name, a file of the very form, and a link of that form
    // to a folder elsewhere.
    dir.write("Games/.tolvane-stage-notes/keep.txt", "mine");
    dir.write("Games/.tolvane-stage-0b6e5f4c-1f7a-4c0e-9a59-5c1d2b3a4f60", "a file");
    dir.write("elsewhere/keep.txt", "mine");
    fs::create_directory_symlink(dir.path() / "elsewhere",
                                 root() / ".tolvane-stage-3f1d2c4b-5a6e-4f70-8b91-a2c3d4e5f607");

    // One folder goes: the one the child left. The folder "notes" does not have the full form of
    // the name, and the other two have it but are a file and a link.
    EXPECT_EQ(removeLeftStagingFolders(root()), 1);
    EXPECT_EQ(namesIn(root()), (std::vector<std::string>{".tolvane-stage-0b6e5f4c-1f7a-4c0e-9a59-5c1d2b3a4f60",
                                                         ".tolvane-stage-3f1d2c4b-5a6e-4f70-8b91-a2c3d4e5f607",
                                                         ".tolvane-stage-notes"}));
    EXPECT_TRUE(fs::exists(dir.path() / "elsewhere/keep.txt"));
    // A games folder that does not exist yet counts as having nothing to remove and is not an
    // error.
    EXPECT_EQ(removeLeftStagingFolders(dir.path() / "no such folder"), 0);
}

// Slash and colon become "-", a zero byte is dropped, and dots and blanks are trimmed at both
// ends. If nothing is left, as with ". . .", the name is "Imported Game". The length 8 is given
// because the string would otherwise end at its zero byte.
TEST(ArchiveFolderNames, SafeSingleNames) {
    const struct {
        std::string title;
        std::string folder;
    } cases[] = {
        {"Super Game Deluxe", "Super Game Deluxe"},
        {". . .", "Imported Game"},
        {"AC/DC: Live", "AC-DC- Live"},
        {std::string("Nul\0Name", 8), "NulName"},
        {"  ..Dots and blanks.. ", "Dots and blanks"},
        {"", "Imported Game"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitizeArchiveFolderName(c.title), c.folder) << c.title;
}

TEST(ArchiveFolderNames, EveryNumberTakenGivesAUuidSuffix) {
    const TempDir dir;
    dir.write("src/Game.exe", "MZ");
    ASSERT_EQ(sh(dir.path() / "src", "zip -q X.zip Game.exe"), 0);
    fs::create_directories(dir.path() / "Games/X");
    // With X itself these take up each name that numbering can give, from "X 2" to "X 99".
    for (int n = 2; n <= 99; ++n) fs::create_directories(dir.path() / ("Games/X " + std::to_string(n)));
    const ImportResult result =
        importArchive(dir.path() / "src/X.zip", "zip", dir.path() / "Games", [](const std::string&) {});
    const std::string folder = fs::path(result.game.workingDirectory.value_or("")).filename().string();
    // "X-" and 6 further characters, which differ from run to run, so only the length and the
    // start are compared.
    EXPECT_EQ(folder.size(), 8u) << folder;
    EXPECT_TRUE(folder.starts_with("X-")) << folder;
}

// The files hold just "x", so an archive is recognised by its name here. Hidden files and __MACOSX
// are overlooked, any other neighbour rules the archive out, and a folder called game.zip is not
// one.
TEST(NestedArchives, OnlyALoneVisibleArchiveCounts) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string nested;
    } cases[] = {
        {"one archive", {"game.tar.gz"}, "game.tar.gz"},
        {"with __MACOSX", {"game.7z", "__MACOSX/._game.7z"}, "game.7z"},
        {"with a hidden file", {"game.zip", ".DS_Store"}, "game.zip"},
        {"with another file", {"game.zip", "readme.txt"}, ""},
        {"a folder", {"game.zip/inside.txt"}, ""},
        {"not an archive", {"game.exe"}, ""},
        {"empty", {}, ""},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        // Made explicitly for the row without files, where no write would create the folder.
        fs::create_directories(dir.path() / "x");
        for (const std::string& file : c.files) dir.write("x/" + file, "x");
        const auto found = singleNestedArchive(dir.path() / "x");
        EXPECT_EQ(found ? found->filename().string() : "", c.nested) << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::importer
