/*
 * Finds games that other PC stores installed, in Heroic's own configuration and inside each
 * bottle's drive_c, and returns them as one sorted list without duplicates. discoverInstalledGames
 * walks the places and hands file contents to the parse functions, which touch no files themselves
 * and drop what lacks a title or a folder. Program paths from manifests are checked as text so
 * that they stay in the game's folder. Duplicates go before the final sort, so the scan order
 * decides which of two equal games stays.
 */
#include "core/stores/ExternalStoreManifests.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <tuple>

#include "core/files/WholeFile.h"
#include "core/json/JsonReader.h"
#include "core/paths/DriveCPath.h"
#include "core/text/AsciiCase.h"
#include "core/text/DecimalNumber.h"
#include "core/text/UnicodeText.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::stores {
namespace {

namespace fs = std::filesystem;
using json::JsonValue;

// A game recognised by its place on disk, without a manifest. `folder` lies below "Program Files
// (x86)" and `relativeExecutable` below `folder`.
struct KnownBlizzardGame {
    std::string_view title;
    std::string_view folder;
    std::string_view relativeExecutable;
};

constexpr KnownBlizzardGame kKnownBlizzardGames[] = {
    {"Diablo IV", "Diablo IV", "Diablo IV.exe"},
    {"Overwatch", "Overwatch", "_retail_/Overwatch.exe"},
    {"World of Warcraft", "World of Warcraft", "_retail_/Wow.exe"},
    {"Hearthstone", "Hearthstone", "Hearthstone.exe"},
    {"StarCraft II", "StarCraft II", "StarCraft II.exe"},
};

std::string trimmed(std::string_view text) { return std::string(text::trimUnicodeWhiteSpace(text)); }

// A trimmed, non-blank string member; anything else is absent.
std::optional<std::string> textMember(const JsonValue& object, std::string_view key) {
    const JsonValue* member = object.get(key);
    if (!member) return std::nullopt;
    // A number or another non-string value counts as missing, the same as a blank string, so
    // callers need only one test.
    const auto value = member->as_str();
    if (!value) return std::nullopt;
    std::string result = trimmed(*value);
    if (result.empty()) return std::nullopt;
    return result;
}

// An identifier "abc" in the bottle "Main" gives "epic:Main:abc", and without a bottle "epic:abc".
// The bottle part keeps the ids of one game installed in two bottles apart.
std::string makeGameID(ExternalStoreKind store, std::string_view identifier,
                       const std::optional<std::string>& bottleName) {
    std::string id(rawValue(store));
    id += ':';
    if (bottleName) {
        const std::string bottle = trimmed(*bottleName);
        if (!bottle.empty()) id += bottle + ":";
    }
    id += identifier;
    return id;
}

// A path from a manifest stays inside the game's folder: no ".." level may climb out of it.
bool climbsOut(std::string_view relative) {
    std::string path(relative);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, min turns npos into the path's length, so the last piece is
        // tested as well. For "a/b" the pieces start at 0 and 2, and the next start, 4, ends the
        // loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        // Only a whole piece counts: "a..b" passes, while "bin/../x" is refused although it would
        // end inside the folder.
        if (std::string_view(path).substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

// Works on the text alone: whether the program exists is not tested, and an absent result means
// the path was refused.
std::optional<std::string> executableInside(std::string_view installPath, std::string_view relative) {
    if (climbsOut(relative)) return std::nullopt;
    return joinPath(installPath, relative);
}

// Visible entries of a folder sorted by name; empty when it cannot be listed.
std::vector<fs::path> visibleEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code overloads keep an unreadable folder from throwing. An error part-way ends the
    // walk and keeps the entries found so far.
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (!name.starts_with(".")) entries.push_back(walk->path());
    }
    // Directory order is unspecified, and later the first of two equal games is kept, so without
    // this sort the result could change from run to run.
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return entries;
}

std::vector<fs::path> childDirectories(const fs::path& folder) {
    std::vector<fs::path> folders;
    for (const fs::path& entry : visibleEntries(folder)) {
        std::error_code error;
        // is_directory follows symbolic links, so a link to a folder counts as one; a failed query
        // counts as no folder.
        if (fs::is_directory(entry, error)) folders.push_back(entry);
    }
    return folders;
}

void scanEpicManifests(const fs::path& folder, const std::optional<std::string>& bottleName,
                       std::vector<ExternalStoreGame>& games) {
    for (const fs::path& entry : visibleEntries(folder)) {
        if (text::asciiLowercased(entry.extension().string()) != ".item") continue;
        const auto bytes = files::readWholeFile(entry);
        // One unreadable manifest is passed over so that it does not cost the other games of the
        // folder.
        if (!bytes) continue;
        if (auto game = parseEpicItemJSON(*bytes, bottleName)) games.push_back(std::move(*game));
    }
}

std::optional<ExternalStoreGame> parseHeroicEntry(const JsonValue& entry, const std::optional<std::string>& fallback,
                                                  ExternalStoreKind store) {
    ExternalStoreGame game;
    const auto title = textMember(entry, "title");
    const auto installPath = textMember(entry, "install_path");
    if (!title || !installPath) return std::nullopt;
    game.title = *title;
    game.installPath = *installPath;
    // The identifier comes from "appName", then "app_name", then the key under which the entry
    // stood. Only when all three are missing or blank does the lower-cased title stand in for it
    // below.
    std::optional<std::string> appName = textMember(entry, "appName");
    if (!appName) appName = textMember(entry, "app_name");
    if (!appName && fallback && !trimmed(*fallback).empty()) appName = trimmed(*fallback);
    if (auto executable = textMember(entry, "executable")) {
        // Done before the test for a leading slash, so that both spellings of an absolute path
        // take the same branch.
        std::replace(executable->begin(), executable->end(), '\\', '/');
        if (executable->starts_with("/")) {
            // An absolute program counts only inside the game's own folder.
            const std::string folder = joinPath(game.installPath, "") + "/";
            // With the folder "/g/a", the added slash keeps "/g/ab/x" out. The test for ".." is
            // needed as well, since "/g/a/../b" begins with "/g/a/" and still leaves it. A refused
            // program only leaves the field absent; the game stays.
            if (!climbsOut(*executable) && executable->starts_with(folder)) game.executablePath = *executable;
        } else {
            game.executablePath = executableInside(game.installPath, *executable);
        }
    }
    game.id = std::string(rawValue(store)) + ":" + appName.value_or(text::unicodeLowercased(game.title));
    game.store = store;
    return game;
}

void sortGames(std::vector<ExternalStoreGame>& games, const TitleOrder& order) {
    // Titles that `order` treats as equal in both directions are ranked by store, bottle and id,
    // so such games do not depend on the order they were found in. `order` must be a strict weak
    // ordering, as std::stable_sort demands of its comparison.
    std::stable_sort(games.begin(), games.end(), [&](const ExternalStoreGame& a, const ExternalStoreGame& b) {
        if (order(a.title, b.title)) return true;
        if (order(b.title, a.title)) return false;
        return std::make_tuple(rawValue(a.store), a.bottleName.value_or(""), a.id) <
               std::make_tuple(rawValue(b.store), b.bottleName.value_or(""), b.id);
    });
}

}  // namespace

