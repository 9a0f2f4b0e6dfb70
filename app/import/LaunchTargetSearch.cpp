/*
 * Searches a folder for the one item most worth launching. The folder itself is inspected as a
 * console game first; then a single walk of limited depth sorts what it meets into collections by
 * kind, stopping early if an unpacked console folder settles the matter. Afterwards the
 * collections are tried in a fixed order of preference, each sorted so that its best entry comes
 * first. The first one that yields a candidate decides, and if none does the search throws
 * noLaunchableFound.
 */
#include "app/import/LaunchTargetSearch.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/import/ConsoleInspection.h"
#include "app/import/ImporterVocabulary.h"
#include "app/import/NativeProgram.h"
#include "core/files/FolderWalk.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

// Bounds the walk, so anything nested deeper is not found.
constexpr int kDeepestDepth = 4;
// An installer up to this depth is preferred to a plain .exe; a deeper one is used only when no
// .exe was collected.
constexpr int kShallowInstallerDepth = 2;
constexpr int kSpecialFolderDepth = 2;
// Parts likely main programs from small launchers and tools in executableOrder.
constexpr std::uintmax_t kLargeExecutableBytes = 1'000'000;
// Limits how many console files are inspected in one search; the sort before it decides which ones
// get a turn.
constexpr std::size_t kInspectedConsoleFiles = 8;

struct Found {
    fs::path path;
    int depth = 0;
    // Stays 0 where the size plays no part in the order (applications and scripts) or the status
    // could not be read.
    std::uintmax_t size = 0;
};

// One list per kind, each filled in walk order. The split lets findBestLaunchable rank kinds
// against each other only after the whole tree has been seen.
struct Collections {
    std::vector<Found> appImages;
    std::vector<Found> nativePrograms;
    std::vector<Found> applications;
    std::vector<Found> consoleFiles;
    std::vector<Found> macPackages;
    std::vector<Found> installers;
    std::vector<Found> executables;
    std::vector<Found> scripts;
};

// Matches a token anywhere in the name, and expects the name in lower case already:
// "unitycrashhandler64" is held back by "crashhandler".
bool holdsIgnoredToken(std::string_view lowerBaseName) {
    return std::any_of(ignoredExeTokens().begin(), ignoredExeTokens().end(),
                       [&](std::string_view token) { return lowerBaseName.find(token) != std::string_view::npos; });
}

bool isPlaylist(const fs::path& path) {
    const std::string extension = lowerExtension(path.filename().string());
    return extension == "m3u" || extension == "cue";
}

bool beginsWithSetup(const fs::path& path) {
    return text::asciiLowercased(path.filename().string()).starts_with("setup");
}

// Stable, so entries that compare equal stay in walk order.
template <typename Before>
void sortStable(std::vector<Found>& found, Before before) {
    std::stable_sort(found.begin(), found.end(), before);
}

// Large files come first, then shallower ones, then bigger ones. A 50 MB program at depth 3 beats
// a 200 KB one at depth 1, but a 2 MB program at depth 1 beats the 50 MB one, since both count as
// large and depth decides.
bool executableOrder(const Found& a, const Found& b) {
    const bool aLarge = a.size >= kLargeExecutableBytes;
    const bool bLarge = b.size >= kLargeExecutableBytes;
    if (aLarge != bLarge) return aLarge;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.size > b.size;
}

// Drops only the last extension, so "vc_redist.x64.exe" keeps "vc_redist.x64". A name whose only
// dot is the leading one stays whole.
std::string_view baseName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string baseName(const fs::path& path) { return std::string(baseName(std::string_view(path.filename().native()))); }

// Filled by position, so the order must follow the members of LaunchableCandidate. The working
// directory is the folder of the boot file, which need not be the item that was inspected.
LaunchableCandidate consoleCandidate(const ConsoleInspection& inspection) {
    return {inspection.title,    ImportedGameKind::consoleGame,
            inspection.bootPath, fs::path(inspection.bootPath).parent_path().string(),
            inspection.systemID, inspection.systemName,
            inspection.gameID};
}

// The working directory is the folder that holds the target, and the three console fields stay
// empty.
LaunchableCandidate plainCandidate(const fs::path& target, ImportedGameKind kind, std::string title) {
    return {std::move(title), kind, target.string(), target.parent_path().string(), {}, {}, {}};
}

