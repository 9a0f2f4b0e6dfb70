/*
 * Converts store kinds to and from their raw texts and games to and from JSON. One table, indexed
 * by the enum value, serves the lookups in both directions. toJson and fromJson share its raw
 * texts, so a changed raw text makes JSON written earlier unreadable.
 */
#include "core/stores/ExternalStoreGame.h"

#include <array>

#include "core/model/JsonDecoding.h"

namespace tolvane::stores {
namespace {

struct KindTexts {
    std::string_view raw;
    std::string_view display;
};

// The entries must stand in the order of ExternalStoreKind, because the enum value is the index; a
// kind without an entry would read past the end.
constexpr std::array<KindTexts, 4> kKinds{{
    {"epic", "Epic Games"},
    {"heroic", "Heroic Games"},
    {"gog", "GOG GALAXY"},
    {"battlenet", "Battle.net"},
}};

}  // namespace

std::string_view rawValue(ExternalStoreKind kind) { return kKinds[static_cast<std::size_t>(kind)].raw; }
std::string_view displayName(ExternalStoreKind kind) { return kKinds[static_cast<std::size_t>(kind)].display; }

std::optional<ExternalStoreKind> externalStoreKindFromRaw(std::string_view raw) {
    for (std::size_t index = 0; index < kKinds.size(); ++index) {
        // The position found is cast straight back to the enum, the inverse of the indexing in
        // rawValue.
        if (kKinds[index].raw == raw) return static_cast<ExternalStoreKind>(index);
    }
    return std::nullopt;
}

json::JsonValue ExternalStoreGame::toJson() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("id", id);
    object.add("store", rawValue(store));
    object.add("title", title);
    object.add("installPath", installPath);
    if (executablePath) object.add("executablePath", *executablePath);
    if (bottleName) object.add("bottleName", *bottleName);
    if (launchURI) object.add("launchURI", *launchURI);
    return object;
}

ExternalStoreGame ExternalStoreGame::fromJson(const json::JsonValue& value) {
    const auto kind = externalStoreKindFromRaw(model::requireStringMember(value, "store"));
    // An unknown store fails the whole game instead of falling back to the field's default, epic,
    // which would give it a wrong identity.
    if (!kind) throw model::DecodeError(model::DecodeError::Kind::dataCorrupted, "Unknown store.");
    return ExternalStoreGame{model::requireStringMember(value, "id"),
                             *kind,
                             model::requireStringMember(value, "title"),
                             model::requireStringMember(value, "installPath"),
                             model::optionalStringMember(value, "executablePath"),
                             model::optionalStringMember(value, "bottleName"),
                             model::optionalStringMember(value, "launchURI")};
}

}  // namespace tolvane::stores