bool asciiCaseInsensitiveOrder(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; other characters compare by their bytes, so accented letters
    // sort after "z".
    return text::asciiLowercased(a) < text::asciiLowercased(b);
}

ExternalStoreLocations ExternalStoreLocations::forHome(const fs::path& home) {
    return ExternalStoreLocations{home, home / ".cxoffice"};
}

std::string joinPath(std::string_view base, std::string_view sub) {
    std::string head(base);
    std::replace(head.begin(), head.end(), '\\', '/');
    // A lone "/" is kept, since removing it would turn the root into an empty, relative base.
    if (head.size() > 1 && head.ends_with('/')) head.pop_back();
    std::string tail(sub);
    std::replace(tail.begin(), tail.end(), '\\', '/');
    const std::size_t first = tail.find_first_not_of('/');
    // Slashes at both ends of `sub` go, so "/g/" and "\bin\a.exe" give "/g/bin/a.exe". A `sub` of
    // nothing but slashes becomes empty and yields the base alone.
    tail = first == std::string::npos ? std::string() : tail.substr(first, tail.find_last_not_of('/') - first + 1);
    if (tail.empty()) return head;
    return head.empty() ? tail : head + "/" + tail;
}

std::string epicLaunchURI(std::string_view appName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "com.epicgames.launcher://apps/";
    for (const char c : appName) {
        // Where char is signed, a byte from 0x80 up is negative and its shifted value would index
        // outside kHex. Each byte is escaped by itself: a space becomes %20 and the two bytes of
        // "é" become %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri + "?action=launch&silent=true";
}

std::optional<ExternalStoreGame> parseEpicItemJSON(std::string_view bytes,
                                                   const std::optional<std::string>& bottleName) {
    const auto document = json::try_parse_json(bytes);
    if (!document || !document->as_object()) return std::nullopt;
    for (const char* key : {"DisplayName", "InstallLocation", "LaunchExecutable", "AppName"}) {
        const JsonValue* member = document->get(key);
        // A known key of the wrong type rejects the whole manifest, whereas null is treated like a
        // missing key.
        if (member && !member->isNull() && !member->as_str()) return std::nullopt;
    }
    const auto title = textMember(*document, "DisplayName");
    const auto installPath = textMember(*document, "InstallLocation");
    if (!title || !installPath) return std::nullopt;
    ExternalStoreGame game;
    game.store = ExternalStoreKind::epic;
    game.title = *title;
    game.installPath = *installPath;
    if (const auto executable = textMember(*document, "LaunchExecutable")) {
        // A program that climbs out of the folder leaves executablePath absent, but the game is
        // still listed.
        game.executablePath = executableInside(game.installPath, *executable);
    }
    const auto appName = textMember(*document, "AppName");
    if (appName) game.launchURI = epicLaunchURI(*appName);
    // Without an AppName the lower-cased title identifies the game, and no launch address was set
    // above.
    game.id = makeGameID(ExternalStoreKind::epic, appName.value_or(text::unicodeLowercased(game.title)), bottleName);
    game.bottleName = bottleName;
    return game;
}

std::vector<ExternalStoreGame> parseHeroicInstalledJSON(std::string_view bytes, ExternalStoreKind store,
                                                        const TitleOrder& order) {
    const auto document = json::try_parse_json(bytes);
    if (!document || !document->as_object()) return {};
    std::vector<ExternalStoreGame> games;
    // Two shapes are read: an "installed" array, or an object whose keys are the app names. The
    // mere presence of "installed" selects the first, so another type under that key gives no
    // games.
    if (const JsonValue* installed = document->get("installed")) {
        const JsonValue::Array* entries = installed->as_array();
        if (!entries) return {};
        // The array is all or nothing: one entry that is no object empties the result. The keyed
        // shape below passes over such members instead.
        if (!std::all_of(entries->begin(), entries->end(), [](const JsonValue& e) { return e.as_object(); })) return {};
        for (const JsonValue& entry : *entries) {
            // An array entry has no key of its own, so no fallback identifier is passed.
            if (auto game = parseHeroicEntry(entry, std::nullopt, store)) games.push_back(std::move(*game));
        }
    } else {
        std::vector<const json::JsonMember*> members;
        for (const json::JsonMember& member : *document->as_object()) members.push_back(&member);
        // Sorting by key makes the order of parsing independent of the order in the file; the
        // pointers stay valid because `document` is not changed.
        std::stable_sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->key < b->key; });
        for (const json::JsonMember* member : members) {
            if (!member->value.as_object()) continue;
            if (auto game = parseHeroicEntry(member->value, member->key, store)) games.push_back(std::move(*game));
        }
    }
    sortGames(games, order);
    return games;
}

