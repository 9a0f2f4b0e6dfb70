/*
 * Holds the words the import roads share: which extensions belong to which kind of item, what an
 * error tells the user, and how file names become titles. The extension sets are built once on
 * first use and feed the sorted union, from which the accepted MIME types are derived. An error
 * builds its text when it is constructed, from its kind and a payload string; for RAR archives the
 * payload carries the list of tried tools, packed by the factory and unpacked again for the text.
 */
#include "app/import/ImporterVocabulary.h"

#include <algorithm>
#include <filesystem>

#include "app/platform/files/MimeGlobs.h"
#include "core/text/AsciiCase.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::importer {

namespace {

// Joins the tool names in the payload and splits them again in toolsIn, so a tool name must not
// contain it.
constexpr char kToolSeparator = '\n';

#ifndef __APPLE__
// Reverses the joining done in rarExtractorMissing. "bsdtar\nunar" has 11 characters: the first
// round takes 0 to 6, the second starts at 7 and takes "unar" up to 11, and start 12 ends the
// loop. An empty payload gives no tools.
std::vector<std::string> toolsIn(const std::string& payload) {
    std::vector<std::string> tools;
    for (std::size_t start = 0; start < payload.size();) {
        // The last name has no separator after it; min turns the npos of that search into the end
        // of the payload.
        const std::size_t end = std::min(payload.find(kToolSeparator, start), payload.size());
        tools.push_back(payload.substr(start, end - start));
        start = end + 1;
    }
    return tools;
}

// "a", "a and b", "a, b and c".
std::string spokenList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}
#endif

// The refusal of a RAR archive that none of the extractors could unpack, naming what was tried and what is left
// to try.
std::string rarRefusal(const std::string& triedTools) {
#ifdef __APPLE__
    (void)triedTools;
    return "This .rar archive uses encryption or a RAR feature not supported by macOS built-in libarchive. Extract it "
           "with Unarchiver/Keka or install `unar` and drop the folder into Tolvane.";
#else
    std::vector<std::string> tools = toolsIn(triedTools);
    // With no tools recorded the text still needs a subject, so it speaks of bsdtar alone.
    if (tools.empty()) tools.push_back("bsdtar");
    // Decides the advice at the end: installing unrar is suggested only when it was not among the
    // tools that failed.
    const bool unrarTried = std::find(tools.begin(), tools.end(), "unrar") != tools.end();
    for (std::string& tool : tools) {
        if (tool == "bsdtar") tool = "libarchive (bsdtar)";
    }
    return "This .rar archive uses encryption or a RAR feature that " + spokenList(tools) +
           (tools.size() > 1 ? " could not unpack. " : " cannot unpack. ") +
           (unrarTried ? "Extract it with another tool and drop the folder into Tolvane."
                       : "Install `unrar` (Debian's non-free package) and import it again, or extract it with another "
                         "tool and drop the folder into Tolvane.");
#endif
}

}  // namespace

// The entries of all these sets are lower case without the dot, the form lowerExtension returns;
// lookups are case-sensitive.
const ExtensionSet& windowsExtensions() {
    static const ExtensionSet set{"exe", "msi", "bat", "cmd", "lnk"};
    return set;
}

const ExtensionSet& discExtensions() {
    static const ExtensionSet set{"iso", "dmg", "cdr", "img", "sparseimage", "sparsebundle"};
    return set;
}

// Only the last part of a compound ending counts here: "game.tar.gz" is recognised by "gz".
const ExtensionSet& archiveExtensions() {
    static const ExtensionSet set{"zip", "7z", "tar", "tgz", "gz", "xz", "bz2", "zst", "rar", "cbr", "cbz"};
    return set;
}

const ExtensionSet& macExtensions() {
    static const ExtensionSet set{"app", "pkg", "appimage"};
    return set;
}

const ExtensionSet& consoleExtensions() {
    static const ExtensionSet set{"nes",   "unf",    "sfc", "smc", "gb",  "gbc", "gba", "z64", "v64", "n64",
                                  "nds",   "dsi",    "3ds", "cci", "cia", "cxi", "gcm", "rvz", "gcz", "ciso",
                                  "wbfs",  "wad",    "wud", "wux", "rpx", "wua", "nsp", "xci", "nro", "nso",
                                  "cue",   "m3u",    "chd", "pbp", "cso", "vpk", "sfb", "sfo", "elf", "self",
                                  "ffpkg", "ffpfsc", "pfs", "md",  "gen", "smd", "sms", "gg",  "32x", "gdi",
                                  "cdi",   "xiso",   "xbe", "xex", "ch8", "sc8", "a26", "pce", "neo"};
    return set;
}

