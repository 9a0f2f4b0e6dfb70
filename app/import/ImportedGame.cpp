/*
 * Turns an imported game into its JSON record and back, and answers what the record alone can
 * tell: its badge and whether it is a game or still an installer. One table of kind names serves
 * both directions, so a kind written by toJson is found again by fromJson through
 * importedGameKindFrom. Writing leaves absent optionals out, and reading takes a missing member as
 * absent, so such a record survives the round trip.
 */
#include "app/import/ImportedGame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "core/kit/LocalGameMetadata.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::app::importer {

namespace {

// These strings stand in saved records, so renaming one makes older records with that kind fail to
// decode. Raise the array size together with the enum: a row too few would leave an empty entry
// that reads as windowsGame with an empty name.
constexpr std::array<std::pair<ImportedGameKind, std::string_view>, 5> kKindNames{{
    {ImportedGameKind::windowsGame, "windowsGame"},
    {ImportedGameKind::windowsInstaller, "windowsInstaller"},
    {ImportedGameKind::macApp, "macApp"},
    {ImportedGameKind::macInstaller, "macInstaller"},
    {ImportedGameKind::consoleGame, "consoleGame"},
}};

// Tests presence, not content: an optional that holds an empty string is still written, and so
// stays distinct from an absent one after reading.
void addOptional(json::JsonValue& object, std::string key, const std::optional<std::string>& value) {
    if (value) object.add(std::move(key), *value);
}

}  // namespace

std::string_view rawValue(ImportedGameKind kind) {
    for (const auto& [candidate, name] : kKindNames) {
        if (candidate == kind) return name;
    }
    return {};
}

// The match is exact and case-sensitive; fromJson turns the empty answer into a DecodeError.
std::optional<ImportedGameKind> importedGameKindFrom(std::string_view raw) {
    for (const auto& [kind, name] : kKindNames) {
        if (name == raw) return kind;
    }
    return std::nullopt;
}

// Tested by exclusion, so a kind added to the enum counts as a playable game until it is named
// here.
bool ImportedGame::isPlayableGame() const {
    return kind != ImportedGameKind::windowsInstaller && kind != ImportedGameKind::macInstaller;
}

// The first rule that fits wins, and an empty console name counts as none. With no console name,
// "exe" gives ".EXE" and "folder" gives ".FOLDER".
std::string ImportedGame::formattedBadgeExtension() const {
    if (consoleSystemName && !consoleSystemName->empty()) return *consoleSystemName;
    if (sourceExtension.empty()) return "APP";
    std::string badge = "." + sourceExtension;
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(badge.begin(), badge.end(), badge.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return badge;
}

json::JsonValue ImportedGame::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("id", id.text());
    object.add("title", title);
    object.add("kind", rawValue(kind));
    object.add("sourceExtension", sourceExtension);
    object.add("targetPath", targetPath);
    addOptional(object, "workingDirectory", workingDirectory);
    addOptional(object, "sourceImagePath", sourceImagePath);
    addOptional(object, "mountPoint", mountPoint);
    object.add("notes", notes);
    object.add("addedAt", model::iso8601Text(addedAt));
    if (metadata) object.add("metadata", *metadata);
    addOptional(object, "consoleSystemID", consoleSystemID);
    addOptional(object, "consoleSystemName", consoleSystemName);
    addOptional(object, "consoleGameID", consoleGameID);
    return object;
}

ImportedGame ImportedGame::fromJson(const json::JsonValue& value) {
    model::requireObject(value);
    const std::string kind = model::requireStringMember(value, "kind");
    // The kind is decoded before the record is built, so that an unknown name can be reported with
    // its text.
    const auto decodedKind = importedGameKindFrom(kind);
    if (!decodedKind) {
        throw model::DecodeError(model::DecodeError::Kind::dataCorrupted, "Unknown imported game kind " + kind);
    }
    std::optional<json::JsonValue> metadata;
    if (const json::JsonValue* member = model::optionalMember(value, "metadata")) {
        // The kit's record, read strictly and kept in its own form.
        metadata = tolvane::kit::LocalGameMetadata::fromJson(*member).toJson();
    }
    // Designated members only: a decoded record never draws a fresh random id it would throw away.
    return ImportedGame{
        .id = model::Uuid::fromJson(model::requireMember(value, "id")),
        .title = model::requireStringMember(value, "title"),
        .kind = *decodedKind,
        .sourceExtension = model::requireStringMember(value, "sourceExtension"),
        .targetPath = model::requireStringMember(value, "targetPath"),
        .workingDirectory = model::optionalStringMember(value, "workingDirectory"),
        .sourceImagePath = model::optionalStringMember(value, "sourceImagePath"),
        .mountPoint = model::optionalStringMember(value, "mountPoint"),
        .notes = model::requireStringMember(value, "notes"),
        .addedAt = model::dateFromJson(model::requireMember(value, "addedAt"), model::DateForm::iso8601),
        .metadata = std::move(metadata),
        .consoleSystemID = model::optionalStringMember(value, "consoleSystemID"),
        .consoleSystemName = model::optionalStringMember(value, "consoleSystemName"),
        .consoleGameID = model::optionalStringMember(value, "consoleGameID"),
    };
}

}  // namespace tolvane::app::importer
