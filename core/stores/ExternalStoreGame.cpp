#include "core/stores/ExternalStoreGame.h"

#include <array>

namespace tolvane::stores {
namespace {

struct KindTexts {
    std::string_view raw;
    std::string_view display;
};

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
        if (kKinds[index].raw == raw) return static_cast<ExternalStoreKind>(index);
    }
    return std::nullopt;
}

}  // namespace tolvane::stores
