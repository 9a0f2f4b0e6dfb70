/*
 * Rewrites texts written for a Mac into wording for Linux, from a table of phrase pairs fixed at
 * build time. platformWording scans a text from left to right, tries the pairs in table order at
 * each position and takes the first whose phrase is found there and which standsAlone accepts as
 * whole words; what matches nothing is copied through. platformWordingOfFixedText puts a cache
 * behind a mutex in front of that scan, so that it can hand out views that last. In a build for
 * Apple's systems the table is empty and texts come out unchanged.
 */
#include "core/text/PlatformWording.h"

#include <array>
#include <map>
#include <mutex>

namespace tolvane::text {
namespace {

#if defined(__APPLE__)
// The size is spelled out because an empty list gives the compiler nothing to deduce it from. With
// no pairs the search loop in platformWording has no rounds, and each byte is copied as it is.
constexpr std::array<WordingPair, 0> kTable{};
#else
// A text that names the user's own machine by its processor names the kind this program was built for.
#if defined(__aarch64__)
#define TOLVANE_MACHINE_KIND "ARM64"
#else
// Every processor other than aarch64 takes this branch. The value must stay a string literal,
// because the table joins it to its neighbours at compile time: "Your " and " Linux Machine"
// around it give "Your x86-64 Linux Machine". TOLVANE_INSTALL_PREFIX is joined in the same way.
#define TOLVANE_MACHINE_KIND "x86-64"
#endif
// The first match wins, so where one phrase begins with another the longer must come first: with
// "MTL_HUD_LOG_ENABLED" above "MTL_HUD_LOG_ENABLED = 1 (Always On)", the longer one would never be
// reached. Order does not matter between phrases that begin at different places, such as "this
// Mac" and "Mac", because the scan meets the earlier start first. A left side must not be empty,
// since a match of no length would keep the scan on the same spot; a right side may be, and the
// phrase is then dropped.
constexpr std::array kTable{
    // MangoHud draws the frame counter and writes the frame log here.
    WordingPair{"MTL_HUD_ENABLED into cxbottle.conf so Apple's Metal FPS HUD appears",
                "MANGOHUD into cxbottle.conf so the MangoHud overlay appears"},
    WordingPair{"Apple Metal HUD logging (MTL_HUD_LOG_ENABLED = 1)", "MangoHud frame logging"},
    WordingPair{"Background FPS logging (MTL_HUD_LOG_ENABLED=1)", "Background FPS logging (MangoHud's frame log)"},
    WordingPair{"Show Apple's performance overlay", "Show the MangoHud performance overlay"},
    WordingPair{"Metal Performance HUD", "MangoHud Overlay"},
    WordingPair{"Metal FPS HUD", "MangoHud overlay"},
    WordingPair{"Metal frame counter", "MangoHud frame counter"},
    WordingPair{"Metal Frame Telemetry", "MangoHud Frame Telemetry"},
    WordingPair{"Metal HUD", "MangoHud"},
    // Wine bottles log their frames through MangoHud as CrossOver's do.
    WordingPair{"Play a CrossOver session", "Play a game in a Wine or CrossOver bottle"},
    // The bottle's switches MangoHud reads here, beside the Metal HUD's.
    WordingPair{"MTL_HUD_LOG_ENABLED = 1 (Always On)", "MangoHud frame log (Always On)"},
    WordingPair{"MTL_HUD_LOG_ENABLED", "MangoHud log"},
    WordingPair{"MTL_HUD_ENABLED", "MANGOHUD"},
    // The Mac's graphics switches stay, for a bottle shared with CrossOver for macOS, and say so. The words that say
    // so stay as they are.
    WordingPair{"for macOS only", "for macOS only"},
    WordingPair{"(macOS only)", "(macOS only)"},
    WordingPair{"Apple MetalFX Temporal Upscaling", "MetalFX Temporal Upscaling (CrossOver for macOS only)"},
    WordingPair{"(D3DM_ENABLE_METALFX)", "(D3DM_ENABLE_METALFX, CrossOver for macOS only)"},
    WordingPair{"for sharper Retina output on Apple Silicon.", "for sharper output in CrossOver for macOS only."},
    WordingPair{"Metal 4 D3DMetal Pipeline", "D3DMetal's Metal 4 Pipeline (CrossOver for macOS only)"},
    WordingPair{"(D3DM_MTL4)", "(D3DM_MTL4, CrossOver for macOS only)"},
    WordingPair{"Uses Apple Silicon's newest Metal 4 translation path inside CrossOver 26.",
                "Uses D3DMetal's newest Metal 4 translation path (CrossOver for macOS only)."},
    WordingPair{"translation path inside CrossOver 26.", "translation path inside CrossOver 26 for macOS only."},
    WordingPair{"DXMT MetalFX Spatial Upscaling", "DXMT's MetalFX Spatial Upscaling (CrossOver for macOS only)"},
    WordingPair{"on high-DPI Retina panels.", "on high-DPI panels, in CrossOver for macOS only."},
    WordingPair{"Apple D3DMetal and MetalFX flags are Apple Silicon-only.",
                "the D3DMetal and MetalFX switches apply to CrossOver for macOS only."},
    WordingPair{"Tolvane uses native x86_64 Wine + DXVK/MoltenVK automatically.",
                "DirectX runs through the Wine layer's own translation (DXVK and vkd3d)."},
    WordingPair{"D3DMetal · MSync · DirectX 12 & Steam bottle bridge", "MSync · Steam bottle bridge"},
    WordingPair{"& standalone Apple D3DMetal runtime", "& the Game Porting Toolkit (macOS only)"},
    // The toolkit and its D3DMetal runtime are macOS facilities: they are named as such and never as in use here.
    WordingPair{"Whisky & Apple Game Porting Toolkit", "Wine & Game Porting Toolkit"},
    WordingPair{"Apple Game Porting Toolkit (D3DMetal)", "Game Porting Toolkit (CrossOver for macOS only)"},
    WordingPair{"Import Apple Game Porting Toolkit", "Import the Game Porting Toolkit"},
    WordingPair{"Import Apple GPTK (.dmg or folder)", "Import the Toolkit (.dmg or folder)"},
    WordingPair{
        "Import Apple's official Game Porting Toolkit .dmg or extracted redist folder to add D3DMetal.",
        "Import the Game Porting Toolkit's .dmg or extracted redist folder to add D3DMetal (CrossOver for macOS "
        "only)."},
    WordingPair{"Standalone D3DMetal libraries are installed in Tolvane's runtime folder.",
                "The toolkit's libraries are installed in Tolvane's runtime folder (CrossOver for macOS only)."},
    WordingPair{"Choose Apple's Game Porting Toolkit .dmg disk image",
                "Choose the Game Porting Toolkit's .dmg disk image"},
    WordingPair{"D3DMetal Imported", "Toolkit Imported"},
    WordingPair{"D3DMetal Not Imported", "Toolkit Not Imported"},
    WordingPair{" D3DMetal files from ", " toolkit files from "},
    WordingPair{"Apple's toolkit image", "the toolkit image"},
    WordingPair{"Apple's D3DMetal toolkit,", "the Game Porting Toolkit (macOS only),"},
    WordingPair{"Apple's Game Porting Toolkit (D3DMetal), ", ""},
    WordingPair{"CrossOver, D3DMetal, Steam", "CrossOver, Steam"},
    // What the catalogue measured on Macs through D3DMetal runs here through CrossOver's and Wine's own translation.
    WordingPair{"via CrossOver D3DMetal.", "via D3DMetal (CrossOver for macOS only)."},
    WordingPair{"Use D3DMetal with MetalFX / FSR 2.1 Quality", "Use FSR 2.1 Quality"},
    WordingPair{"CrossOver DXMT/D3DMetal", "CrossOver"},
    WordingPair{"Native macOS Metal build exists directly on Steam \u2014 recommended over Windows translation.",
                "Steam's native build is for macOS only; the Windows build runs through CrossOver here."},
    WordingPair{"DX12 flagship via CrossOver D3DMetal + MetalFX; enable ROSETTA_ADVERTISE_AVX if needed.",
                "DX12 flagship via CrossOver's Direct3D 12 translation."},
    WordingPair{"D3DMetal runs campaign;", "The campaign runs through CrossOver;"},
    WordingPair{"run it through CrossOver D3DMetal with", "run it through CrossOver with"},
    WordingPair{"title with a Native Metal build \u2014 prefer the native version;",
                "title whose native build is for macOS only;"},
    WordingPair{"title with a Native Metal / DX12 build \u2014 prefer the native version;",
                "title with a DX12 Windows build (its native build is for macOS only);"},
    WordingPair{"Native Metal / DX12", "DX12"},
    WordingPair{"Native Metal", "Native (macOS only)"},
    WordingPair{"via Apple Silicon D3DMetal; Intel Macs use CrossOver + DXVK/MoltenVK.",
                "via D3DMetal (CrossOver for macOS only); x86-64 Linux machines use CrossOver + DXVK."},
    WordingPair{"Native macOS build exists on Steam;", "Steam's native build is for macOS only;"},
    WordingPair{"requires Direct3D 12 (D3DMetal on Apple Silicon).", "requires Direct3D 12 (vkd3d under CrossOver)."},
    WordingPair{"Use D3DMetal with FSR 2.1 or MetalFX upscaling on Apple Silicon.", "Use FSR 2.1 upscaling."},
    WordingPair{"via DXVK on Intel Macs and D3DMetal/DXMT on Apple Silicon.", "via DXVK."},
    WordingPair{"DX12 runs via D3DMetal on Apple Silicon; DX11 fallback runs via DXVK on Intel Macs.",
                "DX12 runs via vkd3d; the DX11 fallback runs via DXVK."},
    WordingPair{"Direct3D 12 via D3DMetal;", "Direct3D 12 via vkd3d;"},
    // The routing's reasons for a machine with no D3DMetal.
    WordingPair{"with DXVK (MoltenVK) \u2014 no Rosetta needed", "with DXVK"},
    WordingPair{"Apple D3DMetal requires Apple Silicon, so Intel Mac falls back to Wine + DXVK/MoltenVK",
                "x86-64 Linux runs it through Wine's Direct3D 12 translation (vkd3d)"},
    WordingPair{"which Apple's toolkit handles best", "which D3DMetal handles best (CrossOver for macOS only)"},
    WordingPair{"SteamOS VM requires Apple Silicon", "SteamOS VM is for macOS only"},
    WordingPair{"Rosetta 2 is missing, so x86 Windows programs cannot be translated",
                "x86 translation is not available on ARM64 Linux, so x86 Windows programs cannot run here"},
    // The standalone engines downloaded here are the projects' Linux builds, drawing through Vulkan or OpenGL.
    WordingPair{"Cranelift + Metal companion", "Cranelift companion"},
    WordingPair{"Cranelift + Metal ·", "Cranelift ·"},
    WordingPair{"Nintendo DS Metal companion", "Nintendo DS companion"},
    WordingPair{"Nintendo DS Metal ·", "Nintendo DS ·"},
    WordingPair{"native Apple Silicon engine (MoltenVK Metal)", "native Linux engine (Vulkan)"},
    WordingPair{"with Metal/Vulkan backend", "with Vulkan backend"},
    WordingPair{"ARM / MoltenVK native macOS engine", "ARM / Vulkan native Linux engine"},
    WordingPair{"native macOS Metal engine", "native Linux Vulkan engine"},
    WordingPair{"(1440p\u20134K Metal/Vulkan)", "(1440p\u20134K Vulkan)"},
    WordingPair{"Intel x86-64 host; Apple Silicon unified memory gives much higher GPU bandwidth for PS3\u2013PS5.",
                "x86-64 host; a GPU with its own fast memory gives much higher bandwidth for PS3\u2013PS5."},
    WordingPair{"CrossOver D3DMetal is ready", "CrossOver is ready"},
    WordingPair{"CrossOver 26.3 (recommended for D3DMetal)", "CrossOver"},
    WordingPair{" with D3DMetal.", "."},
    WordingPair{"D3DMetal, DXMT, or Native macOS settings.", "launch settings."},
    WordingPair{"Apple Silicon · D3DMetal", "ARM64 Linux · CrossOver"},
    WordingPair{"Syncing MetalFX & HUD into bottle", "Syncing graphics & HUD into bottle"},
    WordingPair{"Native Retina / 1440p · MetalFX Quality", "Native HiDPI / 1440p · FSR Quality"},
    WordingPair{"FSR/MetalFX Quality", "FSR Quality"},
    WordingPair{"(MetalFX/FSR Quality, Apple Silicon safe texture ceiling)", "(FSR Quality, safe texture ceiling)"},
    // Game controllers arrive through SDL here.
    WordingPair{"macOS GameController notifications", "SDL controller events"},
    WordingPair{"macOS GameController devices", "SDL game controllers"},
    WordingPair{"macOS GameController & HID passthrough", "SDL game controller & HID passthrough"},
    WordingPair{"macOS app", "Linux program"},
    WordingPair{"Apple Silicon and Intel Macs", "ARM64 and x86-64 Linux machines"},
    WordingPair{"Apple Hypervisor", "KVM Hypervisor"},
    WordingPair{"Apple Device", "Linux Device"},
    // The desktop here has panels where a Mac has its menu bar and Dock.
    WordingPair{"hidden menu bar/Dock", "hidden desktop panels"},
    WordingPair{"minimizing Tolvane cleanly to the Dock.", "minimizing Tolvane's window cleanly."},
    WordingPair{"Play Mac games smoothly on iPhone, iPad, or Apple TV.",
                "Play Linux games smoothly on a phone, a tablet or a TV."},
    WordingPair{"Apple Silicon Macs", "ARM64 Linux machines"},
    WordingPair{"Your Apple Silicon Mac", "Your " TOLVANE_MACHINE_KIND " Linux Machine"},
    WordingPair{"Apple Silicon Mac", "ARM64 Linux machine"},
    WordingPair{"at 60 FPS on Apple Silicon", "at 60 FPS on Linux"},
    WordingPair{"Windows games on Apple Silicon", "Windows games on Linux"},
    WordingPair{"tested on Apple Silicon", "tested on Linux"},
    WordingPair{"Apple Silicon Ready", "Linux Ready"},
    WordingPair{"Apple Silicon Verified Catalog", "Linux Verified Catalog"},
    WordingPair{"Apple Silicon & Mac Notes", "Linux Notes"},
    WordingPair{"Apple Silicon Tier", "Linux Machine Tier"},
    WordingPair{"Apple Silicon GPU", "ARM64 Linux GPU"},
    WordingPair{"Apple Silicon (arm64)", "ARM64 Linux"},
    WordingPair{"Apple Silicon Ultra ·", "ARM64 Linux Ultra ·"},
    WordingPair{"Apple Silicon Max ·", "ARM64 Linux Max ·"},
    WordingPair{"Apple Silicon ·", "ARM64 Linux ·"},
    WordingPair{"this Intel Mac", "this x86-64 Linux machine"},
    WordingPair{"Intel Macs", "x86-64 Linux machines"},
    WordingPair{"Intel Mac", "x86-64 Linux"},
    WordingPair{"Measure This Mac", "Measure This Linux Machine"},
    WordingPair{"your Mac screen", "your Linux screen"},
    WordingPair{"your Mac display", "your Linux display"},
    WordingPair{"your Mac", "your Linux machine"},
    WordingPair{"your macOS", "your Linux system"},
    WordingPair{"This Mac", "This Linux machine"},
    WordingPair{"this Mac", "this Linux machine"},
    WordingPair{"the Mac", "the Linux machine"},
    WordingPair{"Full Mac", "Full Display"},
    WordingPair{"Mac App", "Linux App"},
    WordingPair{"Macs", "Linux machines"},
    WordingPair{"Mac", "Linux"},
    WordingPair{"macOS", "Linux"},
    WordingPair{"Retina", "HiDPI"},
    WordingPair{"Keychain Sealed", "Keyring Sealed"},
    WordingPair{"Keychain Locked", "Keyring Locked"},
    WordingPair{"Keychain HMAC-SHA256 sealed", "Keyring HMAC-SHA256 sealed"},
    WordingPair{"Keychain", "keyring"},
    WordingPair{"Finder", "Files"},
    // The desktop names its own settings window; each names its Bluetooth page.
    WordingPair{"in System Settings › Bluetooth", "in the desktop's Bluetooth settings"},
    WordingPair{"kern.hv_support = 1", "/dev/kvm present"},
    WordingPair{".dylib/.app", ".so/.AppImage"},
    WordingPair{".dylib", ".so"},
    WordingPair{"⌃⌘F", "Ctrl+Meta+F"},
    WordingPair{"Drag Tolvane.app into Applications", "Install Tolvane Studio into " TOLVANE_INSTALL_PREFIX},
    WordingPair{"drag Tolvane.app to Applications", "install Tolvane Studio into " TOLVANE_INSTALL_PREFIX},
    WordingPair{"In Applications", "In " TOLVANE_INSTALL_PREFIX},
    WordingPair{"/Applications", TOLVANE_INSTALL_PREFIX},
    WordingPair{"Drag DMG", "Run install script"},
    WordingPair{"Metal / OpenGL 4.1", "OpenGL"},
    WordingPair{"Metal GPU", "OpenGL GPU"},
    WordingPair{"Metal compute", "OpenGL compute"},
    WordingPair{"Unified Memory", "System Memory"},
    WordingPair{"unified memory", "system memory"},
    WordingPair{"DMG", "package"},
    // Whisky does not exist here: the system's wine takes its place, driven by a bottles tool of our own.
    WordingPair{"Whisky is not installed in /Applications/Whisky.app.", "Wine is not installed."},
    WordingPair{"Whisky", "Wine"},
};
#endif

// Bytes from 0x80 up count as word bytes, so an accented letter in UTF-8 continues a word just as
// an ASCII letter does. The cast matters for this: where plain char is signed, such bytes are
// negative and the comparison with 0x80 would fail. Non-ASCII symbols count as word bytes too; the
// two functions below take out general punctuation.
bool isWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_' || byte >= 0x80;
}

// The general punctuation of UTF-8 (U+2000 to U+203F: dashes, quotes, the ellipsis) begins with these two bytes.
constexpr std::string_view kGeneralPunctuation = "\xE2\x80";

// Whether the character that begins at `at` is part of a word.
bool wordCharacterStarts(std::string_view text, std::size_t at) {
    // `at` must lie inside the text and on the first byte of a character. standsAlone keeps to
    // this by testing for the end of the text first, and by passing the position right after a
    // whole phrase.
    return isWordByte(text[at]) && !text.substr(at).starts_with(kGeneralPunctuation);
}

// Whether the character that ends just before `end` is part of a word.
bool wordCharacterEnds(std::string_view text, std::size_t end) {
    // `end` must be at least 1. The punctuation marks meant here take three bytes, so the test
    // looks three back: in "…Mac" the byte before "Mac" is 0xA6, which alone would pass for part
    // of a word, but the two before it are E2 80, so the phrase is free to start.
    return isWordByte(text[end - 1]) && !(end >= 3 && text.substr(end - 3, 2) == kGeneralPunctuation);
}

// A phrase counts only as whole words: "Macintosh" or "iMac" are not "Mac", while "GPU…" ends a word. A folder
// counts only as itself: "/Applications" is the install folder, while a path inside it names a Mac program and stays,
// and so does a name that follows a "/" ("/Applications/Whisky.app" is a file, not the tool's name).
bool standsAlone(std::string_view text, std::size_t at, std::size_t length) {
    // This keeps the tail of a path: in "/Applications/Whisky.app" the "Whisky" at 14 follows a
    // "/" and is refused. A phrase that begins with another sign, such as ".dylib", is not held
    // back here.
    if (at > 0 && text[at - 1] == '/' && isWordByte(text[at])) return false;
    // A boundary is needed only where two word characters would touch. "iMac" is refused because
    // "i" runs into "Mac", while ".dylib" may follow a letter directly, since it begins with a
    // full stop: "name.dylib" becomes "name.so".
    const bool openStart = at == 0 || !wordCharacterEnds(text, at) || !isWordByte(text[at]);
    const std::size_t end = at + length;
    // The same rule at the other end: "Macintosh" is refused for the "i" after "Mac", while
    // "Mac's" passes. A phrase that itself ends in a sign, such as "(macOS only)", may be followed
    // by anything. The test for the end of the text must come first, because the next one reads
    // the byte at `end`.
    const bool openEnd = end == text.size() || !wordCharacterStarts(text, end) || !isWordByte(text[end - 1]);
    // This concerns only phrases that begin with "/". "/Applications" is 13 bytes long, so in
    // "/Applications/Whisky.app" the byte at 13 is "/" and the phrase is refused; at the end of a
    // text or before a full stop it is replaced.
    const bool wholeFolder = !text.substr(at).starts_with('/') || end == text.size() || text[end] != '/';
    return openStart && openEnd && wholeFolder;
}

}  // namespace