std::optional<ExternalStoreGame> parseGOGInfoJSON(std::string_view bytes, const std::string& gameDirPath,
                                                  const std::optional<std::string>& bottleName) {
    const auto document = json::try_parse_json(bytes);
    if (!document || !document->as_object()) return std::nullopt;
    const auto title = textMember(*document, "name");
    if (!title) return std::nullopt;
    std::optional<std::string> gameID = textMember(*document, "gameId");
    if (const JsonValue* number = document->get("gameId"); number && number->as_number()) {
        // The id may be a string or a number: 1234 and "1234" both give "1234". A number without a
        // 64-bit integer reading leaves the id absent, and the title takes its place.
        if (const auto whole = number->as_i64()) gameID = text::formatInteger(*whole);
    }
    ExternalStoreGame game;
    game.store = ExternalStoreKind::gog;
    game.title = *title;
    game.installPath = gameDirPath;
    game.bottleName = bottleName;
    const JsonValue* tasks = document->get("playTasks");
    const JsonValue::Array* taskList = tasks ? tasks->as_array() : nullptr;
    // One task that is no object sets the whole list aside; the game is then kept without a
    // program.
    if (taskList && std::all_of(taskList->begin(), taskList->end(), [](const JsonValue& t) { return t.as_object(); })) {
        const auto chosen = [&](auto&& accepts) -> std::optional<std::string> {
            for (const JsonValue& task : *taskList) {
                const auto path = textMember(task, "path");
                // A task that matches but has no usable path is passed over, so a later match can
                // still supply the program.
                if (path && accepts(task)) return path;
            }
            return std::nullopt;
        };
        auto path =
            chosen([](const JsonValue& t) { return t.get("isPrimary") && t.get("isPrimary")->as_bool() == true; });
        // Tried only when no primary task has a path. The first file task in list order wins,
        // whatever the number of tasks.
        if (!path)
            path = chosen([](const JsonValue& t) { return t.get("type") && t.get("type")->as_str() == "FileTask"; });
        if (path) game.executablePath = executableInside(gameDirPath, *path);
    }
    game.id = makeGameID(ExternalStoreKind::gog, gameID.value_or(text::unicodeLowercased(game.title)), bottleName);
    return game;
}

