/*
 * Decides what an item is and imports it accordingly. importItem tidies the path, checks that the
 * item exists and then tries the kinds in a fixed order, where the first match wins, so moving a
 * branch can change how an item is treated. Apps, installer packages, native programs and Windows
 * files become records built here that point at the item where it lies. Console files are
 * described by the emulation library's answers, while other discs, game folders and archives are
 * handed to the FolderRoads object. What matches nothing ends in a GameImportError.
 */
#include "app/import/ImportClassification.h"

#include <chrono>
#include <system_error>

#include "app/import/ConsoleInspection.h"
#include "app/import/ImporterVocabulary.h"
#include "app/import/LaunchTargetSearch.h"
#include "app/import/NativeProgram.h"
#include "core/text/AsciiCase.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

const std::string kMiddleDot = "\u00B7";

// Nothing is copied or moved: the target is the item itself, and the folder around it becomes the
// working directory.
ImportedGame linkedInPlace(const fs::path& item, ImportedGameKind kind, std::string title, std::string extension,
                           std::string notes) {
    ImportedGame game;
    game.title = std::move(title);
    game.kind = kind;
    game.sourceExtension = std::move(extension);
    game.targetPath = item.string();
    game.workingDirectory = item.parent_path().string();
    game.notes = std::move(notes);
    game.addedAt = std::chrono::system_clock::now();
    return game;
}

ImportResult macApplication(const fs::path& item) {
    const std::string title = cleanDisplayTitle(item.stem().string());
    return {linkedInPlace(item, ImportedGameKind::macApp, title, "app",
                          "Native macOS app " + kMiddleDot + " Linked in place"),
            false, "Added macOS app " + quotedName(title) + " to Library."};
}

// A program of this system (an AppImage, an ELF executable) takes the application road, its texts naming
// the machine it runs on. Only the fixed words are worded: a title stays as the file names it.
ImportResult nativeProgram(const fs::path& item, const std::string& extension) {
    // Without an extension the full file name is the title's source, since stem() would cut it at
    // its last dot if it holds one.
    const std::string title = cleanDisplayTitle(extension.empty() ? item.filename().string() : item.stem().string());
    return {linkedInPlace(item, ImportedGameKind::macApp, title, extension,
                          text::platformWording("Native macOS app " + kMiddleDot + " Linked in place")),
            false, text::platformWording("Added macOS app ") + quotedName(title) + " to Library."};
}

ImportResult macInstaller(const fs::path& item) {
    const std::string title = cleanDisplayTitle(item.stem().string());
    return {linkedInPlace(item, ImportedGameKind::macInstaller, title, "pkg", "macOS Installer package"), true,
            "Added installer " + quotedName(title) + " \u2014 ready to open in macOS Installer."};
}

ImportResult windowsItem(const fs::path& item, const std::string& extension) {
    const std::string base = item.stem().string();
    const std::string parent = item.parent_path().filename().string();
    // An msi is an installer whatever its name; other extensions count as one only when the file
    // name looks like it.
    const bool installer = extension == "msi" || looksLikeInstallerName(text::asciiLowercased(base));
    const bool parentNamesTheGame =
        !parent.empty() && !genericParentFolderNames().contains(text::asciiLowercased(parent));
    // An installer's file name seldom names the game, so the folder does if its name is not a
    // generic one: an installer "setup.exe" in "Star Quest" gets its title from "Star Quest". A
    // game keeps its own file name.
    const std::string title = cleanDisplayTitle(installer && parentNamesTheGame ? parent : base);
    if (installer) {
        return {linkedInPlace(item, ImportedGameKind::windowsInstaller, title, extension,
                              "Windows installer (." + extension + ") " + kMiddleDot + " Runs in CrossOver bottle"),
                true,
                "Added Windows installer " + quotedName(title) +
                    " \u2014 click Run Installer to install into your bottle."};
    }
    return {linkedInPlace(item, ImportedGameKind::windowsGame, title, extension,
                          "Linked in place " + kMiddleDot + " " + item.filename().string()),
            false, "Added Windows game " + quotedName(title) + " to Library."};
}

}  // namespace

std::optional<emulation::ZentInspectAndPlan> answersAbout(const FileAnswers& answers, const fs::path& item) {
    const auto known = answers.find(item);
    // An absent answer makes importItem ask the library itself.
    if (known == answers.end()) return std::nullopt;
    return known->second;
}

ImportResult importItem(const fs::path& item, const fs::path& extractRoot, const ImportProgress& progress,
                        FolderRoads& roads, const std::optional<emulation::ZentInspectAndPlan>& answers) {
    const fs::path url = fs::absolute(item).lexically_normal();
    // A path with a slash at its end, such as "/games/Quest/", has no file name even after
    // normalising. Its parent path is "/games/Quest", which brings back the name that the title
    // and extension are taken from.
    const fs::path named = url.has_filename() ? url : url.parent_path();
    // Answers about another spelling of the path would name that spelling as the file to boot.
    const auto inspection = [&] {
        // Runs only in the branches that call it, because asking the library blocks while it reads
        // the item; answers given beforehand spare that.
        return answers && item == named ? consoleInspectionOf(named, *answers) : inspectConsoleTarget(named);
    };
    const std::string name = named.filename().string();
    const std::string extension = lowerExtension(name);
    std::error_code error;
    const fs::file_status status = fs::status(named, error);
    // fs::status follows links, so a link whose target is gone is turned away here like a missing
    // item.
    if (error || !fs::exists(status)) throw GameImportError::noLaunchableFound(name);
    const bool folder = fs::is_directory(status);

    // Tested ahead of the folder branch because a macOS app bundle is itself a folder and would
    // otherwise be scanned as a game folder.
    if (extension == "app") return macApplication(named);
    if (extension == "pkg") return macInstaller(named);
    // A folder with this ending is no program and goes on to the folder branch.
    if (extension == "appimage" && !folder) return nativeProgram(named, extension);
    if (!folder && consoleExtensions().contains(extension)) {
        return makeConsoleImportResult(named, extension, "Console ROM " + kMiddleDot + " Linked in place",
                                       inspection());
    }
    if (discExtensions().contains(extension)) {
        // These endings are shared by console discs and ordinary ones, so the ending proves
        // nothing. Only an image recognised by its content becomes a console game; a plan that
        // merely names a system is not enough, and the image then takes the ordinary disc road
        // below.
        if (extension == "iso" || extension == "img" || extension == "cdr") {
            const std::optional<ConsoleInspection> disc = inspection();
            if (disc && disc->detectedByMagic) {
                return makeConsoleImportResult(named, extension,
                                               disc->systemName + " Disc " + kMiddleDot + " Ready in Zovavov", disc);
            }
        }
        return roads.importDiscImage(named, extension, progress);
    }
    // Comes before the Windows and archive checks, so that a folder whose name ends like an
    // archive's is scanned and not unpacked.
    if (folder) {
        progress("Scanning folder " + quotedName(name) + "\u2026");
        return roads.importGameFolder(named, progress);
    }
    if (windowsExtensions().contains(extension)) return windowsItem(named, extension);
    if (archiveExtensions().contains(extension)) return roads.importArchive(named, extension, extractRoot, progress);
    // Asked only once the known extensions are ruled out, so a Windows file or an archive keeps
    // its own road whatever this check would say.
    if (isNativeExecutable(named)) return nativeProgram(named, extension);
    // The error names the extension, or the whole file name when there is none to show.
    throw GameImportError::unsupportedFormat(extension.empty() ? name : extension);
}

}  // namespace tolvane::app::importer
