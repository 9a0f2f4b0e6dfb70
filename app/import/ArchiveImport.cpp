/*
 * Turns an archive into a game folder and a library entry. importArchive unpacks into a hidden
 * staging folder, opens one wrapped archive if that is all there is, checks for something to
 * launch, and only then renames the staging folder to its final name. Until that rename
 * StagingFolder owns the files and removes them if anything throws. The remaining functions clear
 * staging folders left behind and find the folder a game was unpacked into.
 */
#include "app/import/ArchiveImport.h"

#include <chrono>
#include <system_error>

#include "app/import/ArchiveFormat.h"
#include "app/import/LaunchTargetSearch.h"
#include "core/model/Uuid.h"
#include "core/paths/DriveCPath.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

constexpr int kLastNumberedFolder = 99;

// An archive is unpacked into a hidden folder of this name and a fresh id beside the games' folders, so that one left
// by a run that ended half-way is told from every folder of the user's.
constexpr std::string_view kStagingPrefix = ".tolvane-stage-";

// Looks at the entry itself without following links, so a broken link also makes a name taken.
bool taken(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Reports no failure, which lets the StagingFolder destructor call it while an exception is
// already under way.
void removeQuietly(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
}

// Only picks a name and creates nothing. If "Doom" is taken it tries "Doom 2" up to "Doom 99",
// then falls back to "Doom-" and six characters of a fresh id.
fs::path uniqueFolder(const fs::path& root, const std::string& name) {
    if (!taken(root / name)) return root / name;
    for (int number = 2; number <= kLastNumberedFolder; ++number) {
        const fs::path numbered = root / (name + " " + std::to_string(number));
        if (!taken(numbered)) return numbered;
    }
    return root / (name + "-" + model::Uuid::random().text().substr(0, 6));
}

// Removes the staging folder when the import ends before it became the game's folder.
class StagingFolder {
public:
    explicit StagingFolder(fs::path path) : path_(std::move(path)) { fs::create_directories(path_); }
    ~StagingFolder() {
        if (armed_) removeQuietly(path_);
    }
    // Not copyable, because two owners would each remove the same folder.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const fs::path& path() const { return path_; }
    void moveTo(const fs::path& finalFolder) {
        // The rename throws on failure and so skips the next line: the folder stays armed and is
        // still removed.
        fs::rename(path_, finalFolder);
        armed_ = false;
    }

private:
    fs::path path_;
    bool armed_ = true;
};

// A wrapped archive is unpacked beside the files of its wrapper and replaces itself with what it holds. A
// failure here keeps the wrapper's files as they are: the wrapped archive may still be what the user wants.
void unpackNestedArchive(const fs::path& staging, const fs::path& nested, const ImportProgress& progress,
                         const ExtractionSettings& settings) {
    const DetectedArchiveFormat format = detectArchiveFormat(nested);
    progress("Unpacking inner " + nested.filename().string() + " (" + std::string(rawValue(format)) + ")\u2026");
    // Lies inside the staging folder, so an exception on the way leaves nothing behind: the
    // staging folder's removal takes it along.
    const fs::path inner = staging / (".inner-" + model::Uuid::random().text());
    fs::create_directories(inner);
    // A returned error means failure, so this branch drops the partial contents and leaves the
    // wrapped archive where it is.
    if (extractArchiveContents(nested, inner, format, settings)) {
        removeQuietly(inner);
        return;
    }
    std::error_code error;
    // Must come before the move: an archive "game.zip" may itself hold a "game.zip", and a later
    // removal would delete the unpacked item instead.
    fs::remove(nested, error);
    for (const auto& child : fs::directory_iterator(inner, error)) {
        const fs::path target = staging / child.path().filename();
        removeQuietly(target);
        fs::rename(child.path(), target, error);
    }
    removeQuietly(inner);
}

ImportResult resultFrom(const LaunchableCandidate& candidate, const fs::path& archive, const std::string& extension,
                        DetectedArchiveFormat format) {
    ImportedGame game;
    game.title = candidate.title;
    game.kind = candidate.kind;
    game.targetPath = candidate.targetPath;
    game.workingDirectory = candidate.workingDirectory;
    game.consoleSystemID = candidate.consoleSystemID;
    game.consoleSystemName = candidate.consoleSystemName;
    game.consoleGameID = candidate.consoleGameID;
    const bool console = candidate.kind == ImportedGameKind::consoleGame;
    // A console game with a known system stores the system's id here in place of the archive's
    // extension.
    game.sourceExtension = console && candidate.consoleSystemID ? *candidate.consoleSystemID : extension;
    game.addedAt = std::chrono::system_clock::now();

    const std::string raw(rawValue(format));
    const std::string target = fs::path(candidate.targetPath).filename().string();
    const std::string name = archive.filename().string();
    ImportResult result;
    if (console) {
        const std::string system = candidate.consoleSystemName ? *candidate.consoleSystemName : "Console";
        // Carries its own leading space and brackets, so a game without an id leaves no gap:
        // "Extracted ZIP · Console · disc.iso".
        const std::string code =
            candidate.consoleGameID && !candidate.consoleGameID->empty() ? " (" + *candidate.consoleGameID + ")" : "";
        game.notes = "Extracted " + raw + " \u00B7 " + system + code + " \u00B7 " + target;
        result.summaryMessage = "Extracted \u201C" + name + "\u201D \u2192 Detected " + system + ": \u201C" +
                                candidate.title + "\u201D" + code + "!";
    } else {
        game.notes = "Extracted " + raw + " \u00B7 " + target;
        result.summaryMessage =
            "Extracted \u201C" + name + "\u201D and added \u201C" + candidate.title + "\u201D to Library.";
    }
    result.autoLaunchRecommended = console || candidate.kind == ImportedGameKind::windowsInstaller;
    result.game = std::move(game);
    return result;
}

}  // namespace

