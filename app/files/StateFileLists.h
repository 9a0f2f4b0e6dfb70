#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/files/StateFiles.h"
#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"
#include "core/model/DateForm.h"
#include "core/model/JsonDecoding.h"

// The state files that hold a list of records: compact JSON with "/" written as "\/", members in each record's
// field order, dates as seconds since 2001-01-01 UTC. Readers accept any member order and both slash forms, and
// decode entry by entry: the good entries are kept. A document of the wrong shape is moved aside; a list with bad
// entries is copied aside, so the next write does not lose them for good.
namespace tolvane::app::statefiles {

inline constexpr model::DateForm kStateFileDates = model::DateForm::secondsSinceReferenceDate;

// Compact, with slashes escaped.
json::WriteOptions stateFileForm();

// The array of a list file, or none (the file moved aside) when the document is not an array.
const json::JsonValue::Array* listOf(const std::filesystem::path& file, const std::optional<json::JsonValue>& document);

template <typename Record>
std::vector<Record> loadList(const std::filesystem::path& file,
                             const std::function<Record(const json::JsonValue&)>& decode) {
    const std::optional<json::JsonValue> document = readDocument(file);
    const json::JsonValue::Array* list = listOf(file, document);
    std::vector<Record> records;
    if (list == nullptr) return records;
    for (const json::JsonValue& entry : *list) {
        if (auto record = model::decodeOrAbsent(entry, decode)) records.push_back(std::move(*record));
    }
    if (records.size() < list->size()) copyAside(file, list->size() - records.size());
    return records;
}

template <typename Record>
std::string encodeList(const std::vector<Record>& records) {
    json::JsonValue list = json::JsonValue::array();
    for (const Record& record : records) list.push(record.toJson(kStateFileDates));
    return list.to_json_string(stateFileForm());
}

}  // namespace tolvane::app::statefiles
