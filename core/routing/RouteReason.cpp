/*
 * Keeps the key and the sentence of each routing reason in one table and translates between them
 * and the enum. key and sentence reach a row by position, while routeReasonFromSentence searches
 * the rows by text. Platform wording is applied as a sentence is handed out, so the table holds
 * the unadapted text.
 */
#include "core/routing/RouteReason.h"

#include <array>
#include "core/text/PlatformWording.h"

namespace tolvane::routing {
namespace {

struct ReasonText {
    RouteReason reason;
    std::string_view key;
    std::string_view sentence;
};

// The rows stand in the order of the enum, since entryOf uses the enum value as the index:
// dx12Preferred has the value 5 and has to be the sixth row. A new reason needs its row at the
// matching position and a larger array size.
constexpr std::array<ReasonText, 11> kReasons = {{
    {RouteReason::userChoice, "userChoice", "you chose this engine"},
    {RouteReason::engineUnavailable, "engineUnavailable", "the engine you chose cannot run on this Mac right now"},
    {RouteReason::intelUnsupported, "intelUnsupported",
     "no Intel-compatible CrossOver or Wine runtime is installed on this Intel Mac"},
    {RouteReason::intelNativeWineDxvk, "intelNativeWineDxvk",
     "Intel Mac runs x86_64 Windows games natively through Wine/CrossOver with DXVK (MoltenVK) \u2014 no Rosetta "
     "needed"},
    {RouteReason::intelDx12Limited, "intelDx12Limited",
     "this game requests Direct3D 12; Apple D3DMetal requires Apple Silicon, so Intel Mac falls back to Wine + "
     "DXVK/MoltenVK"},
    {RouteReason::dx12Preferred, "dx12Preferred", "this game needs Direct3D 12, which Apple's toolkit handles best"},
    {RouteReason::steamPreferred, "steamPreferred", "Steam games are preferred in SteamOS"},
    {RouteReason::vmNotReady, "vmNotReady", "the SteamOS disk is not ready, so the Wine engine is used"},
    {RouteReason::noWineEngine, "noWineEngine", "no Wine runtime is installed, so the SteamOS engine is used"},
    {RouteReason::wineOnly, "wineOnly", "smallest and fastest path for a plain Windows program"},
    {RouteReason::noEngine, "noEngine", "no engine can run this target on this Mac"},
}};

const ReasonText& entryOf(RouteReason reason) { return kReasons[static_cast<std::size_t>(reason)]; }

}  // namespace

std::string_view key(RouteReason reason) { return entryOf(reason).key; }

std::string_view sentence(RouteReason reason) { return text::platformWordingOfFixedText(entryOf(reason).sentence); }

std::optional<RouteReason> routeReasonFromSentence(std::string_view text) {
    for (const ReasonText& entry : kReasons) {
        // Both wordings are accepted, so a sentence saved in the table's own wording is still
        // recognised where platformWordingOfFixedText changes it.
        if (entry.sentence == text || text::platformWordingOfFixedText(entry.sentence) == text) return entry.reason;
    }
    return std::nullopt;
}

}  // namespace tolvane::routing
