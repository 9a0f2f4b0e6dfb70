#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/model/DateForm.h"

// What the kit builder knows about one imported game beyond the import's own record: facts read from its
// files, guesses from the catalogue, its size, and the paths of its asset kit. A plain value, written whole by
// each kit build; kept as the `metadata` member of the game's entry in the imported games list and written as
// the kit's "info.json".
namespace tolvane::kit {

struct LocalGameMetadata {
    std::optional<std::string> productName{};
    std::optional<std::string> developer{};
    std::optional<std::string> fileDescription{};
    std::optional<std::string> version{};
    std::optional<std::string> copyright{};
    std::optional<std::int64_t> releaseYear{};
    std::string architecture{};
    std::string graphicsAPI{};
    std::optional<std::string> engineHint{};
    std::string genre{};
    std::string controlsSummary{};
    std::uint64_t diskSizeBytes = 0;
    std::string sourceFormatLabel{};
    std::optional<std::string> autorunLabel{};
    std::optional<std::string> artSourceNote{};
    std::string summary{};
    std::string assetsDirectoryPath{};
    std::optional<std::string> coverPath{};
    std::optional<std::string> heroPath{};
    std::optional<std::string> posterPath{};
    std::optional<std::string> logoPath{};
    std::optional<std::string> iconPath{};
    std::optional<std::string> infoJSONPath{};
    std::optional<std::uint32_t> steamShortcutAppID{};
    model::Timestamp extractedAt{};

    // One member per field, named after it; absent optionals are left out, the date is ISO 8601 text.
    json::JsonValue toJson() const;
    // Strict: a missing or null optional member is absent, a missing required member fails with keyNotFound, a
    // value of the wrong type or out of its field's range fails too (model::DecodeError). Other members are
    // ignored.
    static LocalGameMetadata fromJson(const json::JsonValue& value);

    friend bool operator==(const LocalGameMetadata&, const LocalGameMetadata&) = default;
};

// The kit's "info.json": indented, keys sorted.
std::string infoJsonText(const LocalGameMetadata& metadata);

}  // namespace tolvane::kit
