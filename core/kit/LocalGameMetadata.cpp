/*
 * Turns a LocalGameMetadata into a JSON object and back, and into the text of the kit's info file.
 * Writing and reading share no table of names: toJson and fromJson each spell out the member keys,
 * so a field that is added, renamed or retyped must be changed in both, or what one writes the
 * other does not find. Reading goes through the model helpers, which fail on bad input, so no
 * half-filled value is returned. infoJsonText rests on toJson and adds only the layout.
 */
#include "core/kit/LocalGameMetadata.h"

#include <utility>

#include "core/json/JsonWriter.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::kit {

namespace {

using json::JsonValue;

template <typename Value>
void addOptional(JsonValue& object, std::string key, const std::optional<Value>& value) {
    // An absent value adds no member at all rather than a null; fromJson takes a missing member as
    // absent, so the field survives the round trip.
    if (value) object.add(std::move(key), *value);
}

std::optional<std::int64_t> optionalInt64(const JsonValue& object, std::string_view key) {
    // Null here means there is nothing to read. A member that is present must still be a number,
    // so a text such as "1998" fails instead of passing as absent.
    if (const JsonValue* member = model::optionalMember(object, key)) return model::requireInt64(*member);
    return std::nullopt;
}

std::optional<std::uint32_t> optionalUInt32(const JsonValue& object, std::string_view key) {
    // The range is part of the check: 4294967295 is accepted, while 4294967296 and -1 fail.
    if (const JsonValue* member = model::optionalMember(object, key)) return model::requireUInt32(*member);
    return std::nullopt;
}

}  // namespace

JsonValue LocalGameMetadata::toJson() const {
    JsonValue object = JsonValue::object();
    addOptional(object, "productName", productName);
    addOptional(object, "developer", developer);
    addOptional(object, "fileDescription", fileDescription);
    addOptional(object, "version", version);
    addOptional(object, "copyright", copyright);
    addOptional(object, "releaseYear", releaseYear);
    object.add("architecture", architecture);
    object.add("graphicsAPI", graphicsAPI);
    addOptional(object, "engineHint", engineHint);
    object.add("genre", genre);
    object.add("controlsSummary", controlsSummary);
    object.add("diskSizeBytes", diskSizeBytes);
    object.add("sourceFormatLabel", sourceFormatLabel);
    addOptional(object, "autorunLabel", autorunLabel);
    addOptional(object, "artSourceNote", artSourceNote);
    object.add("summary", summary);
    object.add("assetsDirectoryPath", assetsDirectoryPath);
    addOptional(object, "coverPath", coverPath);
    addOptional(object, "heroPath", heroPath);
    addOptional(object, "posterPath", posterPath);
    addOptional(object, "logoPath", logoPath);
    addOptional(object, "iconPath", iconPath);
    addOptional(object, "infoJSONPath", infoJSONPath);
    addOptional(object, "steamShortcutAppID", steamShortcutAppID);
    // Must stay the date form that fromJson asks for, or stored entries can no longer be read.
    object.add("extractedAt", model::dateToJson(extractedAt, model::DateForm::iso8601));
    return object;
}

LocalGameMetadata LocalGameMetadata::fromJson(const JsonValue& value) {
    model::requireObject(value);
    auto text = [&](std::string_view key) { return model::requireStringMember(value, key); };
    auto optionalText = [&](std::string_view key) { return model::optionalStringMember(value, key); };
    // Designated initialisers must follow the order in which the fields are declared. They are
    // evaluated in that order, so with several bad members the first one listed decides the error.
    // A field left out here would still compile and quietly keep its default.
    return LocalGameMetadata{
        .productName = optionalText("productName"),
        .developer = optionalText("developer"),
        .fileDescription = optionalText("fileDescription"),
        .version = optionalText("version"),
        .copyright = optionalText("copyright"),
        .releaseYear = optionalInt64(value, "releaseYear"),
        .architecture = text("architecture"),
        .graphicsAPI = text("graphicsAPI"),
        .engineHint = optionalText("engineHint"),
        .genre = text("genre"),
        .controlsSummary = text("controlsSummary"),
        .diskSizeBytes = model::requireUInt64(model::requireMember(value, "diskSizeBytes")),
        .sourceFormatLabel = text("sourceFormatLabel"),
        .autorunLabel = optionalText("autorunLabel"),
        .artSourceNote = optionalText("artSourceNote"),
        .summary = text("summary"),
        .assetsDirectoryPath = text("assetsDirectoryPath"),
        .coverPath = optionalText("coverPath"),
        .heroPath = optionalText("heroPath"),
        .posterPath = optionalText("posterPath"),
        .logoPath = optionalText("logoPath"),
        .iconPath = optionalText("iconPath"),
        .infoJSONPath = optionalText("infoJSONPath"),
        .steamShortcutAppID = optionalUInt32(value, "steamShortcutAppID"),
        .extractedAt = model::dateFromJson(model::requireMember(value, "extractedAt"), model::DateForm::iso8601),
    };
}

std::string infoJsonText(const LocalGameMetadata& metadata) {
    // Sorting makes the text independent of the order of the add calls in toJson.
    return metadata.toJson().to_json_string(json::WriteOptions{.pretty = true, .sortKeys = true});
}

}  // namespace tolvane::kit
