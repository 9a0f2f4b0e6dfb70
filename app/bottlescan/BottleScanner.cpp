/*
 * Finds the Windows programs installed in the bottles and takes out those that belong to known
 * store games. searchRoots() lists the program folders that exist, and findPrograms() walks them
 * in that order with one shared set of names and one shared limit, then sorts the result for
 * display. The order of the roots therefore decides which of two programs with the same name is
 * kept. The without... functions filter a finished list by comparing paths.
 */
#include "app/bottlescan/BottleScanner.h"

#include <QCollator>
#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "app/crossover/Bottles.h"
#include "app/paths/Paths.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app {

// Hashes the id alone, so programs that compare equal must have equal ids.
std::size_t qHash(const WindowsProgram& program, std::size_t seed) noexcept { return qHash(program.id, seed); }

namespace BottleScanner {
namespace {

namespace fs = std::filesystem;

// The root itself is level 1, so "Program Files/A/B/C/x.exe" is found, while anything inside a
// folder below C is not.
constexpr int kDeepestLevel = 4;
constexpr std::array kProgramFolders = {"Program Files", "Program Files (x86)", "GOG Games"};

// Parts of names that mark installers, updaters, crash reporters, runtimes, overlays and Steam's own programs.
constexpr std::array<std::string_view, 17> kExcludedWords = {"setup",           "update",      "crash",
                                                             "vc_redist",       "vcredist",    "helper",
                                                             "steam",           "webview",     "edge",
                                                             "socialclub",      "cef",         "fossilize",
                                                             "gameoverlay",     "driverquery", "streaming_client",
                                                             "write_mini_dump", "dxsetup"};

// Windows' own tools and launcher parts that are never the program a user wants to start.
constexpr std::array<std::string_view, 19> kExcludedNames = {
    "iexplore", "wmplayer", "mshta",   "winhlp32",     "wordpad",    "notepad", "regedit",
    "cmd",      "winecfg",  "control", "rundll32",     "msiexec",    "drivers", "easyinfo",
    "ereg",     "cleanup",  "touchup", "activationui", "eauninstall"};

// Expects the lower-case file name without its extension. The words match anywhere, so "gamesetup"
// is dropped, while the names must match whole: "control" is dropped and "controlpanel" is kept.
bool isExcluded(const std::string& key) {
    if (key.starts_with("unins")) return true;
    if (std::ranges::any_of(kExcludedWords, [&](std::string_view word) { return key.find(word) != key.npos; })) {
        return true;
    }
    return std::ranges::find(kExcludedNames, key) != kExcludedNames.end();
}

// The entries of a folder, hidden ones left out, in name order so that a walk cut short by the limit finds the
// same programs every time.
std::vector<fs::directory_entry> visibleEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // A folder that cannot be opened gives no entries, and an error midway ends the listing with
    // what was read so far; neither stops the scan.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with('.')) entries.push_back(*it);
    }
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// Walks one root depth first. `seen` and `found` belong to the caller and are shared by all roots,
// so both the duplicate test and the limit count across the whole scan.
struct Walk {
    const SearchRoot& root;
    std::set<std::string>& seen;
    std::vector<WindowsProgram>& found;
    int limit;

    // False once the limit is reached: the whole walk stops.
    bool visit(const fs::path& folder, int level) {
        for (const fs::directory_entry& entry : visibleEntries(folder)) {
            std::error_code error;
            // This follows symbolic links, so linked folders are entered too; the level limit ends
            // a walk through a link that points back up.
            const bool isFolder = entry.is_directory(error);
            if (isFolder) {
                if (level < kDeepestLevel && !visit(entry.path(), level + 1)) return false;
                continue;
            }
            const QString fileName = QString::fromStdString(entry.path().filename().string());
            const qsizetype dot = fileName.lastIndexOf('.');
            // The last dot counts: "a.b.EXE" has the stem "a.b" and is accepted. A name without a
            // dot gives -1 and is skipped.
            if (dot <= 0 || fileName.mid(dot + 1).toLower() != QLatin1String("exe")) continue;
            const QString stem = fileName.left(dot);
            const std::string key = stem.toLower().toStdString();
            // Names are compared without case and without their folder, so "Game.exe" in one
            // bottle hides "game.exe" in a later one. The exclusion is tested first, which keeps
            // excluded names out of `seen`.
            if (isExcluded(key) || !seen.insert(key).second) continue;

            const QString path = QString::fromStdString(entry.path().string());
            found.push_back(
                {path, stem, QString::fromStdString(folder.filename().string()), path, root.engineLabel, root.bottle});
            if (static_cast<int>(found.size()) >= limit) return false;
        }
        return true;
    }
};

}  // namespace