// Makes one folder name out of a title: "Doom: Part/2" becomes "Doom- Part-2". Slashes would
// otherwise split it into several folders.
std::string sanitizeArchiveFolderName(std::string_view title) {
    std::string name;
    for (const char c : title) {
        if (c == '\0') continue;
        name += c == '/' || c == ':' ? '-' : c;
    }
    std::string_view trimmed = name;
    // Trimming white space can uncover dots and the other way round, so passes repeat until one
    // changes nothing: ". .Doom" becomes ".Doom" inside the second pass and then "Doom". A title
    // of dots alone ends up empty and takes the default name.
    for (std::size_t before = std::string_view::npos; before != trimmed.size();) {
        before = trimmed.size();
        trimmed = text::trimUnicodeWhiteSpace(trimmed);
        while (!trimmed.empty() && trimmed.front() == '.') trimmed.remove_prefix(1);
        while (!trimmed.empty() && trimmed.back() == '.') trimmed.remove_suffix(1);
    }
    return trimmed.empty() ? "Imported Game" : std::string(trimmed);
}

std::optional<fs::path> singleNestedArchive(const fs::path& folder) {
    std::error_code error;
    std::optional<fs::directory_entry> only;
    for (const auto& child : fs::directory_iterator(folder, error)) {
        const std::string name = child.path().filename().string();
        // Hidden entries and the __MACOSX folder that macOS adds to ZIP files do not count, so an
        // archive lying beside them is still the only one.
        if (name.starts_with(".") || name == "__MACOSX") continue;
        if (only) return std::nullopt;
        only = child;
    }
    if (error || !only) return std::nullopt;
    std::error_code typeError;
    if (only->is_directory(typeError)) return std::nullopt;
    if (!archiveExtensions().contains(lowerExtension(only->path().filename().string()))) return std::nullopt;
    return only->path();
}

