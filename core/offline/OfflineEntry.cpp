/*
 * Stores offline verdicts as JSON, reads them back, and builds new ones from a store answer. The
 * stored form is read strictly within an entry but leniently across the list, so one bad entry
 * costs only itself. Store answers take the other path: each usable member has its category texts
 * collected and passed to classify, which supplies the verdict and note.
 */
#include "core/offline/OfflineEntry.h"

#include "core/json/JsonReader.h"
#include "core/text/DecimalNumber.h"
#include "core/text/Utf8.h"

namespace tolvane::offline {
namespace {

// All or nothing: one element that is not a string makes the whole list absent. An empty array is
// a valid, empty list, while a null pointer, meaning no such member, is absent.
std::optional<std::vector<std::string>> textList(const json::JsonValue* value) {
    if (value == nullptr || value->as_array() == nullptr) return std::nullopt;
    std::vector<std::string> texts;
    for (const json::JsonValue& element : *value->as_array()) {
        const auto text = element.as_str();
        if (!text) return std::nullopt;
        texts.emplace_back(*text);
    }
    return texts;
}

// The "description" of each category object, in order; categories that are not such objects are skipped.
std::vector<std::string> categoryDescriptions(const json::JsonValue& data) {
    // Missing categories give an empty list, not a failure, so the title still gets an entry.
    std::vector<std::string> descriptions;
    const json::JsonValue* categories = data.get("categories");
    if (categories == nullptr || categories->as_array() == nullptr) return descriptions;
    for (const json::JsonValue& category : *categories->as_array()) {
        if (category.as_object() == nullptr) continue;
        const json::JsonValue* description = category.get("description");
        if (description == nullptr) continue;
        if (const auto text = description->as_str()) descriptions.emplace_back(*text);
    }
    return descriptions;
}

}  // namespace

json::JsonValue OfflineEntry::toJson() const {
    json::JsonValue names = json::JsonValue::array();
    for (const std::string& category : categories) names.push(category);
    json::JsonValue out = json::JsonValue::object();
    out.add("appID", appID);
    out.add("verdict", rawValue(verdict));
    out.add("categories", std::move(names));
    out.add("note", note);
    return out;
}

// The stored verdict and note are taken as they are; classify is not run again, so entries keep
// the result they were saved with.
std::optional<OfflineEntry> offlineEntryFromJson(const json::JsonValue& value) {
    if (value.as_object() == nullptr) return std::nullopt;
    const json::JsonValue* appID = value.get("appID");
    const json::JsonValue* verdict = value.get("verdict");
    const json::JsonValue* note = value.get("note");
    if (appID == nullptr || verdict == nullptr || note == nullptr) return std::nullopt;
    const auto id = appID->as_u32();
    const auto verdictText = verdict->as_str();
    const auto noteText = note->as_str();
    // A missing "categories" needs no check of its own above, because textList accepts null and
    // answers with absent.
    auto categories = textList(value.get("categories"));
    if (!id || !verdictText || !noteText || !categories) return std::nullopt;
    const auto parsedVerdict = verdictFromRaw(*verdictText);
    // A verdict text that matches no known case discards the entry instead of turning it into
    // Unknown.
    if (!parsedVerdict) return std::nullopt;
    return OfflineEntry{*id, *parsedVerdict, std::move(*categories), std::string(*noteText)};
}

std::vector<OfflineEntry> decodeOfflineEntries(const json::JsonValue& list) {
    std::vector<OfflineEntry> entries;
    if (list.as_array() == nullptr) return entries;
    for (const json::JsonValue& element : *list.as_array()) {
        if (auto entry = offlineEntryFromJson(element)) entries.push_back(std::move(*entry));
    }
    return entries;
}

json::JsonValue encodeOfflineEntries(const std::vector<OfflineEntry>& entries) {
    json::JsonValue out = json::JsonValue::array();
    for (const OfflineEntry& entry : entries) out.push(entry.toJson());
    return out;
}

std::vector<OfflineEntry> entriesFromAppDetails(std::string_view body) {
    std::vector<OfflineEntry> entries;
    // The encoding is checked before parsing, so one malformed byte sequence rejects the whole
    // body.
    if (!text::isValidUtf8(body)) return entries;
    const auto document = json::try_parse_json(body);
    if (!document || document->as_object() == nullptr) return entries;
    for (const json::JsonMember& member : *document->as_object()) {
        const auto appID = text::parseDecimal<std::uint32_t>(member.key);
        // The first character is read only once the key has parsed as a number. A key such as
        // "+10" is refused even if the parser takes the sign.
        if (!appID || member.key.front() == '+') continue;
        if (member.value.as_object() == nullptr) continue;
        const json::JsonValue* success = member.value.get("success");
        const json::JsonValue* data = member.value.get("data");
        // The null tests come before the uses of each pointer, and the first failing one ends the
        // check.
        if (success == nullptr || success->as_bool() != true || data == nullptr || data->as_object() == nullptr) {
            continue;
        }
        std::vector<std::string> categories = categoryDescriptions(*data);
        // The verdict has to be computed before the next line moves the categories into the entry.
        OfflineClassification verdict = classify(*appID, categories);
        entries.push_back({*appID, verdict.verdict, std::move(categories), std::move(verdict.note)});
    }
    return entries;
}

}  // namespace tolvane::offline