// The built-in bottle may also appear among the Wine bottles. It then takes its name from there
// and is left out of the last loop, so that its folders are listed once and under its own label.
std::vector<SearchRoot> searchRoots(const fs::path& crossOverDriveC, const fs::path& builtInDriveC,
                                    const std::vector<whisky::WineBottle>& wineBottles) {
    std::vector<SearchRoot> roots;
    const auto add = [&](const fs::path& driveC, const QString& label, const QString& bottle) {
        for (const char* name : kProgramFolders) {
            std::error_code error;
            if (fs::is_directory(driveC / name, error)) roots.push_back({driveC / name, label, bottle});
        }
    };
    const auto sameFolder = [](const fs::path& a, const fs::path& b) {
        // Appending an empty part gives both paths a trailing separator, so "/b/drive_c" and
        // "/b/drive_c/" are equal. Only the text is compared; links are not resolved.
        return (a / "").lexically_normal() == (b / "").lexically_normal();
    };
    const auto builtIn = std::ranges::find_if(wineBottles, [&](const whisky::WineBottle& bottle) {
        return sameFolder(bottle.folder / "drive_c", builtInDriveC);
    });
    add(crossOverDriveC, QStringLiteral("CrossOver"), {});
    add(builtInDriveC, QStringLiteral("Tolvane Bottle"),
        builtIn != wineBottles.end() ? QString::fromStdString(builtIn->name) : QString());
    for (const whisky::WineBottle& bottle : wineBottles) {
        if (!sameFolder(bottle.folder / "drive_c", builtInDriveC))
            add(bottle.folder / "drive_c", QStringLiteral("Wine"), QString::fromStdString(bottle.name));
    }
    return roots;
}

std::vector<SearchRoot> searchRoots() {
    const fs::path crossOverBottle = CrossOverEngine::bottleURL();
    return searchRoots(crossOverBottle / "drive_c", Paths::driveC(), whisky::wineBottlesInPlaceOf(crossOverBottle));
}

std::vector<WindowsProgram> findPrograms(const std::vector<SearchRoot>& roots, int limit) {
    std::vector<WindowsProgram> found;
    std::set<std::string> seen;
    // The walk tests the limit only after adding a program, so without this check a limit of 0
    // would still return one.
    if (limit > 0) {
        for (const SearchRoot& root : roots) {
            if (!Walk{root, seen, found, limit}.visit(root.folder, 1)) break;
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting comes after the cut, so the limit keeps the first programs met in the walk, not the
    // first by name. Being stable, the sort leaves equal names in walk order.
    std::ranges::stable_sort(
        found, [&](const WindowsProgram& a, const WindowsProgram& b) { return collator.compare(a.name, b.name) < 0; });
    return found;
}

std::vector<WindowsProgram> findPrograms(int limit) { return findPrograms(searchRoots(), limit); }

std::vector<WindowsProgram> withoutProgramsIn(std::vector<WindowsProgram> programs,
                                              const std::vector<fs::path>& folders) {
    std::erase_if(programs, [&folders](const WindowsProgram& program) {
        const fs::path file = fs::path(program.path.toStdString()).lexically_normal();
        return std::any_of(folders.begin(), folders.end(), [&file](const fs::path& folder) {
            // For the folder "/g/A", the file "/g/A/bin/x.exe" gives "bin/x.exe" and is removed,
            // while "/g/AB/x.exe" gives "../AB/x.exe" and stays. The result is empty when one path
            // is absolute and the other relative, and the program stays then too.
            const fs::path below = file.lexically_relative(folder.lexically_normal());
            return !below.empty() && *below.begin() != "..";
        });
    });
    return programs;
}

// Collects the install folders of the games as host paths and removes the programs below them. A
// Windows path needs the game's bottle to be placed; without a bottle name, or when nothing is
// found in its drive_c, the game adds no folder and its programs stay listed.
std::vector<WindowsProgram> withoutStoreGames(std::vector<WindowsProgram> programs,
                                              const std::vector<stores::ExternalStoreGame>& games,
                                              const fs::path& bottlesFolder) {
    std::vector<fs::path> folders;
    for (const stores::ExternalStoreGame& game : games) {
        const std::string& place = game.installPath;
        // The length is tested before the characters are read, and the cast is needed because
        // isalpha() is undefined for negative values, which bytes of a UTF-8 path can have.
        const bool windowsPath =
            place.size() >= 2 && place[1] == ':' && std::isalpha(static_cast<unsigned char>(place[0]));
        if (!windowsPath) {
            if (!place.empty()) folders.push_back(fs::path(place).lexically_normal());
        } else if (game.bottleName) {
            const fs::path driveC = bottlesFolder / *game.bottleName / "drive_c";
            // Cutting two characters removes the drive prefix: "C:\Games\X" is looked up as
            // "\Games\X" below drive_c.
            if (const std::optional<fs::path> found = paths::resolveInDriveC(driveC, place.substr(2))) {
                folders.push_back(found->lexically_normal());
            }
        }
    }
    return withoutProgramsIn(std::move(programs), folders);
}

}  // namespace BottleScanner
}  // namespace tolvane::app
