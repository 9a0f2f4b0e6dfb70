/*
 * Splits a request of files between the emulation host and the importer, putting each item into
 * exactly one of two lists and keeping the given order. The file's name is judged first; the
 * caller's question function is asked only when the name does not settle the matter. One sorter
 * serves drops and the add panel and asks for a boot plan, the other serves files opened with the
 * application and asks about disc images.
 */
#include "app/importing/RequestSorting.h"

#include "core/text/AsciiCase.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

#ifdef __APPLE__
constexpr std::string_view kCoreFileExtension = "dylib";
#else
constexpr std::string_view kCoreFileExtension = "so";
#endif

// Lower case, so "GAME.ISO" and "game.iso" sort alike; the sets below therefore hold lower-case
// entries without a dot.
std::string extensionOf(const fs::path& item) { return lowerExtension(item.filename().string()); }

}  // namespace

bool isCoreFile(const fs::path& item) { return extensionOf(item) == kCoreFileExtension; }

const ExtensionSet& consoleROMExtensions() {
    static const ExtensionSet extensions = [] {
        ExtensionSet set{"nes", "unf", "sfc", "smc",  "gb",    "gbc",    "gba", "z64",  "v64",  "n64", "nds", "dsi",
                         "3ds", "cci", "cia", "cxi",  "gcm",   "rvz",    "gcz", "ciso", "wbfs", "wad", "wud", "wux",
                         "rpx", "wua", "nsp", "xci",  "nro",   "nso",    "cue", "m3u",  "chd",  "pbp", "cso", "vpk",
                         "sfb", "sfo", "elf", "self", "ffpkg", "ffpfsc", "pfs", "md",   "gen",  "smd", "sms", "gg",
                         "32x", "gdi", "cdi", "xiso", "xbe",   "xex",    "ch8", "sc8",  "a26",  "pce", "neo"};
        // Added separately because the core extension depends on the platform the code is built
        // for.
        set.emplace(kCoreFileExtension);
        return set;
    }();
    return extensions;
}

const ExtensionSet& alwaysImportExtensions() {
    static const ExtensionSet extensions{"exe", "msi", "bat", "cmd", "lnk", "dmg", "app", "zip", "7z",
                                         "rar", "tar", "tgz", "gz",  "xz",  "bz2", "zst", "cbz", "cbr"};
    return extensions;
}

namespace {

// Whether the plan names a console system the library recognised.
bool namesASystem(const std::optional<emulation::ZentBootloaderPlan>& plan) {
    // An absent plan, one with an error, one without a system and one naming "unknown" all count
    // as not recognised. The order matters: each test guards the access after it.
    return plan && !plan->error && plan->system_id && *plan->system_id != "unknown";
}

}  // namespace

SortedRequest sortImportRequest(const std::vector<fs::path>& items, const BootPlanQuestion& plan) {
    SortedRequest sorted;
    for (const fs::path& item : items) {
        const std::string extension = extensionOf(item);
        if (isCoreFile(item)) {
            sorted.direct.push_back(item);
        } else if (alwaysImportExtensions().contains(extension)) {
            sorted.imports.push_back(item);
        } else if (const std::optional<emulation::ZentBootloaderPlan> answer = plan(item); !namesASystem(answer)) {
            sorted.imports.push_back(item);
        } else if (extension == "pkg" && answer->format == ".PKG") {
            sorted.imports.push_back(item);
        } else {
            sorted.direct.push_back(item);
        }
    }
    return sorted;
}

SortedRequest sortIncomingFiles(const std::vector<fs::path>& items, const MagicQuestion& detectedByMagic) {
    // Compared with the whole file name, since the extension alone would be too broad:
    // "param.json" goes to the host, "notes.json" to the importer.
    static const ExtensionSet bootFileNames{"eboot.bin", "param.json", "param.sfo", "system.cnf"};
    static const ExtensionSet discImages{"iso", "img", "cdr"};
    SortedRequest sorted;
    for (const fs::path& item : items) {
        const std::string extension = extensionOf(item);
        // The content question comes last and only for the three disc image extensions, so
        // "game.nes" is settled without it.
        const bool toHost = consoleROMExtensions().contains(extension) ||
                            bootFileNames.contains(text::asciiLowercased(item.filename().string())) ||
                            (discImages.contains(extension) && detectedByMagic(item));
        (toHost ? sorted.direct : sorted.imports).push_back(item);
    }
    return sorted;
}

}  // namespace tolvane::app::importer
