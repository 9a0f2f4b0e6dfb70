/*
 * Supplies the built-in entries as two fixed tables, one of portal sites and one of single games,
 * each built on first use and then shared by reference for the rest of the run. The browser
 * controller searches both when an address is typed, after the user's own bookmarks, and opens the
 * first entry whose address matches. A record is filled by position, so its meaning rests wholly
 * on the order of the values. Ids and addresses act as keys, while titles, badges, symbols and
 * colours are for show.
 */
#include "app/webgames/WebGameCatalog.h"

namespace tolvane::app::webgames::catalog {

// Fields in the record's order: id, title, address, genre, badge, own files, portal, multiplayer, gamepad,
// keyboard and mouse, symbol, accent start and end, description, user-added.
const std::vector<WebGameEntry>& portals() {
    // The records are positional, and five booleans stand side by side, so two swapped flags still
    // compile and only show up as wrong data. Here the second flag, portal, is true in each
    // record, and the last value is false because only addCustomBookmark makes user-added entries.
    // An id can be stored among the user's saved ids between runs, so renaming one leaves the
    // stored id without its entry. The "portal-" prefix keeps these ids apart from the games' ids
    // and from the "session-" and "custom-" ids the controller makes.
    static const std::vector<WebGameEntry> entries = {
        {"portal-lumoria-guide", "Lumoria Guide", "https://lumoria.guide/en/", WebGameGenre::portals, "108+ Ports",
         false, true, true, true, true, "sparkles.rectangle.stack.fill", "2B1D5A", "111827",
         "Curated directory of 108 browser-playable WebAssembly, WebGL 2, and retro engine ports — browsed completely "
         "ad-free inside Tolvane.",
         false},
        {"portal-lumoriagames-app", "LumoriaGames.app", "https://lumoriagames.app/", WebGameGenre::portals,
         "Instant Hub", false, true, true, true, true, "play.square.stack.fill", "1D4ED8", "0F172A",
         "Direct browser launchpad for classic PC demos, shareware ports, and instant arcade web games.", false},
        {"portal-dos-zone", "DOS.Zone", "https://dos.zone/", WebGameGenre::portals, "DOSBox Wasm", false, true, true,
         true, true, "desktopcomputer", "0F766E", "0B1320",
         "Instant WebAssembly MS-DOS & classic PC game library with cloud saves and full keyboard/gamepad mapping.",
         false},
        {"portal-internet-archive-dos", "MS-DOS Archive", "https://archive.org/details/softwarelibrary_msdos_games",
         WebGameGenre::portals, "Archive Wasm", false, true, false, true, true, "books.vertical.fill", "7C2D12",
         "1C1917",
         "Thousands of legally preserved classic PC shareware and retro titles playable directly inside Tolvane's "
         "full-screen browser.",
         false},
    };
    // The reference stays valid for the whole run, which openRawURL relies on when it takes the
    // table's address to loop over it. Returning a copy would leave nothing to take the address
    // of.
    return entries;
}

const std::vector<WebGameEntry>& games() {
    // Records of one genre stand together, so put a new one beside its kind. To read the flags,
    // take chrono-divide-ra2: true, false, true, false, true means own files needed, not a portal,
    // multiplayer, no gamepad, keyboard and mouse. The own-files flag is for games that cannot
    // start without the user's data; diablo-web has it false because its shareware runs without
    // any. Long descriptions are adjacent literals that the compiler joins with nothing between
    // them, so each part but the last must end in its own space.
    static const std::vector<WebGameEntry> entries = {
        {"quake-wasm", "Quake (WebAssembly)", "https://www.quakejs.com/", WebGameGenre::shooters, "WebAssembly", false,
         false, true, true, true, "flame.fill", "7F1D1D", "1C1917",
         "Classic 1996 arena FPS rebuilt in WebAssembly with instant browser multiplayer and crisp 60–120 FPS mouse "
         "aim.",
         false},
        {"doom-shareware-doszone", "DOOM (1993 Shareware)", "https://dos.zone/doom-dec-1993/", WebGameGenre::shooters,
         "DOSBox Wasm", false, false, false, true, true, "scope", "991B1B", "271412",
         "Official DOOM Episode 1 shareware running at locked speed in WebAssembly — awesome with Crisp Retro pixel "
         "scaling.",
         false},
        {"wolfenstein-3d", "Wolfenstein 3D", "https://dos.zone/wolfenstein-3d-may-1992/", WebGameGenre::shooters,
         "DOSBox Wasm", false, false, false, true, true, "shield.lefthalf.filled", "1E3A8A", "111827",
         "The original 1992 3D corridor shooter in zero-install WebAssembly with instant full-screen support.", false},
        {"duke-nukem-3d", "Duke Nukem 3D", "https://dos.zone/duke-nukem-3d-jan-1996/", WebGameGenre::shooters,
         "DOSBox Wasm", false, false, false, false, true, "atom", "B45309", "1F1610",
         "1996 Build Engine classic playable in zero-install WebAssembly directly inside Tolvane.", false},
        {"heretic-1994", "Heretic: Shadow of the Serpent Riders", "https://dos.zone/heretic-dec-1994/",
         WebGameGenre::shooters, "DOSBox Wasm", false, false, false, false, true, "flame.fill", "881337", "18181B",
         "Raven Software's dark fantasy Doom-engine shooter running live in WebAssembly.", false},
        {"slow-roads", "Slow Roads", "https://slowroads.io/", WebGameGenre::racing, "WebGL 2", false, false, false,
         true, true, "car.fill", "0369A1", "0F172A",
         "Zen endless procedural scenic driving with gorgeous WebGL 2 lighting, weather, and full controller support.",
         false},
        {"polytrack", "PolyTrack", "https://www.kodub.com/apps/polytrack", WebGameGenre::racing, "WebGL 2", false,
         false, true, true, true, "flag.checkered.2.crossed", "DC2626", "1E1B4B",
         "High-speed low-poly Trackmania-style stunt racer with loops, leaderboards, and a built-in track editor.",
         false},
        {"hexgl", "HexGL", "https://hexgl.bkcore.com/play/", WebGameGenre::racing, "HTML5 WebGL", false, false, false,
         true, true, "hare.fill", "0EA5E9", "1E293B",
         "Open-source Wipeout-inspired futuristic anti-gravity racer running silky smooth in WebGL.", false},
        {"gta-1997", "Grand Theft Auto (1997)", "https://dos.zone/grand-theft-auto-1997/", WebGameGenre::action,
         "DOSBox Wasm", false, false, false, true, true, "car.2.fill", "047857", "0F172A",
         "Original 1997 top-down action classic running smoothly inside DOSBox WebAssembly.", false},
        {"gta-vc-wasm", "GTA: Vice City (Wasm Engine)", "https://github.com/halpz/re3/tree/miami", WebGameGenre::action,
         "WebAssembly", true, false, false, true, true, "sun.horizon.fill", "DB2777", "312E81",
         "Open-source reVC WebAssembly engine — drop in data from your own legal copy using Tolvane's native file "
         "picker.",
         false},
        {"wasm4-arcade", "WASM-4 Fantasy Console", "https://wasm4.org/play/", WebGameGenre::action, "WebAssembly",
         false, false, true, true, true, "gamecontroller.fill", "4F46E5", "0F172A",
         "Hundreds of open-source 60 FPS WebAssembly indie cartridges with full DualSense/Xbox gamepad support.",
         false},
        {"minecraft-classic", "Minecraft Classic (Official)", "https://classic.minecraft.net/", WebGameGenre::sandbox,
         "Official WebGL", false, false, true, false, true, "cube.transparent.fill", "15803D", "14532D",
         "Mojang's official 2009 Minecraft Classic rebuilt for the web with instant 10-player shareable links.", false},
        {"diablo-web", "Diablo (Shareware / Own MPQ)", "https://github.com/d07RiV/diabloweb", WebGameGenre::rpg,
         "DevilutionX Wasm", false, false, false, true, true, "sparkles", "991B1B", "0C0A09",
         "Play the free official Diablo shareware immediately, or drop in your own DIABDAT.MPQ for the full game.",
         false},
        {"chrono-divide-ra2", "Chrono Divide (Red Alert 2 Engine)", "https://chronodivide.com/", WebGameGenre::strategy,
         "WebGL Engine", true, false, true, false, true, "shield.checkerboard", "B91C1C", "1E293B",
         "Clean-room browser engine for Command & Conquer: Red Alert 2 — supply your own game files for skirmish or "
         "online matches.",
         false},
        {"freeciv-web", "Freeciv Web", "https://www.freecivweb.org/", WebGameGenre::strategy, "Open-Source HTML5",
         false, false, true, false, true, "crown.fill", "A16207", "1C1917",
         "Full open-source Civilization-style 4X empire strategy directly in your browser, solo or multiplayer.",
         false},
        {"lichess", "Lichess", "https://lichess.org/", WebGameGenre::strategy, "Open-Source Web", false, false, true,
         false, true, "crown.fill", "334155", "0F172A",
         "Fast, free, zero-ad open-source chess server with puzzles, tournaments, and Stockfish analysis.", false},
        {"tetrio", "TETR.IO", "https://tetr.io/", WebGameGenre::puzzles, "WebGL 2", false, false, true, true, true,
         "square.grid.3x3.fill", "6D28D9", "1E1B4B",
         "Ultra-responsive modern competitive stacker with 120 Hz rendering, custom skins, and gamepad support.",
         false},
        {"2048-classic", "2048", "https://play2048.co/", WebGameGenre::puzzles, "HTML5", false, false, false, false,
         true, "number.square.fill", "CA8A04", "292524",
         "Minimalist classic number-sliding puzzle — launches instantaneously inside Tolvane.", false},
    };
    // C++ initializes a local static once even if several threads arrive together, and the const
    // reference keeps callers from altering the shared table.
    return entries;
}

}  // namespace tolvane::app::webgames::catalog
