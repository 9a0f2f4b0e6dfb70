/*
 * Tests how a built kit is folded into an import result: adoptImportKit() may replace the title
 * and the notes, extends the summary and stores the kit's record in the game, from which
 * kitRecord() reads it back. The first two tests hand it records written by hand. The last one
 * runs buildImportKit() first, against a Steam folder laid out on disk, because the shortcut's
 * outcome reaches the summary through the kit.
 */
#include "app/kit/ImportKit.h"

#include <gtest/gtest.h>

#include "app/kit/LocalGameBundleBuilder.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::kit {
namespace {

namespace fs = std::filesystem;
using importer::ImportedGameKind;
using tolvane::kit::LocalGameMetadata;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// Begins with a space because it is appended to a summary that already ends in a full stop.
constexpr const char* kKitSentence = " Extracted icon, artwork & info automatically.";

// A name of at least four characters replaces a title that has at most eight characters or
// contains "setup"; a console game is exempt. Characters are what a reader sees: "Jeu " and three
// flags are 7 of them though 10 code points, so that title is short, and the accented name is 3
// though 5 bytes, so it is refused.
TEST(ImportKit, AProductNameNamesAShortOrSetupTitle) {
    const struct {
        const char* name;
        ImportedGameKind kind;
        const char* title;
        std::optional<std::string> productName;
        const char* expected;
    } cases[] = {
        {"a short title takes the name", ImportedGameKind::windowsGame, "GAME", "Road Racer", "Road Racer"},
        {"eight characters are short", ImportedGameKind::windowsGame, "racer_v2", "Road Racer", "Road Racer"},
        {"nine characters stay", ImportedGameKind::windowsGame, "Racer Two", "Road Racer", "Racer Two"},
        {"setup in any letter case", ImportedGameKind::windowsInstaller, "Road Racer SETUP Disc", "Road Racer",
         "Road Racer"},
        {"a name of three characters never", ImportedGameKind::windowsGame, "setup", "Abc", "setup"},
        {"four characters do", ImportedGameKind::windowsGame, "setup", "Abcd", "Abcd"},
        {"characters, not bytes", ImportedGameKind::windowsGame, "Setup", "\u00C9t\u00E9", "Setup"},
        {"a flag of two code points counts once", ImportedGameKind::windowsGame,
         "Jeu \U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7", "Flag", "Flag"},
        {"no name", ImportedGameKind::windowsGame, "GAME", std::nullopt, "GAME"},
        {"a console game keeps its title", ImportedGameKind::consoleGame, "GAME", "Road Racer", "GAME"},
        {"an application too takes it", ImportedGameKind::macApp, "App", "Road Racer", "Road Racer"},
    };
    for (const auto& c : cases) {
        importer::ImportResult result;
        result.game.kind = c.kind;
        result.game.title = c.title;
        adoptImportKit(result, ImportKit{LocalGameMetadata{.productName = c.productName}});
        EXPECT_EQ(result.game.title, c.expected) << c.name;
    }
}

// Developer and year make the tag line, joined by a middle dot. An empty record makes none, so the
// notes stay, yet the summary still gains the kit sentence.
TEST(ImportKit, TheTagLineBecomesTheNotesAndTheSummarySaysTheKitWasMade) {
    const struct {
        const char* name;
        ImportedGameKind kind;
        LocalGameMetadata record;
        const char* notes;
        std::string summary;
    } cases[] = {
        {"a tag line",
         ImportedGameKind::windowsGame,
         {.developer = "Acme", .releaseYear = 2004},
         "Acme \u00B7 2004",
         std::string("Imported.") + kKitSentence},
        {"no tag line keeps the notes",
         ImportedGameKind::windowsInstaller,
         {},
         "From a folder.",
         std::string("Imported.") + kKitSentence},
        {"a console game keeps both",
         ImportedGameKind::consoleGame,
         {.developer = "Acme"},
         "From a folder.",
         "Imported."},
    };
    for (const auto& c : cases) {
        importer::ImportResult result;
        result.game.kind = c.kind;
        result.game.title = "Road Racer";
        result.game.notes = "From a folder.";
        result.summaryMessage = "Imported.";
        adoptImportKit(result, ImportKit{c.record});
        EXPECT_EQ(result.game.notes, c.notes) << c.name;
        EXPECT_EQ(result.summaryMessage, c.summary) << c.name;
        EXPECT_EQ(kitRecord(result.game), c.record) << c.name << ": every kind keeps its kit";
    }
}

// An import whose Steam shortcut could not be written says so in its summary, with the reason: a damaged
// shortcuts file is left as it is and named with its copy; a game the sync did not refuse says nothing more.
TEST(ImportKit, TheSummarySaysWhySteamDidNotGetTheShortcut) {
    TempDir dir;
    const fs::path driveC = dir.path() / "bottle/drive_c";
    const fs::path steamRoot = driveC / "Program Files (x86)/Steam";
    const fs::path steamExe = dir.write("bottle/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
    const fs::path config = steamRoot / "userdata/12345678/config";
    fs::create_directories(config);
    const SteamInBottle steam{steamRoot, driveC, [] { return false; }};
    // Each call repeats the whole import in the same folders, so the second one meets the
    // shortcuts file that was damaged in between.
    const auto import = [&] {
        importer::ImportResult result;
        result.game.kind = ImportedGameKind::windowsGame;
        result.game.title = "Road Racer";
        result.game.sourceExtension = "exe";
        result.game.targetPath = dir.write("bottle/drive_c/Games/Racer/racer.exe", "MZ").string();
        result.summaryMessage = "Added Windows game.";
        adoptImportKit(result, buildImportKit(result.game, steamExe, steam));
        return result;
    };

    const importer::ImportResult synced = import();
    EXPECT_EQ(synced.summaryMessage, std::string("Added Windows game.") + kKitSentence);
    EXPECT_TRUE(kitRecord(synced.game)->steamShortcutAppID);

    // A map of shortcuts whose first entry breaks off inside its name.
    const std::string damaged(
        "\x00shortcuts\x00\x00"
        "0\x00\x01"
        "AppName",
        22);
    // The explicit length of 22 keeps the zero bytes: 12 bytes open the map, 3 open the entry and
    // 7 are "AppName", without the zero that would end that name. The literal is split because
    // "\x00" followed by "0", or "\x01" followed by "A", would be read as one longer hex escape.
    const fs::path shortcuts =
        dir.write("bottle/drive_c/Program Files (x86)/Steam/userdata/12345678/config/shortcuts.vdf", damaged);
    const importer::ImportResult refused = import();
    // The copy's full name is not known beforehand, so it is found by its fixed start and then put
    // into the expected message.
    std::string aside;
    for (const auto& entry : fs::directory_iterator(config)) {
        if (entry.path().filename().string().starts_with("shortcuts.vdf.unreadable-")) {
            aside = entry.path().filename().string();
        }
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(refused.summaryMessage,
              std::string("Added Windows game.") + kKitSentence +
                  " Could not sync \u201CRoad Racer\u201D: Steam's shortcuts.vdf could not be read (is damaged or "
                  "not in Steam's shortcut format). It was left as it is, and a copy was set aside as " +
                  aside + ".");
    // The sync must not rewrite a file it cannot read: the bytes stay the same, and the game gets
    // no shortcut ID.
    EXPECT_EQ(readFile(shortcuts), damaged);
    EXPECT_FALSE(kitRecord(refused.game)->steamShortcutAppID);
}

}  // namespace
}  // namespace tolvane::app::kit
