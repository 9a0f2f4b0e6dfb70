#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"
#include "core/model/Uuid.h"

// A game the user added from a file or folder, linked in place: the record holds absolute paths and the store
// keeps the list of them in "imported-games.json".
namespace tolvane::app::importer {

// Stored by its raw value; a value outside these five fails the record.
enum class ImportedGameKind { windowsGame, windowsInstaller, macApp, macInstaller, consoleGame };

std::string_view rawValue(ImportedGameKind kind);
std::optional<ImportedGameKind> importedGameKindFrom(std::string_view raw);

struct ImportedGame {
    model::Uuid id = model::Uuid::random();
    std::string title;
    ImportedGameKind kind = ImportedGameKind::windowsGame;
    std::string sourceExtension;  // lower case without the dot, a console system id, "folder", or empty
    std::string targetPath;
    std::optional<std::string> workingDirectory;
    std::optional<std::string> sourceImagePath;
    std::optional<std::string> mountPoint;
    std::string notes;
    model::Timestamp addedAt;
    // Kept as the JSON object the local game kit wrote until that kit reads it.
    std::optional<json::JsonValue> metadata;
    std::optional<std::string> consoleSystemID;
    std::optional<std::string> consoleSystemName;
    std::optional<std::string> consoleGameID;

    // Installers are not games yet: they have no progress to show.
    bool isPlayableGame() const;
    // The card's badge: the console's name, "APP" without an extension, else ".EXT".
    std::string formattedBadgeExtension() const;

    // The object of the list file: absent optionals are left out, the date is ISO 8601 in whole seconds.
    json::JsonValue toJson() const;
    // Accepts a missing or null optional member alike; throws DecodeError for a missing required member, a
    // value of the wrong type, a kind outside the five or a malformed id or date.
    static ImportedGame fromJson(const json::JsonValue& value);

    friend bool operator==(const ImportedGame&, const ImportedGame&) = default;
};

}  // namespace tolvane::app::importer
