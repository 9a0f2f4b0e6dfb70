/*
 * Converts play-time records to and from their JSON text. Writing builds one member per key;
 * reading takes the document from the state-file helper and decodes it member by member, counting
 * what it has to leave out.
 */
#include "app/launch/PlaytimeFile.h"

#include <cmath>
#include <optional>

#include "app/files/StateFiles.h"
#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"
#include "core/model/DateForm.h"

namespace tolvane::app::launch {

namespace {

std::optional<PlaytimeRecord> decodeRecord(const json::JsonValue& value) {
    const json::JsonValue* total = value.get("totalSeconds");
    const json::JsonValue* lastPlayed = value.get("lastPlayed");
    if (total == nullptr || lastPlayed == nullptr) return std::nullopt;
    const std::optional<double> seconds = total->as_number();
    const std::optional<std::string_view> date = lastPlayed->as_str();
    // Numbers arrive as doubles, so a negative count or a fraction such as 90.5 is refused before
    // the cast to an integer; 90.0 passes and becomes 90.
    if (!seconds || !date || *seconds < 0 || std::trunc(*seconds) != *seconds) return std::nullopt;
    const std::optional<model::Timestamp> moment = model::parseIso8601(*date);
    if (!moment) return std::nullopt;
    return PlaytimeRecord{static_cast<std::int64_t>(*seconds), *moment};
}

}  // namespace

std::string encodePlaytime(const PlaytimeRecords& records) {
    json::JsonValue document = json::JsonValue::object();
    for (const auto& [key, record] : records) {
        json::JsonValue entry = json::JsonValue::object();
        entry.add("lastPlayed", model::iso8601Text(record.lastPlayed));
        entry.add("totalSeconds", record.totalSeconds);
        document.add(key, std::move(entry));
    }
    json::WriteOptions options;
    options.pretty = true;
    options.sortKeys = true;
    options.escapeSlashes = true;
    return document.to_json_string(options);
}

PlaytimeRecords loadPlaytime(const std::filesystem::path& file) {
    const std::optional<json::JsonValue> document = statefiles::readDocument(file);
    PlaytimeRecords records;
    if (!document) return records;
    const json::JsonValue::Object* members = document->as_object();
    if (members == nullptr) {
        statefiles::moveAside(file, "is not a JSON object");
        return records;
    }
    std::size_t dropped = 0;
    for (const json::JsonMember& member : *members) {
        const std::optional<PlaytimeRecord> record = decodeRecord(member.value);
        // If a key occurs twice, the first record that decodes wins, and the later one counts as
        // dropped even when it is well formed.
        if (record && !records.contains(member.key)) {
            records.emplace(member.key, *record);
        } else {
            ++dropped;
        }
    }
    // Copied rather than moved, since the good records stay in use; the copy keeps the dropped
    // entries' text once a later write replaces the file with the loaded records.
    if (dropped > 0) statefiles::copyAside(file, dropped);
    return records;
}

}  // namespace tolvane::app::launch
