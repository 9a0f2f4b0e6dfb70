/*
 * Turns an entry into a JSON object and back. Both directions spell out the member names, so a
 * field that is added or renamed has to change in toJson and fromJson together. Decoding is all or
 * nothing: it yields a whole entry or none.
 */
#include "app/webgames/WebGameEntry.h"

#include "core/model/JsonDecoding.h"

namespace tolvane::app::webgames {

json::JsonValue WebGameEntry::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("id", id);
    object.add("title", title);
    object.add("urlString", urlString);
    // Stored as text and not as a number: reordering the enumeration leaves stored entries
    // readable, while changing a genre's text makes entries stored under the old one decode as
    // absent.
    object.add("genre", rawValue(genre));
    object.add("engineBadge", engineBadge);
    object.add("requiresOwnFiles", requiresOwnFiles);
    object.add("isPortal", isPortal);
    object.add("isMultiplayer", isMultiplayer);
    object.add("supportsGamepad", supportsGamepad);
    object.add("supportsKeyboardMouse", supportsKeyboardMouse);
    object.add("symbol", symbol);
    object.add("accentHexStart", accentHexStart);
    object.add("accentHexEnd", accentHexEnd);
    object.add("description", description);
    object.add("isUserAdded", isUserAdded);
    return object;
}

// The first member that does not fit throws, and decodeOrAbsent turns that into an absent result.
std::optional<WebGameEntry> WebGameEntry::fromJson(const json::JsonValue& object) {
    return model::decodeOrAbsent(object, [](const json::JsonValue& value) {
        using model::requireBoolMember;
        using model::requireStringMember;
        const auto genre = webGameGenre(requireStringMember(value, "genre"));
        if (!genre) throw model::DecodeError(model::DecodeError::Kind::dataCorrupted, "Unknown web game genre.");
        // The values fill the struct by position, so their order must follow the fields in the
        // header. Five flags stand side by side, and two of them swapped would still compile.
        return WebGameEntry{requireStringMember(value, "id"),
                            requireStringMember(value, "title"),
                            requireStringMember(value, "urlString"),
                            *genre,
                            requireStringMember(value, "engineBadge"),
                            requireBoolMember(value, "requiresOwnFiles"),
                            requireBoolMember(value, "isPortal"),
                            requireBoolMember(value, "isMultiplayer"),
                            requireBoolMember(value, "supportsGamepad"),
                            requireBoolMember(value, "supportsKeyboardMouse"),
                            requireStringMember(value, "symbol"),
                            requireStringMember(value, "accentHexStart"),
                            requireStringMember(value, "accentHexEnd"),
                            requireStringMember(value, "description"),
                            requireBoolMember(value, "isUserAdded")};
    });
}

}  // namespace tolvane::app::webgames
