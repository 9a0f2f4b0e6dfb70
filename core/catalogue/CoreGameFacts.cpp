/*
 * Answers for ten chosen games by laying a short table of titles and advice over the full
 * catalogue. A matching row supplies the note and, if it has one, a title; everything else, the
 * facts included, is copied from the catalogue's definition.
 */
#include "core/catalogue/CoreGameFacts.h"

#include <string_view>

#include "core/catalogue/GameCatalog.h"
#include "core/text/PlatformWording.h"

namespace tolvane::catalogue {
namespace {

struct CoreRow {
    std::uint32_t appID;
    std::string_view title;  // empty: the catalogue's title
    std::string_view note;
};

constexpr CoreRow kCoreRows[] = {
    {1174180, "",
     "Measured 59.2 FPS at 1440p FSR 2 Quality via Apple Silicon D3DMetal; Intel Macs use CrossOver + DXVK/MoltenVK."},
    {1782210, "", "Lightweight Unity title \u2014 runs smoothly on both Apple Silicon and Intel Macs."},
    {1808500, "", "Unreal Engine 5 online extraction shooter \u2014 requires Direct3D 12 (D3DMetal on Apple Silicon)."},
    {1091500, "", "Use D3DMetal with FSR 2.1 or MetalFX upscaling on Apple Silicon."},
    {271590, "Grand Theft Auto V", "Story Mode runs well via DXVK on Intel Macs and D3DMetal/DXMT on Apple Silicon."},
    {292030, "", "DX12 runs via D3DMetal on Apple Silicon; DX11 fallback runs via DXVK on Intel Macs."},
    {1245620, "", "Direct3D 12 via D3DMetal; offline play avoids Easy Anti-Cheat issues."},
    {1086940, "", "Native macOS build exists on Steam; Windows DX11 also runs via DXMT/DXVK."},
    {1145350, "", "Runs at high frame rates across Apple Silicon and Intel Macs."},
    {990080, "", "Direct3D 12 title \u2014 benefits strongly from 16+ GiB RAM and FSR 2 Quality/Balanced."},
};

}  // namespace

// 271590 comes back titled "Grand Theft Auto V" instead of the catalogue's "Grand Theft Auto V
// (Legacy)". 570 is in the catalogue but has no row here, so it gives nothing.
std::optional<GameDefinition> coreLibraryDefinition(std::uint32_t appID) {
    for (const CoreRow& row : kCoreRows) {
        if (row.appID != appID) continue;
        const GameDefinition* game = definition(appID);
        // A row whose id the catalogue lacks counts as absent, since there is no definition to lay
        // it over.
        if (!game) return std::nullopt;
        // The changes below go into a copy, because the pointer leads into the table that all
        // catalogue lookups share.
        GameDefinition result = *game;
        if (!row.title.empty()) result.title = row.title;
        result.recommendedNote = text::platformWording(row.note);
        return result;
    }
    return std::nullopt;
}

std::optional<model::TargetFacts> coreLibraryFacts(std::uint32_t appID) {
    if (const auto game = coreLibraryDefinition(appID)) return game->facts;
    return std::nullopt;
}

}  // namespace tolvane::catalogue
