/*
 * Checks that an imported game keeps its meaning between memory and JSON, and that its kind and
 * badge text follow from its fields. Most tests start from one complete record built by plainGame
 * and change only the fields they are about. The JSON side is tested in three ways: the exact
 * members written, a table of texts that must or must not decode, and a full trip out and back
 * compared by equality. Decoding failures are looked at through decodeOrAbsent, which turns them
 * into an empty result.
 */
#include <gtest/gtest.h>

#include "app/import/ImportedGame.h"
#include "core/json/JsonReader.h"
#include "core/kit/LocalGameMetadata.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::app::importer {
namespace {

// Fills the seven required members and leaves the optional ones unset, so a test that wants an
// optional has to set it itself. The id and the date are dereferenced straight from their parsers,
// so both literals must stay parseable.
ImportedGame plainGame() {
    ImportedGame game;
    game.id = *model::Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    game.title = "Game";
    game.kind = ImportedGameKind::windowsGame;
    game.sourceExtension = "exe";
    game.targetPath = "/games/Game/game.exe";
    game.notes = "Linked in place \u00B7 game.exe";
    game.addedAt = *model::parseIso8601("2025-03-14T09:26:53Z");
    return game;
}

TEST(ImportedGame, KindsRoundTripByTheirRawValues) {
    // A new kind has to be added to this list by hand; the loop does not find it by itself.
    for (const auto kind : {ImportedGameKind::windowsGame, ImportedGameKind::windowsInstaller, ImportedGameKind::macApp,
                            ImportedGameKind::macInstaller, ImportedGameKind::consoleGame}) {
        EXPECT_EQ(importedGameKindFrom(rawValue(kind)), kind);
    }
    // Raw values are matched with their case: "macApp" is a kind, "MacApp" is not. An unknown text
    // gives an empty result and not some default kind.
    EXPECT_FALSE(importedGameKindFrom("MacApp"));
    EXPECT_FALSE(importedGameKindFrom("linuxProgram"));
}

TEST(ImportedGame, PlayableAndBadge) {
    ImportedGame game = plainGame();
    const struct {
        ImportedGameKind kind;
        bool playable;
    } kinds[] = {{ImportedGameKind::windowsGame, true},
                 {ImportedGameKind::windowsInstaller, false},
                 {ImportedGameKind::macApp, true},
                 {ImportedGameKind::macInstaller, false},
                 {ImportedGameKind::consoleGame, true}};
    // Only the kind changes from round to round, so playability is shown to depend on it with all
    // other fields equal. Installers are the two kinds that are not playable.
    for (const auto& c : kinds) {
        game.kind = c.kind;
        EXPECT_EQ(game.isPlayableGame(), c.playable) << rawValue(c.kind);
    }

    // A console name that is present and not empty wins over the extension. Otherwise the badge is
    // a dot and the extension in capitals, so "msi" gives ".MSI", and an empty extension gives
    // "APP". The "gba" row has a name that is set but empty: it counts as no name and gives
    // ".GBA".
    const struct {
        std::string extension;
        std::optional<std::string> consoleName;
        std::string badge;
    } badges[] = {
        {"nes", "Nintendo Entertainment System (NES)", "Nintendo Entertainment System (NES)"},
        {"", std::nullopt, "APP"},
        {"msi", std::nullopt, ".MSI"},
        {"folder", std::nullopt, ".FOLDER"},
        {"gba", "", ".GBA"},
        {"", "", "APP"},
    };
    // Both fields are assigned in each round, nullopt included, so no console name carries over
    // from the row before.
    for (const auto& c : badges) {
        game.sourceExtension = c.extension;
        game.consoleSystemName = c.consoleName;
        EXPECT_EQ(game.formattedBadgeExtension(), c.badge) << c.extension;
    }
}

TEST(ImportedGame, PlainRecordWritesExactlyItsSevenMembers) {
    const json::JsonValue object = plainGame().toJson();
    std::vector<std::string> keys;
    for (const auto& member : *object.as_object()) keys.push_back(member.key);
    // Sorting makes the comparison independent of the order in which the members are written.
    // Comparing the whole list also shows that unset optionals are left out and not written as
    // null.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"addedAt", "id", "kind", "notes", "sourceExtension", "targetPath", "title"}));
    EXPECT_EQ(*object.get("addedAt")->as_str(), "2025-03-14T09:26:53Z");
    EXPECT_EQ(*object.get("id")->as_str(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
}

TEST(ImportedGame, DecodeTable) {
    // The text stops before its closing brace, so a case can append more members and then close
    // the object. In a raw string the "\/" reaches the parser as it stands, and the last check of
    // this test sees it come out as a plain slash.
    const std::string base =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"Game","kind":"windowsGame","sourceExtension":"exe",)"
        R"("targetPath":"\/games\/Game\/game.exe","notes":"n","addedAt":"2025-03-14T09:26:53Z")";
    const struct {
        const char* name;
        std::string text;
        bool decodes;
    } cases[] = {
        {"required members only", base + "}", true},
        {"nulls for optionals", base + R"(,"workingDirectory":null,"metadata":null,"consoleGameID":null})", true},
        {"all optionals",
         base + R"(,"workingDirectory":"/g","sourceImagePath":"/i.iso","mountPoint":"/m",)"
                R"("metadata":{"architecture":"x","graphicsAPI":"g","genre":"Action","controlsSummary":"c",)"
                R"("diskSizeBytes":5,"sourceFormatLabel":"f","summary":"s","assetsDirectoryPath":"/a",)"
                R"("extractedAt":"2020-01-02T03:04:05Z","productName":"P"},"consoleSystemID":"nes",)"
                R"("consoleSystemName":"NES",)"
                R"("consoleGameID":"X"})",
         true},
        {"unknown kind",
         R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"Game","kind":"linux",)"
         R"("sourceExtension":"","targetPath":"/x","notes":"n","addedAt":"2025-03-14T09:26:53Z"})",
         false},
        {"missing notes",
         R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"Game","kind":"macApp",)"
         R"("sourceExtension":"","targetPath":"/x","addedAt":"2025-03-14T09:26:53Z"})",
         false},
        {"date as a number",
         R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"Game","kind":"macApp",)"
         R"("sourceExtension":"","targetPath":"/x","notes":"n","addedAt":763000000})",
         false},
        {"malformed id",
         R"({"id":"not-a-uuid","title":"Game","kind":"macApp",)"
         R"("sourceExtension":"","targetPath":"/x","notes":"n","addedAt":"2025-03-14T09:26:53Z"})",
         false},
        {"optional of the wrong type", base + R"(,"mountPoint":3})", false},
        {"metadata not an object", base + R"(,"metadata":"text"})", false},
        {"metadata without its required members", base + R"(,"metadata":{"productName":"P"}})", false},
        {"not an object", "[]", false},
    };
    for (const auto& c : cases) {
        const auto document = json::try_parse_json(c.text);
        // Each text is valid JSON, even "[]" and the wrong types. Asserting that first means a
        // case marked false fails in the decoding and not in the parser.
        ASSERT_TRUE(document) << c.name;
        const auto game = model::decodeOrAbsent(*document, ImportedGame::fromJson);
        EXPECT_EQ(game.has_value(), c.decodes) << c.name;
    }

    // An optional member written as null must give the same record as one that is not there at
    // all.
    const auto nulls = ImportedGame::fromJson(
        *json::try_parse_json(base + R"(,"workingDirectory":null,"metadata":null,"consoleGameID":null})"));
    const auto missing = ImportedGame::fromJson(*json::try_parse_json(base + "}"));
    EXPECT_EQ(nulls, missing);
    EXPECT_EQ(missing.targetPath, "/games/Game/game.exe");
}

TEST(ImportedGame, RecordsRoundTripWithTheirMetadata) {
    ImportedGame game = plainGame();
    game.kind = ImportedGameKind::consoleGame;
    game.workingDirectory = "/games";
    game.mountPoint = "/media/GAME";
    // The metadata is kept as the JSON value from toJson, not as the struct. The shortcut id
    // 3000000000 is larger than 2147483647, the largest signed 32-bit number, so a trip through
    // such a type would change it and break the equality below.
    game.metadata = tolvane::kit::LocalGameMetadata{.productName = "P",
                                                    .architecture = "Nintendo",
                                                    .genre = "Action",
                                                    .diskSizeBytes = 4096,
                                                    .summary = "s",
                                                    .assetsDirectoryPath = "/a",
                                                    .steamShortcutAppID = 3000000000u,
                                                    .extractedAt = *model::parseIso8601("2025-03-14T09:26:53Z")}
                        .toJson();
    game.consoleSystemID = "ps2";
    game.consoleSystemName = "Sony PlayStation 2 (PS2)";
    EXPECT_EQ(ImportedGame::fromJson(game.toJson()), game);
}

}  // namespace
}  // namespace tolvane::app::importer
