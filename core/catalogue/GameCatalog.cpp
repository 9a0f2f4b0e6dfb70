/*
 * Builds the table of known games and answers lookups by application id. The rows are written out
 * in code; buildDefinitions then completes them from side tables with settings paths, Linux builds
 * and special advice, and passes the advice and the graphics interface name through the platform
 * wording. definitions() keeps the finished table for the rest of the program, and byAppID()
 * indexes it with pointers into it. definition() reads that index, and facts() and
 * knownProcessNames() go through definition(), so they agree on which games are known.
 */
#include "core/catalogue/GameCatalog.h"

#include <algorithm>
#include <unordered_map>

#include "core/text/PlatformWording.h"

namespace tolvane::catalogue {
namespace {

using B = model::GraphicsBackendID;
using F = patchers::ConfigFormat;
using S = CompatibilityStatus;

// Makes one table row from the values that differ from game to game. The settings path, the advice
// and the Linux flag are not parameters, because buildDefinitions fills them in afterwards; a row
// straight from here is therefore incomplete.
GameDefinition row(std::uint32_t appID, std::string title, std::vector<std::string> processNames, F format,
                   bool needsDirect3D12, bool usesKernelAntiCheat, std::string engineName, std::string graphicsAPI,
                   B backend, std::int64_t minRamGiB, bool nativeMacOSAvailable, S status) {
    // The values are matched by position, so their order must follow GameDefinition. Strings and
    // the process name list arrive by value and are moved on, which avoids a second copy.
    return GameDefinition{appID,
                          std::move(title),
                          std::move(processNames),
                          format,
                          std::nullopt,
                          model::TargetFacts{needsDirect3D12, usesKernelAntiCheat},
                          {},
                          std::move(engineName),
                          std::move(graphicsAPI),
                          backend,
                          minRamGiB,
                          nativeMacOSAvailable,
                          false,
                          status};
}

// Ties a text to an application id. The tables of this type are searched from start to end for
// each game, so their order is free, but an id that matches no catalogue row has no effect and
// raises no error.
struct RowText {
    std::uint32_t appID;
    const char* text;
};

// Settings files, below the bottle's "drive_c".
constexpr RowText kSettingsPaths[] = {
    {1174180, "users/{USER}/Documents/Rockstar Games/Red Dead Redemption 2/Settings/system.xml"},
    {1808500, "users/{USER}/AppData/Local/PioneerGame/Saved/Config/WindowsClient/GameUserSettings.ini"},
    {1091500, "users/{USER}/AppData/Local/CD Projekt Red/Cyberpunk 2077/UserSettings.json"},
    {292030, "users/{USER}/Documents/The Witcher 3/dx12user.settings"},
    {1245620, "users/{USER}/AppData/Roaming/EldenRing/GraphicsConfig.xml"},
    {271590, "users/{USER}/Documents/Rockstar Games/GTA V/settings.xml"},
    {3240220, "users/{USER}/Documents/Rockstar Games/GTA V Enhanced/settings.xml"},
    {990080, "users/{USER}/AppData/Local/Hogwarts Legacy/Saved/Config/WindowsNoEditor/GameUserSettings.ini"},
    {1716740, "users/{USER}/Documents/My Games/Starfield/StarfieldPrefs.ini"},
    {2358720, "users/{USER}/AppData/Local/b1/Saved/Config/Windows/GameUserSettings.ini"},
    {1903340, "users/{USER}/AppData/Local/Expedition33/Saved/Config/Windows/GameUserSettings.ini"},
    {2124490, "users/{USER}/AppData/Local/SilentHill2/Saved/Config/Windows/GameUserSettings.ini"},
    {377160, "users/{USER}/Documents/My Games/Fallout4/Fallout4Prefs.ini"},
    {489830, "users/{USER}/Documents/My Games/Skyrim Special Edition/SkyrimPrefs.ini"},
    {1778820, "users/{USER}/AppData/Local/Polaris/Saved/Config/Windows/GameUserSettings.ini"},
    {548430, "users/{USER}/AppData/Local/FSD/Saved/Config/WindowsNoEditor/GameUserSettings.ini"},
};

// Advice for the titles that carry a verdict or a warning; the other rows get advice composed from their
// engine, graphics interface and backend.
// The titles Steam also ships as native Linux builds.
constexpr std::uint32_t kNativeLinuxBuilds[] = {570, 730, 367520, 413150, 892970};

// A note here replaces the composed advice entirely; nothing of the composed text is kept.
// 2183900, for example, would otherwise get the general D3DMetal sentence, which says nothing
// about its online anti-cheat.
constexpr RowText kNotes[] = {
    {1174180,
     "Measured 59.2 FPS at 1440p FSR 2 Quality (borderless window) and 59.7 FPS full screen via CrossOver D3DMetal."},
    {1808500,
     "Blocked locally on macOS CrossOver/Wine: requires Windows kernel-level Denuvo Anti-Cheat and Elytra Anti-Cheat "
     "(cannot load in Wine user-space). Play via cloud streaming (GeForce NOW / Boosteroid)."},
    {1091500, "Use D3DMetal with MetalFX / FSR 2.1 Quality and borderless window mode."},
    {271590, "Story Mode runs strongly via CrossOver DXMT/D3DMetal; GTA Online requires BattlEye."},
    {1086940, "Native macOS Metal build exists directly on Steam — recommended over Windows translation."},
    {2322010, "DX12 flagship via CrossOver D3DMetal + MetalFX; enable ROSETTA_ADVERTISE_AVX if needed."},
    {2246340, "Heavy RE Engine title — 24 GiB+ unified memory recommended for high texture pools."},
    {2183900, "D3DMetal runs campaign; online Easy Anti-Cheat compatibility can fluctuate."},
    {2909400, "Requires hardware mesh shaders (M3/M4 family advised for best compatibility)."},
    {553850, "Uses nProtect GameGuard — compatibility depends on upstream Wine/CrossOver updates."},
    {730, "Runs via DXMT or SteamOS VM, but VAC under Wine carries anti-cheat caution."},
    {1085660, "BattlEye strictly blocks Wine/VM — play via cloud streaming or Windows PC."},
    {1172470, "Easy Anti-Cheat blocks Linux/Wine — not playable locally on macOS."},
    {578080, "Kernel BattlEye blocks Wine/CrossOver — use streaming instead."},
    {359550, "Kernel BattlEye blocks Wine/CrossOver — use streaming instead."},
};

// Chooses the sentence by the recommended backend alone, not by the native macOS flag: 2050650 has
// a native build but is listed with D3DMetal, so it gets the D3DMetal sentence. The engine and
// interface names are inserted as they stand in the row, and the caller applies the platform
// wording to the result.
std::string composedNote(const GameDefinition& game) {
    switch (game.recommendedBackend) {
    // For 813780 this gives "Genie DX11 title", followed by the advice to stay on DXMT.
    case B::dxmt:
        return game.engineName + " " + game.graphicsAPI +
               " title \u2014 runs through CrossOver's DXMT translation; keep the bottle on DXMT.";
    // The sentence promises a native version, so a row should use this backend only when the game
    // has one, as the rows below do. For 264710 it starts "Unity title with a Native Metal build".
    case B::recommended:
        return game.engineName + " title with a " + game.graphicsAPI +
               " build \u2014 prefer the native version; the Windows build uses CrossOver's recommended backend.";
    // Any other backend lands here. Among the rows that is d3dMetal alone; a row with a further
    // backend would also be told to use D3DMetal unless it gets a case of its own.
    default:
        return game.engineName + " " + game.graphicsAPI +
               " title \u2014 run it through CrossOver D3DMetal with FSR 2 Quality upscaling.";
    }
}

// Works in two passes: the rows are listed first, then each is completed in place. It must not
// call definitions() or the lookups built on it, because it runs while the static table in
// definitions() is still being initialised, and entering that initialisation again is undefined
// behaviour.
std::vector<GameDefinition> buildDefinitions() {
    // After the format come the Direct3D 12 flag, the kernel anti-cheat flag, the engine, the
    // graphics interface, the backend, the minimum memory in GiB, the native macOS flag and the
    // status. No column is derived from another, so related ones must be kept in step by hand:
    // 2246340 has both 24 and heavy24GB. The anti-cheat flag does not fix the status either, as
    // 1245620 is supported and 1808500 is blocked with the same flag.
    std::vector<GameDefinition> rows{
        row(1174180, "Red Dead Redemption 2", {"RDR2.exe", "PlayRDR2.exe"}, F::rdr2XML, true, false, "RAGE", "DX12",
            B::d3dMetal, 16, false, S::verifiedLocal),
        row(1782210, "Crab Game", {"Crab Game.exe"}, F::none, false, false, "Unity", "DX11", B::dxmt, 8, false,
            S::verifiedLocal),
        row(1808500, "ARC Raiders", {"PioneerGame.exe", "ARCRaiders.exe"}, F::unrealINI, true, true, "Unreal Engine 5",
            "DX12", B::d3dMetal, 16, false, S::blockedAntiCheat),
        row(1091500, "Cyberpunk 2077", {"Cyberpunk2077.exe"}, F::jsonConfig, true, false, "REDengine 4", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(292030, "The Witcher 3: Wild Hunt", {"witcher3.exe"}, F::none, true, false, "REDengine 3", "DX12 / DX11",
            B::d3dMetal, 16, false, S::supported),
        row(1245620, "ELDEN RING", {"eldenring.exe"}, F::none, true, true, "FromSoftware", "DX12", B::d3dMetal, 16,
            false, S::supported),
        row(271590, "Grand Theft Auto V (Legacy)", {"GTA5.exe", "PlayGTAV.exe"}, F::none, false, true, "RAGE", "DX11",
            B::dxmt, 8, false, S::storySupported),
        row(3240220, "Grand Theft Auto V (Enhanced)", {"GTA5_Enhanced.exe"}, F::none, true, true, "RAGE", "DX12",
            B::d3dMetal, 16, false, S::storySupported),
        row(1086940, "Baldur's Gate 3", {"bg3.exe", "bg3_dx11.exe"}, F::none, false, false, "Divinity 4.0",
            "Native Metal", B::recommended, 16, true, S::nativePreferred),
        row(990080, "Hogwarts Legacy", {"HogwartsLegacy.exe"}, F::unrealINI, true, false, "Unreal Engine 4", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(1716740, "Starfield", {"Starfield.exe"}, F::creationINI, true, false, "Creation Engine 2", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(2358720, "Black Myth: Wukong", {"b1-Win64-Shipping.exe"}, F::unrealINI, true, false, "Unreal Engine 5",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(2322010, "God of War Ragnarök", {"GoWR.exe"}, F::none, true, false, "Santa Monica", "DX12", B::d3dMetal, 16,
            false, S::supported),
        row(1817070, "Marvel's Spider-Man Remastered", {"Spider-Man.exe"}, F::none, true, false, "Insomniac", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(2215430, "Ghost of Tsushima Director's Cut", {"GhostOfTsushima.exe"}, F::none, true, false, "Sucker Punch",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(2420110, "Horizon Forbidden West Complete Edition", {"HorizonForbiddenWest.exe"}, F::none, true, false,
            "Decima", "DX12", B::d3dMetal, 16, false, S::supported),
        row(2561580, "Horizon Zero Dawn Remastered", {"HorizonZeroDawnRemastered.exe"}, F::none, true, false, "Decima",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(1888930, "The Last of Us Part I", {"tlou-i.exe"}, F::none, true, false, "Naughty Dog", "DX12", B::d3dMetal,
            16, false, S::supported),
        row(814380, "Sekiro: Shadows Die Twice", {"sekiro.exe"}, F::none, false, false, "FromSoftware", "DX11", B::dxmt,
            8, false, S::supported),
        row(1888160, "Armored Core VI: Fires of Rubicon", {"armoredcore6.exe"}, F::none, true, true, "FromSoftware",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(1627720, "Lies of P", {"LOP-Win64-Shipping.exe"}, F::unrealINI, true, false, "Unreal Engine 4",
            "Native Metal", B::recommended, 16, true, S::nativePreferred),
        row(2054970, "Dragon's Dogma 2", {"DD2.exe"}, F::reEngineINI, true, false, "RE Engine", "DX12", B::d3dMetal, 16,
            false, S::supported),
        row(2246340, "Monster Hunter Wilds", {"MonsterHunterWilds.exe"}, F::reEngineINI, true, false, "RE Engine",
            "DX12", B::d3dMetal, 24, false, S::heavy24GB),
        row(1446780, "Monster Hunter Rise", {"MonsterHunterRise.exe"}, F::reEngineINI, true, false, "RE Engine",
            "DX12 / DX11", B::d3dMetal, 16, false, S::supported),
        row(2050650, "Resident Evil 4 (Remake)", {"re4.exe"}, F::reEngineINI, true, false, "RE Engine",
            "Native Metal / DX12", B::d3dMetal, 16, true, S::nativePreferred),
        row(1196590, "Resident Evil Village", {"re8.exe"}, F::reEngineINI, true, false, "RE Engine",
            "Native Metal / DX12", B::d3dMetal, 8, true, S::nativePreferred),
        row(1903340, "Clair Obscur: Expedition 33", {"Sandfall-Win64-Shipping.exe"}, F::unrealINI, true, false,
            "Unreal Engine 5", "DX12", B::d3dMetal, 16, false, S::supported),
        row(1771300, "Kingdom Come: Deliverance II", {"KingdomCome.exe"}, F::none, true, false, "CryEngine", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(2183900, "Warhammer 40,000: Space Marine 2", {"Warhammer 40000 Space Marine 2 - Retail.exe"}, F::none, true,
            true, "Swarm Engine", "DX12", B::d3dMetal, 16, false, S::cautionAntiCheat),
        row(2124490, "Silent Hill 2 (Remake)", {"SHProto-Win64-Shipping.exe"}, F::unrealINI, true, false,
            "Unreal Engine 5", "DX12", B::d3dMetal, 16, false, S::supported),
        row(2909400, "Final Fantasy VII Rebirth", {"ff7rebirth_.exe"}, F::unrealINI, true, false, "Unreal Engine 4",
            "DX12", B::d3dMetal, 16, false, S::m3MeshAdvised),
        row(870780, "Control Ultimate Edition", {"Control_DX12.exe", "Control_DX11.exe"}, F::none, true, false,
            "Northlight", "Native Metal / DX12", B::recommended, 16, true, S::nativePreferred),
        row(377160, "Fallout 4", {"Fallout4.exe"}, F::creationINI, false, false, "Creation Engine", "DX11", B::dxmt, 8,
            false, S::supported),
        row(489830, "The Elder Scrolls V: Skyrim Special Edition", {"SkyrimSE.exe"}, F::creationINI, false, false,
            "Creation Engine", "DX11", B::dxmt, 8, false, S::supported),
        row(1623730, "Palworld", {"Palworld-Win64-Shipping.exe"}, F::unrealINI, true, false, "Unreal Engine 5",
            "Native Metal / DX12", B::recommended, 16, true, S::nativePreferred),
        row(553850, "Helldivers 2", {"helldivers2.exe"}, F::none, true, true, "Stingray", "DX12", B::d3dMetal, 16,
            false, S::cautionAntiCheat),
        row(275850, "No Man's Sky", {"NMS.exe"}, F::none, false, false, "Custom", "Native Metal", B::recommended, 8,
            true, S::nativePreferred),
        row(1364780, "Street Fighter 6", {"StreetFighter6.exe"}, F::reEngineINI, true, false, "RE Engine", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(1778820, "Tekken 8", {"Polaris-Win64-Shipping.exe"}, F::unrealINI, true, false, "Unreal Engine 5", "DX12",
            B::d3dMetal, 16, false, S::supported),
        row(813780, "Age of Empires II: Definitive Edition", {"AoE2DE_s.exe"}, F::none, false, false, "Genie", "DX11",
            B::dxmt, 8, false, S::supported),
        row(1466860, "Age of Empires IV: Anniversary Edition", {"RelicCardinal.exe"}, F::none, true, false, "Essence",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(1284210, "Guild Wars 2", {"Gw2-64.exe"}, F::none, false, false, "Custom", "DX11", B::dxmt, 8, false,
            S::supported),
        row(39210, "Final Fantasy XIV Online", {"ffxiv_dx11.exe"}, F::none, false, false, "Crystal Tools", "DX11",
            B::dxmt, 8, false, S::supported),
        row(1687950, "Persona 5 Royal", {"P5R.exe"}, F::none, false, false, "Custom", "DX11", B::dxmt, 8, false,
            S::supported),
        row(1145350, "Hades II", {"Hades2.exe"}, F::none, false, false, "Supergiant", "Native Metal", B::recommended, 8,
            true, S::nativePreferred),
        row(894020, "Death's Door", {"DeathsDoor.exe"}, F::none, false, false, "Unity", "DX11", B::dxmt, 8, false,
            S::supported),
        row(753640, "Outer Wilds", {"OuterWilds.exe"}, F::none, false, false, "Unity", "DX11", B::dxmt, 8, false,
            S::supported),
        row(367520, "Hollow Knight", {"hollow_knight.exe"}, F::none, false, false, "Unity",
            text::platformWording("Native macOS"), B::recommended, 8, true, S::nativePreferred),
        row(413150, "Stardew Valley", {"Stardew Valley.exe"}, F::none, false, false, "MonoGame",
            text::platformWording("Native macOS"), B::recommended, 8, true, S::nativePreferred),
        row(264710, "Subnautica", {"Subnautica.exe"}, F::none, false, false, "Unity", "Native Metal", B::recommended, 8,
            true, S::nativePreferred),
        row(892970, "Valheim", {"valheim.exe"}, F::none, false, false, "Unity", "Native Metal", B::recommended, 8, true,
            S::nativePreferred),
        row(548430, "Deep Rock Galactic", {"FSD-Win64-Shipping.exe"}, F::unrealINI, false, false, "Unreal Engine 4",
            "DX11 / DX12", B::dxmt, 8, false, S::supported),
        row(3564860, "Stellar Blade Demo", {"SB-Win64-Shipping.exe"}, F::unrealINI, true, false, "Unreal Engine 4",
            "DX12", B::d3dMetal, 16, false, S::supported),
        row(570, "Dota 2", {"dota2.exe"}, F::none, false, false, "Source 2", "Native Vulkan", B::recommended, 8, true,
            S::nativePreferred),
        row(730, "Counter-Strike 2", {"cs2.exe"}, F::none, false, true, "Source 2", "DX11 / Vulkan", B::dxmt, 16, false,
            S::cautionAntiCheat),
        row(1085660, "Destiny 2", {"destiny2.exe"}, F::none, false, true, "Tiger", "DX11", B::d3dMetal, 16, false,
            S::blockedAntiCheat),
        row(1172470, "Apex Legends", {"r5apex.exe"}, F::none, true, true, "Source", "DX12 / DX11", B::d3dMetal, 16,
            false, S::blockedAntiCheat),
        row(578080, "PUBG: BATTLEGROUNDS", {"TslGame.exe"}, F::none, true, true, "Unreal Engine 4", "DX12 / DX11",
            B::d3dMetal, 16, false, S::blockedAntiCheat),
        row(359550, "Tom Clancy's Rainbow Six Siege", {"RainbowSix.exe"}, F::none, true, true, "Anvil", "DX12 / DX11",
            B::d3dMetal, 16, false, S::blockedAntiCheat),
    };
    // The reference is needed, since the loop changes the rows themselves. 271590 shows the whole
    // path: it receives its settings path, is not among the Linux builds, first gets the composed
    // DXMT sentence and then has it replaced by its Story Mode note.
    for (GameDefinition& game : rows) {
        // A game without an entry keeps the path it got from row(). Path and format are
        // independent: 292030 has a path but the format none, while 2054970 has a format but no
        // path. The "{USER}" part is copied literally here, so whoever opens the file has to
        // replace it first.
        for (const RowText& path : kSettingsPaths) {
            if (path.appID == game.appID) game.relativeSettingsPath = path.text;
        }
        // The search returns the end of the array when the id is not listed, so the flag is true
        // only for the listed ids, such as 570.
        game.nativeLinuxAvailable = std::ranges::find(kNativeLinuxBuilds, game.appID) != std::end(kNativeLinuxBuilds);
        // Must come before the next statement: the sentence is composed from graphicsAPI as the
        // row gives it and is then reworded as a whole. In the other order, the interface name
        // inside it would already be reworded and would go through the wording again.
        game.recommendedNote = text::platformWording(composedNote(game));
        game.graphicsAPI = text::platformWording(game.graphicsAPI);
        // Has to run after the composed note is set, or that one would overwrite the special
        // advice. The search does not stop at a match, so with two entries for one id the later
        // one would win.
        for (const RowText& note : kNotes) {
            if (note.appID == game.appID) game.recommendedNote = text::platformWording(note.text);
        }
    }
    return rows;
}

// Index from application id to row. It holds pointers, not copies, which is sound because the
// table behind definitions() is const once built and its vector can no longer reallocate.
const std::unordered_map<std::uint32_t, const GameDefinition*>& byAppID() {
    static const std::unordered_map<std::uint32_t, const GameDefinition*> map = [] {
        std::unordered_map<std::uint32_t, const GameDefinition*> built;
        // Calling definitions() here completes the table before the map. Local statics are
        // destroyed in reverse order of completion, so the table also outlives the map that points
        // into it. If two rows shared an id, try_emplace would keep the first.
        for (const GameDefinition& game : definitions()) built.try_emplace(game.appID, &game);
        return built;
    }();
    return map;
}

}  // namespace

// The table is built on the first call, and later calls return the same object, so references and
// pointers into it stay valid while the program runs. It keeps the order in which the rows are
// written, which the id index does not.
const std::vector<GameDefinition>& definitions() {
    static const std::vector<GameDefinition> table = buildDefinitions();
    return table;
}

// Null means the id is not in the catalogue, and callers have to check for it. The pointer belongs
// to the shared table and must not be deleted.
const GameDefinition* definition(std::uint32_t appID) {
    const auto& map = byAppID();
    const auto found = map.find(appID);
    return found == map.end() ? nullptr : found->second;
}

// Does not tell the caller whether the game is known: an id without a row gets
// TargetFacts::unknown instead of an empty result. coreLibraryFacts differs in this and covers
// fewer games: for 570 it returns nothing, while this returns the row's facts, both false.
model::TargetFacts facts(std::uint32_t appID) {
    const GameDefinition* game = definition(appID);
    return game ? game->facts : model::TargetFacts::unknown;
}

// Returns a copy that the caller may change without touching the catalogue. 1174180 gives
// "RDR2.exe" and "PlayRDR2.exe"; an unknown id gives an empty list, so a caller can loop over the
// result without a check.
std::vector<std::string> knownProcessNames(std::uint32_t appID) {
    const GameDefinition* game = definition(appID);
    return game ? game->processNames : std::vector<std::string>{};
}

}  // namespace tolvane::catalogue
