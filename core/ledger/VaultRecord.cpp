/*
 * Turns vault backup records into JSON and back, one at a time and as a whole save index. Encoding
 * writes each record under its map key. Decoding is tolerant at the level of the index: a record
 * that does not decode is counted and left out while the others are kept, and the caller learns of
 * it through the result's complete().
 */
#include "core/ledger/VaultRecord.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonWriter.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::ledger {
namespace {

// "YYYY-MM-DDTHH:MM:SSZ" exactly: no fraction, no offset.
std::optional<model::Timestamp> wholeSecondUtc(std::string_view date) {
    // Twenty characters ending in "Z" leave no room for a fraction or an offset, both of which
    // parseIso8601() would accept.
    if (date.size() != 20 || date.back() != 'Z') return std::nullopt;
    return model::parseIso8601(date);
}

}  // namespace

json::JsonValue SavedGameVaultRecord::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("combinedSHA256", combinedSHA256);
    object.add("evolutionCount", evolutionCount);
    object.add("fileCount", fileCount);
    object.add("gameTitle", gameTitle);
    object.add("id", id);
    // The text holds whole seconds, so a fraction in lastBackupAt is gone after a round trip and
    // the two records then compare unequal.
    object.add("lastBackupAt", model::iso8601Text(lastBackupAt));
    object.add("sourceFolderPath", sourceFolderPath);
    object.add("totalBytes", totalBytes);
    object.add("vaultLatestPath", vaultLatestPath);
    return object;
}

std::optional<SavedGameVaultRecord> SavedGameVaultRecord::fromJson(const json::JsonValue& value) {
    // The result is an optional inside an optional: the outer one comes from decodeOrAbsent, the
    // inner one from a date the lambda refuses. value_or folds both into a single absent record.
    return model::decodeOrAbsent(value,
                                 [](const json::JsonValue& object) -> std::optional<SavedGameVaultRecord> {
                                     model::requireObject(object);
                                     const std::optional<model::Timestamp> date =
                                         wholeSecondUtc(model::requireStringMember(object, "lastBackupAt"));
                                     if (!date) return std::nullopt;
                                     // Filled by position, so the order must follow the struct's
                                     // declaration; two swapped strings or two swapped counts
                                     // would still compile.
                                     return SavedGameVaultRecord{
                                         model::requireStringMember(object, "id"),
                                         model::requireStringMember(object, "gameTitle"),
                                         model::requireStringMember(object, "sourceFolderPath"),
                                         model::requireStringMember(object, "vaultLatestPath"),
                                         *date,
                                         model::requireInt64(model::requireMember(object, "fileCount")),
                                         model::requireInt64(model::requireMember(object, "totalBytes")),
                                         model::requireStringMember(object, "combinedSHA256"),
                                         model::requireInt64(model::requireMember(object, "evolutionCount"))};
                                 })
        .value_or(std::nullopt);
}

std::string encodeSaveIndex(const SaveIndex& records) {
    json::JsonValue object = json::JsonValue::object();
    for (const auto& [key, record] : records) object.add(key, record.toJson());
    return object.to_json_string(json::WriteOptions{.pretty = true, .sortKeys = true});
}

DecodedSaveIndex decodeSaveIndex(std::string_view text) {
    DecodedSaveIndex decoded;
    const std::optional<json::JsonValue> document = json::try_parse_json(text);
    const json::JsonValue::Object* members = document ? document->as_object() : nullptr;
    // Unparsable text and a document that is not an object end alike: no records, and isObject
    // false.
    if (members == nullptr) {
        decoded.isObject = false;
        return decoded;
    }
    for (const json::JsonMember& member : *members) {
        std::optional<SavedGameVaultRecord> record = SavedGameVaultRecord::fromJson(member.value);
        if (!record) {
            ++decoded.droppedRecords;
            continue;
        }
        // try_emplace keeps the first record of a key; a repeated key neither replaces it nor
        // counts as dropped.
        decoded.records.try_emplace(member.key, std::move(*record));
    }
    return decoded;
}

}  // namespace tolvane::ledger
