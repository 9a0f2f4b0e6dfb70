#include "app/kit/ImportKit.h"

#include <gtest/gtest.h>

#include "app/kit/LocalGameBundleBuilder.h"

namespace tolvane::app::kit {
namespace {

using importer::ImportedGameKind;
using tolvane::kit::LocalGameMetadata;

constexpr const char* kKitSentence = " Extracted icon, artwork & info automatically.";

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
        adoptImportKit(result, LocalGameMetadata{.productName = c.productName});
        EXPECT_EQ(result.game.title, c.expected) << c.name;
    }
}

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
        adoptImportKit(result, c.record);
        EXPECT_EQ(result.game.notes, c.notes) << c.name;
        EXPECT_EQ(result.summaryMessage, c.summary) << c.name;
        EXPECT_EQ(kitRecord(result.game), c.record) << c.name << ": every kind keeps its kit";
    }
}

}  // namespace
}  // namespace tolvane::app::kit