// The span points at the constant array itself, so it stays valid for the whole run.
std::span<const WordingPair> platformWordingTable() { return kTable; }

// A single pass does the work: "Open Finder on this Mac" copies "Open ", turns "Finder" into
// "Files", copies " on " and turns "this Mac" into "this Linux machine". The time grows with the
// length of the text times the number of pairs, which is why fixed texts go through the cache
// below.
std::string platformWording(std::string_view text) {
    std::string worded;
    // Only a first estimate: a replacement can be longer than its phrase, and the string then
    // grows by itself.
    worded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const WordingPair* match = nullptr;
        for (const WordingPair& pair : kTable) {
            // The cheap comparison comes first and also guarantees that the whole phrase lies
            // inside the text, which standsAlone relies on when it reads the phrase's last byte. A
            // phrase that is refused here does not end the search; a later, shorter one may still
            // fit at this position.
            if (text.substr(at).starts_with(pair.mac) && standsAlone(text, at, pair.mac.size())) {
                match = &pair;
                break;
            }
        }
        if (match) {
            worded += match->here;
            // Stepping over the phrase means its replacement is not scanned again, so the "macOS"
            // in an inserted "(CrossOver for macOS only)" stays. The pairs with two equal sides do
            // the same for such words in the input: they are matched whole, and the later "macOS"
            // pair does not get to them.
            at += match->mac.size();
        } else {
            // Copying one byte at a time still keeps characters of several bytes whole. The
            // phrases begin with an ASCII byte or a UTF-8 lead byte, so none can match from the
            // middle of a character.
            worded += text[at++];
        }
    }
    return worded;
}

// Each distinct text is worded once and its result is then shared by all callers. Entries are not
// removed, so every new text takes memory until the program ends; texts put together at run time
// belong in platformWording instead.
std::string_view platformWordingOfFixedText(std::string_view fixedText) {
    static std::mutex mutex;
    // The returned views depend on this container: a std::map does not move its elements when
    // others are added, so a view into a stored string stays valid after the lock is released. A
    // container that relocates its strings would break earlier views. std::less<> lets find() take
    // the string_view without building a string first.
    static std::map<std::string, std::string, std::less<>> worded;
    // The lock covers the search and the insertion together, so two threads cannot change the map
    // at once. platformWording runs under it and must not call back into this function, as
    // std::mutex cannot be locked twice by one thread.
    const std::lock_guard lock(mutex);
    auto found = worded.find(fixedText);
    if (found == worded.end()) {
        // The key is a copy of its own, so the caller's text need not outlive the call.
        found = worded.emplace(std::string(fixedText), platformWording(fixedText)).first;
    }
    return found->second;
}

}  // namespace tolvane::text
