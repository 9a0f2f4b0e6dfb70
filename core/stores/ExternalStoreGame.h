#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::stores {

enum class ExternalStoreKind { epic, heroic, gog, battlenet };

std::string_view rawValue(ExternalStoreKind kind);
std::string_view displayName(ExternalStoreKind kind);
std::optional<ExternalStoreKind> externalStoreKindFromRaw(std::string_view raw);

// A game installed through another PC store.
struct ExternalStoreGame {
    std::string id;
    ExternalStoreKind store = ExternalStoreKind::epic;
    std::string title;
    std::string installPath;
    std::optional<std::string> executablePath;
    // The bottle folder the game was found in; absent outside bottles.
    std::optional<std::string> bottleName;
    // Asks the store's launcher to start the game (Epic only).
    std::optional<std::string> launchURI;

    // The seven members under their field names; the last three left out when absent.
    json::JsonValue toJson() const;
    // The first four members are required and "store" must be a raw value. Throws model::DecodeError.
    static ExternalStoreGame fromJson(const json::JsonValue& value);

    friend bool operator==(const ExternalStoreGame&, const ExternalStoreGame&) = default;
};

}  // namespace tolvane::stores
