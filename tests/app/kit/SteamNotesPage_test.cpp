/*
 * Checks the notes page written for a Steam shortcut, from its parts to the finished file.
 * steamNotesFileName turns a title into a file name, steamNotesLines builds the text from the game
 * and its metadata, and writeSteamNotes stores that text as JSON below the account folder. The
 * first two are checked on values alone; the last one runs against a temporary folder.
 */
#include "app/kit/SteamNotesPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>

#include "core/json/JsonReader.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::kit {
namespace {

namespace fs = std::filesystem;

// Each replaced character gives its own underscore, with no merging: in "Road Racer: Part 2" the
// colon and the space after it become two. Letters outside ASCII stay, while a cluster of several
// scalars becomes a single underscore. Braces, the bar and the tilde are kept, but brackets,
// caret, backtick and at sign are not.
TEST(SteamNotesPage, FileNamesKeepLettersAndReplacePunctuationAndClusters) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"", "notes_shortcut_"},
        {"Road Racer: Part 2", "notes_shortcut_Road_Racer__Part_2"},
        {"Tom's Half-Life 1.5", "notes_shortcut_Tom_s_Half_Life_1_5"},
        {"Caf\xC3\xA9", "notes_shortcut_Caf\xC3\xA9"},  // one scalar: kept
        {"Cafe\xCC\x81", "notes_shortcut_Caf_"},        // e and a combining accent
        {"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "notes_shortcut_\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"},
        {"Go \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "notes_shortcut_Go__"},  // a toned emoji: two scalars
        {"a_b{c}|~", "notes_shortcut_a_b{c}|~"},
        {"[x]^`@", "notes_shortcut__x____"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(steamNotesFileName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
    }
}

TEST(SteamNotesPage, ABareRecordGivesTheNineAlwaysLines) {
    importer::ImportedGame game;
    game.title = "Racer";
    game.targetPath = "/home/u/Games/racer.exe";
    tolvane::kit::LocalGameMetadata metadata{.architecture = "Windows PC",
                                             .graphicsAPI = "DirectX",
                                             .genre = "Racing",
                                             .controlsSummary = "Keyboard & Mouse",
                                             .sourceFormatLabel = ".EXE Windows Game"};
    // The target lies outside the given drive_c, so its path is shown through drive Z:, which
    // stands for the Linux root.
    const QStringList lines = steamNotesLines(game, metadata, "/bottle/drive_c");
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "[h1]Racer[/h1]");
    EXPECT_EQ(lines[1], "[b]Genre:[/b] Racing");
    EXPECT_EQ(lines[6], "\n[h2]Tolvane & Linux Launch Info[/h2]");
    EXPECT_EQ(lines[7], "[b]Executable:[/b] Z:\\home\\u\\Games\\racer.exe");
    EXPECT_EQ(lines[8],
              "[b]Full Screen & Quick Menu:[/b] Press Ctrl+Alt+S anywhere for Quick Full Screen / "
              "Minimize / Close, or Meta+Ctrl+G in Tolvane for Cinema Full Screen.");

    // An optional field earns its line by being set, not by having text, so an empty developer
    // differs from an absent one.
    metadata.developer = "";
    metadata.releaseYear = 2004;
    metadata.diskSizeBytes = 1500000000;
    metadata.fileDescription = "Launcher";
    // Now the target is below drive_c: that prefix is cut and the rest becomes a C: path.
    game.targetPath = "/bottle/drive_c/Games/racer.exe";
    game.sourceImagePath = "/isos/Racer.iso";
    const QStringList full = steamNotesLines(game, metadata, "/bottle/drive_c");
    EXPECT_TRUE(full.contains("[b]Developer / Publisher:[/b] ")) << "present but empty still gives its line";
    EXPECT_TRUE(full.contains("[b]Release / Build Year:[/b] 2004"));
    EXPECT_TRUE(full.contains("[b]Install / Image Size:[/b] 1.5 GB"));
    EXPECT_TRUE(full.contains("\n[b]Description:[/b] Launcher"));
    EXPECT_TRUE(full.contains("[b]Executable:[/b] C:\\Games\\racer.exe"));
    EXPECT_TRUE(full.contains("[b]Source Disc / Image:[/b] Racer.iso"));
}

TEST(SteamNotesPage, ThePageIsOneJsonDocumentReplacedWhole) {
    tolvane::testing::TempDir dir;
    importer::ImportedGame game;
    game.title = "Road Racer";
    game.targetPath = "/g/racer.exe";
    const tolvane::kit::LocalGameMetadata metadata{.genre = "Racing"};
    const auto moment = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    ASSERT_TRUE(writeSteamNotes(game, metadata, dir.path() / "12345678", "/bottle/drive_c", moment));
    // The second write, 36 seconds later, has to replace the first page; the time 1700000036 read
    // below can only come from it.
    ASSERT_TRUE(
        writeSteamNotes(game, metadata, dir.path() / "12345678", "/bottle/drive_c", moment + std::chrono::seconds(36)));
    const fs::path file = dir.path() / "12345678/2371090/remote/notes_shortcut_Road_Racer";
    const auto document = json::try_parse_json(tolvane::testing::readFile(file));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->get("shortcut_name")->as_str(), "Road Racer");
    const json::JsonValue& note = (*document->get("notes")->as_array())[0];
    EXPECT_EQ(note.get("time_created")->as_i64(), 1700000036);
    EXPECT_EQ(note.get("id")->as_str(), "tls44wf8");
    EXPECT_EQ(note.get("ordinal")->as_i64(), 0);
    EXPECT_EQ(note.get("title")->as_str(), "Game Information & Linux Setup");
    EXPECT_EQ(std::string(*note.get("content")->as_str()).substr(0, 19), "[h1]Road Racer[/h1]");
    // One entry in the folder means that neither write left a temporary or second file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tolvane::app::kit
