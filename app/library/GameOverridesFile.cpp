/*
 * Loads the per-game overrides from a flat JSON array of alternating ids and objects, and encodes
 * them back into the same layout. Loading skips a bad pair and keeps the rest.
 */
#include "app/library/GameOverridesFile.h"

#include <optional>
#include <utility>

#include "app/files/StateFileLists.h"
#include "app/files/StateFiles.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::app::statefiles {

GameOverrides loadGameOverrides(const std::filesystem::path& file) {
    const std::optional<json::JsonValue> document = readDocument(file);
    const json::JsonValue::Array* list = listOf(file, document);
    GameOverrides overrides;
    if (list == nullptr) return overrides;
    // Rounding up counts a trailing id without a partner as a pair: five elements give 3, while
    // the loop reads only 2.
    std::size_t pairs = (list->size() + 1) / 2;
    for (std::size_t index = 0; index + 1 < list->size(); index += 2) {
        const std::optional<std::uint32_t> appID = (*list)[index].as_u32();
        const std::optional<double> number = (*list)[index].as_number();
        if (!appID || *number != static_cast<double>(*appID)) continue;
        auto entry = model::decodeOrAbsent((*list)[index + 1], catalogue::PerGameOverride::fromJson);
        if (entry) overrides.insert_or_assign(*appID, std::move(*entry));
    }
    // A repeated id overwrites its earlier entry, so duplicates also leave the map short and cause
    // the copy.
    if (overrides.size() < pairs) copyAside(file, pairs - overrides.size());
    return overrides;
}

std::string encodeGameOverrides(const GameOverrides& overrides) {
    json::JsonValue list = json::JsonValue::array();
    for (const auto& [appID, entry] : overrides) {
        list.push(appID);
        list.push(entry.toJson());
    }
    return list.to_json_string(stateFileForm());
}

}  // namespace tolvane::app::statefiles