ImportResult importArchive(const fs::path& archive, const std::string& extension, const fs::path& extractRoot,
                           const ImportProgress& progress, const ExtractionSettings& settings) {
    fs::create_directories(extractRoot);
    // canonical needs a path that exists, hence the creation just before.
    const fs::path root = fs::canonical(extractRoot);
    const std::string title = cleanDisplayTitle(stripCompoundArchiveExtension(archive.filename().string()));
    const fs::path finalFolder = uniqueFolder(root, sanitizeArchiveFolderName(title));

    // Beside the final folder under the same root, so that the finished game gets its place by a
    // plain rename and not by copying.
    StagingFolder staging(root / (std::string(kStagingPrefix) + model::Uuid::random().text()));
    const DetectedArchiveFormat format = detectArchiveFormat(archive);
    progress("Extracting " + archive.filename().string() + " (" + std::string(rawValue(format)) + ")\u2026");
    if (std::optional<GameImportError> failure = extractArchiveContents(archive, staging.path(), format, settings)) {
        throw *failure;
    }
    // Done once, so an archive within the wrapped archive stays packed.
    if (const std::optional<fs::path> nested = singleNestedArchive(staging.path())) {
        unpackNestedArchive(staging.path(), *nested, progress, settings);
    }
    progress("Understanding extracted game\u2026");
    // The result is dropped on purpose: its paths would lead into the staging folder. If this
    // search throws, the staging folder is still armed and goes away; the search after the move
    // supplies the paths that last.
    findBestLaunchable(staging.path(), title);
    staging.moveTo(finalFolder);
    return resultFrom(findBestLaunchable(finalFolder, title), archive, extension, format);
}

// Nothing here tells an abandoned staging folder from one in use, so this must not run while an
// import is unpacking under the same root.
int removeLeftStagingFolders(const fs::path& extractRoot) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(extractRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The rest of the name must parse as an id, so a user's folder called
        // ".tolvane-stage-notes" stays.
        if (!name.starts_with(kStagingPrefix) ||
            !model::Uuid::parse(std::string_view(name).substr(kStagingPrefix.size()))) {
            continue;
        }
        std::error_code entryError;
        // A link of that name is no folder the import made: it stays, and so does what it leads to.
        if (!it->is_directory(entryError) || it->is_symlink(entryError)) continue;
        // remove_all reports failure as the largest count, so only folders that are wholly gone
        // are counted.
        if (fs::remove_all(it->path(), entryError) != static_cast<std::uintmax_t>(-1) && !entryError) ++removed;
    }
    return removed;
}

fs::path gameExtractRoot(const fs::path& driveC) {
    return paths::resolveInDriveC(driveC, "GOG Games").value_or(driveC / "GOG Games");
}

// Finds the folder directly below a root that holds the target. For the root "/c/GOG Games" and
// the target "/c/GOG Games/Doom/bin/doom.exe" the relative path is "Doom/bin/doom.exe", and the
// answer is "/c/GOG Games/Doom".
std::optional<fs::path> unpackedGameFolder(const fs::path& target, const std::vector<fs::path>& extractRoots) {
    std::error_code error;
    // Links and ".." are resolved on both sides before comparing, and the weak form also accepts a
    // target that no longer exists.
    const fs::path place = fs::weakly_canonical(target, error);
    if (error) return std::nullopt;
    for (const fs::path& extractRoot : extractRoots) {
        const fs::path root = fs::weakly_canonical(extractRoot, error);
        if (error) continue;
        const fs::path below = place.lexically_relative(root);
        // A leading ".." means the target lies outside this root, and "." means it is the root
        // itself, which must never pass for one game's folder.
        if (below.empty() || *below.begin() == ".." || *below.begin() == ".") continue;
        // The target itself lying right in the root is no folder of its own.
        if (std::next(below.begin()) == below.end()) continue;
        return root / *below.begin();
    }
    return std::nullopt;
}

}  // namespace tolvane::app::importer
