#pragma once

#include <optional>
#include <string_view>

namespace tolvane::catalogue {

// How well a title runs, as the badge on its card says.
enum class CompatibilityStatus {
    verifiedLocal,
    supported,
    nativePreferred,
    storySupported,
    heavy24GB,
    m3MeshAdvised,
    cautionAntiCheat,
    blockedAntiCheat,
};

std::string_view textForm(CompatibilityStatus status);
std::string_view badgeLabel(CompatibilityStatus status);
// Exact, case-sensitive match of a text form.
std::optional<CompatibilityStatus> compatibilityStatusFromText(std::string_view text);

}  // namespace tolvane::catalogue
