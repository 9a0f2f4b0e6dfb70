#pragma once

#include <optional>
#include <string>

#include "app/webgames/WebGameFilters.h"
#include "core/json/JsonValue.h"

namespace tolvane::app::webgames {

// One web game or portal, built in or added by the user. Lists identify entries by `id`; equality compares
// every field. The JSON form is an object of exactly these fifteen members, named as the fields, with `genre`
// as its raw text.
struct WebGameEntry {
    std::string id;
    std::string title;
    std::string urlString;
    WebGameGenre genre = WebGameGenre::all;
    std::string engineBadge;
    bool requiresOwnFiles = false;
    bool isPortal = false;
    bool isMultiplayer = false;
    bool supportsGamepad = false;
    bool supportsKeyboardMouse = false;
    std::string symbol;
    // RRGGBB, read with accentColour.
    std::string accentHexStart;
    std::string accentHexEnd;
    std::string description;
    bool isUserAdded = false;

    bool operator==(const WebGameEntry&) const = default;

    json::JsonValue toJson() const;
    // Absent when a member is missing or of the wrong type, or the genre is not one of the raw texts; other
    // members are ignored.
    static std::optional<WebGameEntry> fromJson(const json::JsonValue& object);
};

}  // namespace tolvane::app::webgames
