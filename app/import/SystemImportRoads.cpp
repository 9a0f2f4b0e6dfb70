/*
 * Turns a folder, a disc image or an archive into an ImportResult: the game entry, its notes and
 * the message shown to the user. Folders and discs share one path, in which findBestLaunchable
 * picks the candidate, gameFrom copies the common fields and the method adds what depends on the
 * source. A disc has to be mounted before it can be searched, and its mount outlives a successful
 * import. Archives are handed on whole, together with the extraction settings.
 */
#include "app/import/SystemImportRoads.h"

#include <chrono>

#include "app/import/ArchiveImport.h"
#include "app/import/DiscMounting.h"
#include "app/import/ImporterVocabulary.h"
#include "app/import/LaunchTargetSearch.h"
#include "core/text/AsciiCase.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

const std::string kPartSeparator = " \u00B7 ";

// Fills only what folder and disc imports have in common. The source extension, the notes and the
// console fields are left for the caller to set.
ImportedGame gameFrom(const LaunchableCandidate& candidate) {
    ImportedGame game;
    game.title = candidate.title;
    game.kind = candidate.kind;
    game.targetPath = candidate.targetPath;
    game.workingDirectory = candidate.workingDirectory;
    game.addedAt = std::chrono::system_clock::now();
    return game;
}

// A macOS application is named for what it is; a program of this system names the machine it runs on.
std::string applicationWord(const std::string& targetName) {
    const std::string word = "Native macOS ";
    return lowerExtension(targetName) == "app" ? word : text::platformWording(word);
}

// With extension ISO and target setup.exe, an installer gives "Mounted .ISO · setup.exe (installs
// into bottle)". A console game names its system in place of the mount.
std::string discNotes(const LaunchableCandidate& candidate, const std::string& upperExtension) {
    const std::string target = fs::path(candidate.targetPath).filename().string();
    const std::string mounted = "Mounted ." + upperExtension + kPartSeparator;
    switch (candidate.kind) {
    case ImportedGameKind::windowsGame: return mounted + target;
    case ImportedGameKind::windowsInstaller: return mounted + target + " (installs into bottle)";
    case ImportedGameKind::macApp: return mounted + applicationWord(target) + target;
    case ImportedGameKind::macInstaller: return mounted + "macOS " + target;
    case ImportedGameKind::consoleGame:
        return candidate.consoleSystemName.value_or("Console") + kPartSeparator + target;
    }
    // Reached only by a kind outside the cases above; the switch has no default.
    return mounted + target;
}

}  // namespace

SystemImportRoads SystemImportRoads::system() {
    return SystemImportRoads(platform::discs::DiscTools::system(), ExtractionSettings{});
}

ImportResult SystemImportRoads::importGameFolder(const fs::path& folder, const ImportProgress&) {
    // Throws when nothing in the folder qualifies, so no half-filled result is returned. The
    // folder's own name serves as the fallback title.
    const LaunchableCandidate candidate = findBestLaunchable(folder, folder.filename().string());
    ImportedGame game = gameFrom(candidate);
    const std::string target = fs::path(candidate.targetPath).filename().string();
    ImportResult result;
    if (candidate.kind == ImportedGameKind::consoleGame) {
        const std::string system = candidate.consoleSystemName.value_or("Console");
        // The system's ID stands in for a file extension, since a folder has none; without an ID
        // it becomes "console".
        game.sourceExtension = candidate.consoleSystemID.value_or("console");
        game.notes = system + kPartSeparator + target;
        game.consoleSystemID = candidate.consoleSystemID;
        game.consoleSystemName = candidate.consoleSystemName;
        game.consoleGameID = candidate.consoleGameID;
        result.autoLaunchRecommended = true;
        result.summaryMessage =
            "Detected " + system + " game " + quotedName(candidate.title) + " \u2014 ready to launch in Zovavov.";
    } else {
        game.sourceExtension = "folder";
        game.notes = "Folder linked in place" + kPartSeparator + target;
        // An installer still has to run before there is a game to play, so it is recommended for
        // launch at once; other targets that are not console games just join the library.
        result.autoLaunchRecommended = candidate.kind == ImportedGameKind::windowsInstaller;
        result.summaryMessage =
            "Added " + quotedName(candidate.title) + " from folder (linked in place, 0 bytes duplicated).";
    }
    result.game = std::move(game);
    return result;
}

ImportResult SystemImportRoads::importDiscImage(const fs::path& image, const std::string& extension,
                                                const ImportProgress& progress) {
    const std::string name = image.filename().string();
    progress("Mounting " + name + "\u2026");
    const platform::discs::DiscMount mount = mountDiscImageWithOrigin(image, discTools_);
    progress("Scanning " + mount.mountPoint.filename().string() + "\u2026");
    LaunchableCandidate candidate;
    try {
        // The fallback title comes from the image's file name, not from the mount point, whose
        // name may differ.
        candidate = findBestLaunchable(mount.mountPoint, cleanDisplayTitle(image.stem().string()));
    } catch (...) {
        // An image that was available before this import stays so.
        if (mount.mountedByUs) platform::discs::detachMountPoint(mount.mountPoint, discTools_);
        throw;
    }
    ImportedGame game = gameFrom(candidate);
    game.sourceExtension = extension;
    game.sourceImagePath = image.string();
    // The mount is left in place because targetPath lies inside it; the recorded mount point is
    // what a later eject works from.
    game.mountPoint = mount.mountPoint.string();
    game.notes = discNotes(candidate, text::asciiUppercased(extension));
    const std::string target = fs::path(candidate.targetPath).filename().string();
    ImportResult result;
    result.summaryMessage =
        candidate.kind == ImportedGameKind::windowsInstaller
            ? "Mounted " + quotedName(name) + " and found " + target +
                  ". Click Run Installer (then Rescan once setup finishes)."
            : "Mounted " + quotedName(name) + " and added " + quotedName(candidate.title) + " to Library.";
    result.game = std::move(game);
    return result;
}

ImportResult SystemImportRoads::importArchive(const fs::path& archive, const std::string& extension,
                                              const fs::path& extractRoot, const ImportProgress& progress) {
    // The qualifier is needed: inside this method the plain name finds the member, which hides the
    // free function.
    return importer::importArchive(archive, extension, extractRoot, progress, extraction_);
}

}  // namespace tolvane::app::importer