// The folder's title normally wins; the program's own name is used when it says something and the
// folder's does not. "Rocket.exe" with the fallback "Downloads" is titled "Rocket", with "Rocket
// Deluxe" it takes that, and "game.exe" with "bin" stays "bin".
std::string executableTitle(const fs::path& executable, const std::string& fallbackTitle) {
    const std::string own = cleanDisplayTitle(baseName(executable));
    const std::string fallback = cleanDisplayTitle(fallbackTitle);
    if (!own.empty() && !isGenericExeName(own) && (fallback.empty() || isGenericFolderName(fallback))) return own;
    return fallback.empty() ? own : fallback;
}

// Accepts an inspection only when the content gave the system away, not when the name alone
// suggested it.
std::optional<ConsoleInspection> magicInspection(const fs::path& item) {
    std::optional<ConsoleInspection> inspection = inspectConsoleTarget(item);
    if (inspection && inspection->detectedByMagic) return inspection;
    return std::nullopt;
}

// Kinds of data a game ships by the thousand (pictures, sounds, films, text, packs and libraries), which are
// never the program to start. Their files are not asked for their mode, which keeps the walk over a large game
// near the cost of reading the folders.
bool namesData(std::string_view lowerName, std::string_view extension) {
    static const ExtensionSet data{"assets", "bmp", "bnk",  "cfg",  "csv",      "dat",  "dds",  "dll",  "flac",
                                   "fnt",    "gif", "glsl", "html", "ini",      "jpeg", "jpg",  "json", "ktx",
                                   "log",    "lua", "md",   "mp3",  "mp4",      "ogg",  "opus", "pak",  "pck",
                                   "pdf",    "png", "py",   "res",  "resource", "ress", "svg",  "tga",  "ttf",
                                   "txt",    "vdf", "wav",  "webm", "webp",     "xml",  "yaml", "yml",  "zip"};
    // Versioned libraries such as "libfoo.so.1.2" have "2" as their extension, so they are
    // recognised by the ".so." inside the name.
    return data.contains(extension) || extension == "so" || lowerName.find(".so.") != std::string_view::npos;
}