// Joined and sorted once, on the first call. Nothing removes duplicates, so an extension belongs
// in one set only.
const std::vector<std::string>& allSupportedExtensions() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const ExtensionSet* set :
             {&windowsExtensions(), &discExtensions(), &archiveExtensions(), &macExtensions(), &consoleExtensions()}) {
            list.insert(list.end(), set->begin(), set->end());
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return all;
}

std::vector<std::string> supportedContentTypes() {
    // These four come first and are present even where the desktop knows no type for their
    // extensions.
    std::vector<std::string> types{"inode/directory", "application/vnd.appimage", "application/x-cd-image",
                                   "application/zip"};
    for (const std::string& extension : allSupportedExtensions()) {
        std::optional<std::string> type = platform::mimeTypeForExtension(extension);
        // Folders and other non-file types are no data a file can carry.
        if (!type || type->starts_with("inode/")) continue;
        // Several extensions can share one MIME type, and the four fixed types may come up again,
        // so each is added only if new. The linear search keeps the order.
        if (std::find(types.begin(), types.end(), *type) == types.end()) types.push_back(std::move(*type));
    }
    return types;
}

// Compared as whole names in lower case; isGenericFolderName lowers its argument before looking
// here.
const ExtensionSet& genericParentFolderNames() {
    static const ExtensionSet set{"downloads", "desktop",  "documents", "win64", "win32",
                                  "bin",       "binaries", "game",      "x64"};
    return set;
}

namespace {

std::string descriptionOf(GameImportError::Kind kind, const std::string& payload) {
    using Kind = GameImportError::Kind;
    switch (kind) {
    case Kind::unsupportedFormat:
        return "Unsupported file format \u201C." + payload +
               "\u201D. Tolvane supports .zip, .rar, .7z, .tar.*, .iso, .nkit.iso, .dmg, .exe, .msi, .app, .pkg, "
               "console ROMs/discs, and game folders.";
    case Kind::mountFailed: return "Could not mount disc image: " + payload;
    case Kind::extractionFailed: return "Could not extract archive: " + payload;
    case Kind::noLaunchableFound:
        return "No playable game (.exe, .app, console ROM/disc, or installer) was found inside \u201C" + payload +
               "\u201D.";
    case Kind::rarExtractorMissing: return rarRefusal(payload);
    }
    return {};
}

}  // namespace

// The payload keeps the tools in the order tried, which is also the order the message names them
// in. No tools gives an empty payload.
GameImportError GameImportError::rarExtractorMissing(const std::vector<std::string>& triedTools) {
    std::string payload;
    for (const std::string& tool : triedTools) {
        if (!payload.empty()) payload += kToolSeparator;
        payload += tool;
    }
    return {Kind::rarExtractorMissing, std::move(payload)};
}

// The description reads kind_ and payload_, which works because members are initialised in the
// order they are declared. Keep description_ declared last.
GameImportError::GameImportError(Kind kind, std::string payload)
    : kind_(kind), payload_(std::move(payload)), description_(descriptionOf(kind_, payload_)) {}

// "My_Game..v1.2" becomes "My Game v1 2": separators turn into blanks, and joining the pieces
// drops repeated and outer blanks. A name such as "___" leaves no pieces and is returned
// unchanged.
std::string cleanDisplayTitle(std::string_view rawName) {
    std::string spaced(rawName);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    std::replace(spaced.begin(), spaced.end(), '.', ' ');
    std::string joined;
    for (const std::string& piece : text::splitAtUnicodeWhiteSpace(spaced)) {
        if (!joined.empty()) joined += ' ';
        joined += piece;
    }
    return joined.empty() ? std::string(rawName) : joined;
}

std::string stripCompoundArchiveExtension(std::string_view fileName) {
    const std::string lower = text::asciiLowercased(fileName);
    // Lowering ASCII letters keeps the length, so the length of the match can be cut from the
    // original name: "Game.TAR.GZ" has 11 characters, loses 7 and leaves "Game" with its case
    // intact.
    for (const std::string_view compound : {".tar.gz", ".tar.xz", ".tar.bz2", ".tar.zst"}) {
        if (lower.ends_with(compound)) return std::string(fileName.substr(0, fileName.size() - compound.size()));
    }
    // Takes off one extension only, which is why the compound endings are handled first:
    // "game.tar.gz" would otherwise end as "game.tar".
    return std::filesystem::path(fileName).stem().string();
}

// Read straight from the text: the search asks this of every file of a game's tree, and building paths for it
// cost more than reading the tree's folders.
std::string lowerExtension(std::string_view fileName) {
    // Cuts to the last component first, so a dot in a folder name does not count: "game.v2/readme"
    // has no extension.
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name's leading dot (".hidden", ".") starts no extension.
    if (dot == std::string_view::npos || dot == 0) return {};
    return text::asciiLowercased(name.substr(dot + 1));
}

std::string quotedName(const std::string& name) { return "\u201C" + name + "\u201D"; }

}  // namespace tolvane::app::importer
