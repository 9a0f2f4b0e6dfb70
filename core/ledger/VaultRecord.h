#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"

namespace tolvane::ledger {

// The last vault backup of one game's save folder, keyed by the game's key in the save index.
struct SavedGameVaultRecord {
    std::string id;
    std::string gameTitle;
    std::string sourceFolderPath;
    std::string vaultLatestPath;
    model::Timestamp lastBackupAt;
    std::int64_t fileCount = 0;
    std::int64_t totalBytes = 0;
    std::string combinedSHA256;
    std::int64_t evolutionCount = 1;

    json::JsonValue toJson() const;
    // Absent unless every one of the nine members is there with its type; the date must be an ISO 8601 UTC
    // time in whole seconds ending in "Z".
    static std::optional<SavedGameVaultRecord> fromJson(const json::JsonValue& value);

    friend bool operator==(const SavedGameVaultRecord&, const SavedGameVaultRecord&) = default;
};

using SaveIndex = std::map<std::string, SavedGameVaultRecord, std::less<>>;

// The save index's file name in the vault folder.
inline constexpr const char* kSaveIndexFileName = "saves-index.json";

// The save index file: pretty-printed, keys sorted in every object.
std::string encodeSaveIndex(const SaveIndex& records);

struct DecodedSaveIndex {
    SaveIndex records;
    // Whether the text was one JSON object, and how many of its members did not decode. Either fault means the
    // file needs setting aside before a new one is written; the members that decoded are kept.
    bool isObject = true;
    std::size_t droppedRecords = 0;

    bool complete() const { return isObject && droppedRecords == 0; }
};
DecodedSaveIndex decodeSaveIndex(std::string_view text);

}  // namespace tolvane::ledger