// Any one of the three execute bits is enough. A missing status counts as not executable.
bool isExecutableByMode(const struct stat* status) {
    return status && S_ISREG(status->st_mode) && (status->st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// One item of the walk. Returns a candidate when an unpacked console folder settles the search at once.
std::optional<LaunchableCandidate> sortIntoCollections(const files::FolderWalkItem& item, Collections& found,
                                                       files::FolderWalkStep& step) {
    const std::string_view fileName = item.name();
    const int depth = item.depth();
    const std::string lowerName = text::asciiLowercased(fileName);
    const std::string extension = lowerExtension(fileName);

    // Comes before the folder test because an application bundle is itself a folder. Skipping its
    // inside keeps the programs within it from being collected on their own.
    if (extension == "app") {
        found.applications.push_back({item.path(), depth, 0});
        step = files::FolderWalkStep::skipInside;
        return std::nullopt;
    }
    if (item.isFolder()) {
        if (depth > kSpecialFolderDepth) return std::nullopt;
        std::optional<fs::path> inspected;
        // These two names mark a folder inside the game, so its parent is inspected; the prefixes
        // on the next line mark the game's folder itself.
        if (lowerName == "ps3_game" || lowerName == "sce_sys") inspected = fs::path(item.path()).parent_path();
        if (lowerName.starts_with("ppsa") || lowerName.starts_with("cusa")) inspected = item.path();
        if (!inspected) return std::nullopt;
        // When the content does not confirm the name, the walk goes on into the folder as into any
        // other.
        if (auto inspection = magicInspection(*inspected)) return consoleCandidate(*inspection);
        return std::nullopt;
    }

    // Wrapped in a lambda so that the status is asked only for files that end up in a collection
    // ordered by size. An unreadable status counts as size 0.
    const auto size = [&] {
        const struct stat* status = item.status();
        return status ? static_cast<std::uintmax_t>(status->st_size) : std::uintmax_t{0};
    };
    const auto lowerBase = [&] { return text::asciiLowercased(baseName(fileName)); };
    // The extension is shared by console packages and macOS installers, so only the content can
    // tell them apart.
    if (extension == "pkg") {
        (magicInspection(item.path()) ? found.consoleFiles : found.macPackages).push_back({item.path(), depth, size()});
    } else if (extension == "msi") {
        found.installers.push_back({item.path(), depth, size()});
    } else if (extension == "exe") {
        const std::string base = lowerBase();
        // Ignored names go first, so a redistributable or uninstaller is taken neither as a game
        // nor as the game's installer.
        if (holdsIgnoredToken(base)) return std::nullopt;
        (looksLikeInstallerName(base) ? found.installers : found.executables).push_back({item.path(), depth, size()});
    } else if (extension == "bat" || extension == "cmd") {
        found.scripts.push_back({item.path(), depth, 0});
    } else if (consoleExtensions().contains(extension) || extension == "iso" || extension == "img" ||
               extension == "bin" || lowerName == "eboot.bin" || lowerName == "system.cnf") {
        found.consoleFiles.push_back({item.path(), depth, size()});
    } else if (extension == "appimage") {
        if (!holdsIgnoredToken(lowerBase())) found.appImages.push_back({item.path(), depth, size()});
    } else if (!namesData(lowerName, extension) && isExecutableByMode(item.status()) &&
               !holdsIgnoredToken(lowerBase()) && isNativeExecutable(item.path())) {
        found.nativePrograms.push_back({item.path(), depth, size()});
    }
    return std::nullopt;
}

}  // namespace

// Looked up as parts of lower-case names, so entries must be lower case and specific enough not to
// occur in a game's title.
const std::vector<std::string_view>& ignoredExeTokens() {
    static const std::vector<std::string_view> tokens{"unins",
                                                      "uninst",
                                                      "uninstall",
                                                      "crashhandler",
                                                      "crashreport",
                                                      "unitycrash",
                                                      "ue4prereq",
                                                      "ueprereq",
                                                      "vcredist",
                                                      "vc_redist",
                                                      "dxsetup",
                                                      "dxwebsetup",
                                                      "directx",
                                                      "dotnet",
                                                      "ndp",
                                                      "physx",
                                                      "openal",
                                                      "redist",
                                                      "helper",
                                                      "updater",
                                                      "cleanup",
                                                      "repair",
                                                      "easyanticheat_eos_setup",
                                                      "beservice",
                                                      "battleye"};
    return tokens;
}

// Expects a lower-case name without its extension: "setup_rocket", "rocket-setup" and
// "rocketinstaller" all match.
bool looksLikeInstallerName(std::string_view name) {
    for (const std::string_view prefix : {"setup", "install", "autorun", "gog_setup"}) {
        if (name.starts_with(prefix)) return true;
    }
    return name.find("installer") != std::string_view::npos || name.ends_with("_setup") || name.ends_with("-setup");
}

// Compares the whole name: "Launcher" is generic, "rocket launcher" is not.
bool isGenericExeName(std::string_view name) {
    static const ExtensionSet names{"game", "launcher", "start", "play", "main", "shipping"};
    return names.contains(text::asciiLowercased(name));
}

bool isGenericFolderName(std::string_view name) {
    return genericParentFolderNames().contains(text::asciiLowercased(name));
}

LaunchableCandidate findBestLaunchable(const fs::path& folder, const std::string& fallbackTitle) {
    // An unpacked console game may be the folder itself, which makes the walk unnecessary.
    if (auto inspection = magicInspection(folder)) return consoleCandidate(*inspection);

    Collections found;
    std::optional<LaunchableCandidate> settled;
    const bool walked = files::walkFolder(folder, kDeepestDepth, [&](const files::FolderWalkItem& item) {
        // Hidden items and the side folder that macOS adds to zip archives hold no game, and
        // nothing below them is looked at.
        if (item.name().starts_with(".") || item.name() == "__MACOSX") return files::FolderWalkStep::skipInside;
        files::FolderWalkStep step = files::FolderWalkStep::next;
        settled = sortIntoCollections(item, found, step);
        // A settled candidate ends the walk at once; otherwise the step chosen while sorting
        // applies, such as staying out of a bundle.
        return settled ? files::FolderWalkStep::stop : step;
    });
    if (!walked) throw GameImportError::noLaunchableFound(fallbackTitle);
    if (settled) return *settled;

    // The cleaned form serves as a title for installers and scripts; errors carry the title as it
    // was given.
    const std::string fallback = cleanDisplayTitle(fallbackTitle);
    // From here on the order of the blocks is the order of preference, native programs before
    // console files and those before Windows ones. Moving a block changes which item is picked in
    // a folder that holds several kinds.
    sortStable(found.appImages, executableOrder);
    if (!found.appImages.empty()) {
        const fs::path& target = found.appImages.front().path;
        return plainCandidate(target, ImportedGameKind::macApp, cleanDisplayTitle(baseName(target)));
    }
    sortStable(found.nativePrograms, executableOrder);
    if (!found.nativePrograms.empty()) {
        const fs::path& target = found.nativePrograms.front().path;
        return plainCandidate(target, ImportedGameKind::macApp, executableTitle(target, fallbackTitle));
    }
    sortStable(found.applications, [](const Found& a, const Found& b) { return a.depth < b.depth; });
    if (!found.applications.empty()) {
        const fs::path& target = found.applications.front().path;
        return plainCandidate(target, ImportedGameKind::macApp, cleanDisplayTitle(baseName(target)));
    }

    // Playlists lead because a .cue or .m3u file stands for the disc files it lists, which are
    // usually far larger and would win by size. Depth and size decide only within each group.
    sortStable(found.consoleFiles, [](const Found& a, const Found& b) {
        if (isPlaylist(a.path) != isPlaylist(b.path)) return isPlaylist(a.path);
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.size > b.size;
    });
    const std::size_t inspected = std::min(found.consoleFiles.size(), kInspectedConsoleFiles);
    for (std::size_t index = 0; index < inspected; ++index) {
        const fs::path& file = found.consoleFiles[index].path;
        const std::optional<ConsoleInspection> inspection = inspectConsoleTarget(file);
        // A console extension is enough once the inspection gives a result; any other file must be
        // recognised by its content. A file that fails leaves the turn to the next.
        if (inspection &&
            (inspection->detectedByMagic || consoleExtensions().contains(lowerExtension(file.filename().string())))) {
            return consoleCandidate(*inspection);
        }
    }

    // Copied before the sort because the late fallback below takes the first installer the walk
    // met, not the best ranked one.
    const std::vector<Found> installersInWalkOrder = found.installers;
    // At equal depth a name beginning with "setup" wins whatever its size, so a small "setup.exe"
    // goes before a large .msi beside it.
    sortStable(found.installers, [](const Found& a, const Found& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (beginsWithSetup(a.path) != beginsWithSetup(b.path)) return beginsWithSetup(a.path);
        return a.size > b.size;
    });
    // The front entry is the shallowest after the sort, so if it lies too deep, all of them do.
    if (!found.installers.empty() && found.installers.front().depth <= kShallowInstallerDepth) {
        return plainCandidate(found.installers.front().path, ImportedGameKind::windowsInstaller, fallback);
    }
    sortStable(found.executables, executableOrder);
    if (!found.executables.empty()) {
        const fs::path& target = found.executables.front().path;
        return plainCandidate(target, ImportedGameKind::windowsGame, executableTitle(target, fallbackTitle));
    }
    // Reached only when every installer lies deeper than the shallow limit and no .exe was
    // collected.
    if (!installersInWalkOrder.empty()) {
        return plainCandidate(installersInWalkOrder.front().path, ImportedGameKind::windowsInstaller, fallback);
    }
    // Packages are not sorted: the first one in walk order is taken.
    if (!found.macPackages.empty()) {
        const fs::path& target = found.macPackages.front().path;
        return plainCandidate(target, ImportedGameKind::macInstaller, cleanDisplayTitle(baseName(target)));
    }
    // Scripts come last because a batch file says least about being the game; the shallowest one
    // is taken and started as a Windows game.
    sortStable(found.scripts, [](const Found& a, const Found& b) { return a.depth < b.depth; });
    if (!found.scripts.empty()) {
        return plainCandidate(found.scripts.front().path, ImportedGameKind::windowsGame, fallback);
    }
    throw GameImportError::noLaunchableFound(fallbackTitle);
}

}  // namespace tolvane::app::importer
