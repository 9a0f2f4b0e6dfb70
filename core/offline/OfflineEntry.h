#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/offline/OfflineRules.h"

namespace tolvane::offline {

// One game's cached offline verdict: the store's category names in the store's order and the rules' note.
struct OfflineEntry {
    std::uint32_t appID = 0;
    OfflineVerdict verdict = OfflineVerdict::Unknown;
    std::vector<std::string> categories;
    std::string note;

    // {"appID", "verdict", "categories", "note"}, the verdict by its case name.
    json::JsonValue toJson() const;

    friend bool operator==(const OfflineEntry&, const OfflineEntry&) = default;
};

// An entry from its JSON object; absent when a member is missing, of the wrong type or out of range.
std::optional<OfflineEntry> offlineEntryFromJson(const json::JsonValue& value);

// The stored list, read entry by entry: an element that does not decode is skipped and the others are kept. Not an
// array at all: nothing.
std::vector<OfflineEntry> decodeOfflineEntries(const json::JsonValue& list);
json::JsonValue encodeOfflineEntries(const std::vector<OfflineEntry>& entries);

// The entries an application-details answer (filter "categories") holds: one for each member named by a decimal
// id whose value has "success" true and a "data" object, classified from the "description" texts of its
// "categories". Every other member, and a body that is not a JSON object, gives nothing.
std::vector<OfflineEntry> entriesFromAppDetails(std::string_view body);

}  // namespace tolvane::offline
