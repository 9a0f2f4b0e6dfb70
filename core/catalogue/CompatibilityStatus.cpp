/*
 * Maps each compatibility status to a text form and a badge label, and a text form back to its
 * status, all through one constant table.
 */
#include "core/catalogue/CompatibilityStatus.h"

#include <array>
#include "core/text/PlatformWording.h"

namespace tolvane::catalogue {
namespace {

struct StatusTexts {
    CompatibilityStatus status;
    std::string_view text;
    std::string_view badge;
};

// Rows must stay in the enum's order, because textForm and badgeLabel use the status value as the
// index: heavy24GB has the value 4 and so reads the fifth row. The reverse lookup compares texts
// instead and returns the row's own status column.
constexpr std::array<StatusTexts, 8> kStatuses{{
    {CompatibilityStatus::verifiedLocal, "verified-local", "Verified Local"},
    {CompatibilityStatus::supported, "supported", "Apple Silicon Ready"},
    {CompatibilityStatus::nativePreferred, "native-preferred", "Native macOS Port"},
    {CompatibilityStatus::storySupported, "story-supported", "Story Mode Ready"},
    {CompatibilityStatus::heavy24GB, "heavy-24gb-advised", "24 GB+ Advised"},
    {CompatibilityStatus::m3MeshAdvised, "m3-mesh-shaders-advised", "M3+ Mesh Shaders"},
    {CompatibilityStatus::cautionAntiCheat, "caution-anticheat", "Anti-Cheat Caution"},
    {CompatibilityStatus::blockedAntiCheat, "blocked-anticheat", "Anti-Cheat Blocked"},
}};

}  // namespace

std::string_view textForm(CompatibilityStatus status) { return kStatuses[static_cast<std::size_t>(status)].text; }

std::string_view badgeLabel(CompatibilityStatus status) {
    return text::platformWordingOfFixedText(kStatuses[static_cast<std::size_t>(status)].badge);
}

std::optional<CompatibilityStatus> compatibilityStatusFromText(std::string_view text) {
    for (const StatusTexts& entry : kStatuses) {
        if (entry.text == text) return entry.status;
    }
    return std::nullopt;
}

}  // namespace tolvane::catalogue