std::vector<ExternalStoreGame> discoverInstalledGames(const ExternalStoreLocations& locations,
                                                      const TitleOrder& order) {
    std::vector<ExternalStoreGame> games;
    // Files that are missing or unreadable add nothing. All games found this way carry the heroic
    // kind, also those from the "gog_store" list, and have no bottle name.
    const auto addHeroic = [&](const fs::path& file) {
        if (const auto bytes = files::readWholeFile(file)) {
            for (ExternalStoreGame& game : parseHeroicInstalledJSON(*bytes, ExternalStoreKind::heroic, order)) {
                games.push_back(std::move(game));
            }
        }
    };
    // The second folder is where Flatpak keeps an application's configuration. When both
    // installations list the same title, the filter at the end keeps the one from the first
    // folder.
    for (const fs::path& heroic :
         {locations.home / ".config/heroic", locations.home / ".var/app/com.heroicgameslauncher.hgl/config/heroic"}) {
        addHeroic(heroic / "legendaryConfig/legendary/installed.json");
        addHeroic(heroic / "gog_store/installed.json");
    }
    for (const fs::path& bottle : childDirectories(locations.bottles)) {
        const fs::path driveC = bottle / "drive_c";
        std::error_code error;
        // A folder without drive_c is no bottle and is skipped before any store is looked for.
        if (!fs::is_directory(driveC, error)) continue;
        const std::optional<std::string> bottleName = bottle.filename().string();
        if (const auto manifests =
                paths::resolveInDriveC(driveC, "ProgramData/Epic/EpicGamesLauncher/Data/Manifests")) {
            scanEpicManifests(*manifests, bottleName, games);
        }
        for (const std::string_view gogRoot : {"GOG Games", "Program Files (x86)/GOG Galaxy/Games"}) {
            const auto root = paths::resolveInDriveC(driveC, gogRoot);
            if (!root) continue;
            for (const fs::path& gameFolder : childDirectories(*root)) {
                for (const fs::path& entry : visibleEntries(gameFolder)) {
                    const std::string name = text::asciiLowercased(entry.filename().string());
                    // The name test runs before the read, so the other files of a game folder are
                    // not loaded. A folder with several matching files can give several games.
                    if (!name.starts_with("goggame-") || !name.ends_with(".info")) continue;
                    const auto bytes = files::readWholeFile(entry);
                    if (!bytes) continue;
                    if (auto game = parseGOGInfoJSON(*bytes, gameFolder.string(), bottleName)) {
                        games.push_back(std::move(*game));
                    }
                }
            }
        }
        for (const KnownBlizzardGame& known : kKnownBlizzardGames) {
            const std::string folderInDriveC = "Program Files (x86)/" + std::string(known.folder);
            const auto folder = paths::resolveInDriveC(driveC, folderInDriveC);
            const auto program =
                paths::resolveInDriveC(driveC, folderInDriveC + "/" + std::string(known.relativeExecutable));
            // Both must be found, so a folder left behind without its program is not listed as a
            // game.
            if (!folder || !program) continue;
            games.push_back(ExternalStoreGame{
                makeGameID(ExternalStoreKind::battlenet, text::unicodeLowercased(known.title), bottleName),
                ExternalStoreKind::battlenet, std::string(known.title), folder->string(), program->string(), bottleName,
                std::nullopt});
        }
    }

    // The id is not part of the key: one title twice in the same bottle and store becomes one
    // entry even when the ids differ, while the same title in two bottles stays as two.
    std::set<std::tuple<ExternalStoreKind, std::string, std::string>> seen;
    std::vector<ExternalStoreGame> kept;
    for (ExternalStoreGame& game : games) {
        // Titles compare as the user reads them: any letter's case, either spelling of an accented letter.
        const std::string title = text::canonicallyComposed(text::unicodeLowercased(game.title));
        if (seen.emplace(game.store, title, game.bottleName.value_or("")).second) {
            // The set holds its own copies of the key, so the game can be moved out afterwards.
            kept.push_back(std::move(game));
        }
    }
    // Sorting comes last because the filter keeps the first game found; sorted earlier, the title
    // order would choose which one survives.
    sortGames(kept, order);
    return kept;
}

}  // namespace tolvane::stores
