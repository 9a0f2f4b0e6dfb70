/*
 * Puts one imported game into the shortcuts.vdf of one Steam account in the bottle. syncToSteam
 * picks the account folder, has loadShortcuts read the file into a tree, updates the entry with
 * the same executable or appends one, and then writes in a fixed order: pictures, backup,
 * shortcuts file, notes page. Steps that can stop the sync return a SteamShortcutRefused, which
 * refusalBanner turns into text for the user. A failure on a picture or on the notes page does not
 * stop it and shows up in the SteamShortcutSynced result instead.
 */
#include "app/kit/SteamShortcutSync.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <system_error>
#include <vector>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/files/StateFiles.h"
#include "app/kit/SteamNotesPage.h"
#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"
#include "core/steam/ShortcutAppID.h"
#include "core/steam/ShortcutsVdf.h"
#include "core/steam/SteamAccount.h"
#include "core/steam/WinePath.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::kit {

namespace fs = std::filesystem;
using steam::ShortcutVdfEntry;
using steam::ShortcutVdfMap;

namespace {

// The distance between the 64-bit ID in loginusers.vdf and the number that names the account's
// folder in userdata: 76561197960265828 belongs to folder "100".
constexpr std::uint64_t kSteamID64Base = 76561197960265728ull;
constexpr const char* kShortcutsFile = "shortcuts.vdf";
constexpr const char* kBackupFile = "shortcuts.vdf.tolvane-bak";
// Where Steam places the logo over the hero picture.
constexpr std::string_view kLogoPlacement =
    R"({"nVersion":1,"logoPosition":{"pinnedPosition":"BottomLeft","nWidthPct":36,"nHeightPct":38}})";

// The number of an account folder, or absent for a name that is not one. The digit test turns away
// names with signs, spaces or letters, so other folders in userdata are passed over.
std::optional<std::uint64_t> accountNumber(const std::string& name) {
    if (name.empty() || name == "0" ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // A name can be all digits and still not fit 64 bits; from_chars then reports an error and the
    // folder does not count as an account.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return number;
}

// Strips the quotes at both ends and leaves inner ones, so an Exe value stored as "C:\Games\a.exe"
// with quotes compares equal to the same path without them.
std::string trimmedQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return std::string(text);
}

// The key of the entry whose executable is the same file, or absent.
std::optional<std::string> entryForExecutable(const ShortcutVdfMap& shortcuts, const std::string& windowsExe) {
    for (const ShortcutVdfEntry& entry : shortcuts) {
        if (!entry.isMap()) continue;
        const ShortcutVdfEntry* exe = steam::findEntry(entry.children, "Exe");
        if (exe == nullptr || !exe->text()) continue;
        // Windows paths ignore case, so a differently cased path is still the same game. The first
        // match in file order wins, and its key is returned for the caller to look up again.
        if (text::equalsIgnoringAsciiCase(trimmedQuotes(*exe->text()), windowsExe)) return entry.key;
    }
    return std::nullopt;
}

// One more than the largest numeric key, so gaps are not filled: the keys "0", "1" and "5" give
// "6". Keys that are not whole integers are skipped, and a list without a numeric key starts at
// "0".
std::string nextKey(const ShortcutVdfMap& shortcuts) {
    std::optional<std::int64_t> largest;
    for (const ShortcutVdfEntry& entry : shortcuts) {
        std::string_view key = entry.key;
        // from_chars does not accept a leading plus, so it is taken off first and "+7" counts as
        // 7.
        if (!key.empty() && key.front() == '+') key.remove_prefix(1);
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        // The whole key has to be a number: for "12a" parsing stops before the "a", and the key is
        // skipped.
        if (error != std::errc() || end != key.data() + key.size() || key.empty()) continue;
        largest = std::max(largest.value_or(number), number);
    }
    if (!largest) return "0";
    // Adding one here would overflow a signed integer, which is undefined, so the key is
    // lengthened by a digit instead.
    if (*largest == INT64_MAX) return std::to_string(*largest) + "0";
    return std::to_string(*largest + 1);
}

// A complete entry for a game that is not in the list yet. The zero appid and the empty AppName,
// icon, sortas and tags are filled in by syncToSteam right afterwards. Exe, StartDir and the
// remaining fields are set nowhere else, so a refresh leaves an existing entry's launch options
// and start folder alone.
ShortcutVdfEntry newEntry(const std::string& key, const std::string& quotedExe, const std::string& startDir) {
    return ShortcutVdfEntry::map(key, {
                                          ShortcutVdfEntry::uint32("appid", 0),
                                          ShortcutVdfEntry::string("AppName", ""),
                                          ShortcutVdfEntry::string("Exe", quotedExe),
                                          ShortcutVdfEntry::string("StartDir", startDir),
                                          ShortcutVdfEntry::string("icon", ""),
                                          ShortcutVdfEntry::string("ShortcutPath", ""),
                                          ShortcutVdfEntry::string("LaunchOptions", ""),
                                          ShortcutVdfEntry::uint32("IsHidden", 0),
                                          ShortcutVdfEntry::uint32("AllowDesktopConfig", 1),
                                          ShortcutVdfEntry::uint32("AllowOverlay", 1),
                                          ShortcutVdfEntry::uint32("OpenVR", 0),
                                          ShortcutVdfEntry::uint32("Devkit", 0),
                                          ShortcutVdfEntry::string("DevkitGameID", ""),
                                          ShortcutVdfEntry::uint32("DevkitOverrideAppID", 0),
                                          ShortcutVdfEntry::uint32("LastPlayTime", 0),
                                          ShortcutVdfEntry::string("FlatpakAppID", ""),
                                          ShortcutVdfEntry::string("sortas", ""),
                                          ShortcutVdfEntry::map("tags"),
                                      });
}

// Copies the pictures under the names made from the app ID, such as "3000000000p.png" for the
// poster. The ID must therefore be the one stored in the entry. A picture that is absent or cannot
// be read is skipped, and whatever an earlier sync put in the grid folder under that name stays.
int copyGridPictures(const tolvane::kit::LocalGameMetadata& metadata, const fs::path& grid, std::uint32_t appID) {
    const std::string id = std::to_string(appID);
    const std::pair<const std::optional<std::string>*, std::string> pictures[] = {
        {&metadata.coverPath, id + ".png"},     {&metadata.posterPath, id + "p.png"},
        {&metadata.heroPath, id + "_hero.png"}, {&metadata.iconPath, id + "_icon.png"},
        {&metadata.logoPath, id + "_logo.png"},
    };
    int written = 0;
    for (const auto& [source, name] : pictures) {
        std::error_code error;
        // The overload with an error code answers false for a path that cannot be examined, where
        // the other one would throw and end the sync.
        if (!*source || !fs::is_regular_file(**source, error)) continue;
        const std::optional<std::string> picture = files::readWholeFile(**source);
        // replaceFile returns a failure, so an empty result means the picture was written and
        // counts.
        if (picture && !statefiles::replaceFile(grid / name, *picture)) ++written;
        // The logo is recognised by the address of its field. The placement file beside it is not
        // part of the returned count.
        if (source == &metadata.logoPath) statefiles::replaceFile(grid / (id + "_logo.json"), kLogoPlacement);
    }
    return written;
}

}  // namespace

// Works out the lowest numbered folder first and keeps it as the fallback: each later step that
// fails, from reading loginusers.vdf to finding the signed-in account's folder, falls through to
// it.
std::optional<fs::path> shortcutAccountFolder(const fs::path& steamRoot) {
    const auto entries = bottlesteam::listFolder(steamRoot / "userdata", bottlesteam::HiddenEntries::Skip);
    if (!entries) return std::nullopt;
    std::optional<std::pair<std::uint64_t, fs::path>> lowest;
    for (const fs::path& entry : *entries) {
        const auto number = accountNumber(entry.filename().string());
        // Compared as numbers, not as text, so "9" comes before "10".
        if (number && (!lowest || *number < lowest->first)) lowest = {*number, entry};
    }
    if (!lowest) return std::nullopt;
    if (const auto text = files::readWholeFile(steamRoot / "config" / "loginusers.vdf")) {
        if (const auto account = steam::activeAccount(*text)) {
            std::uint64_t id64 = 0;
            const std::string& digits = account->steamID64;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id64);
            // The ID must lie above the base, because the unsigned subtraction below would
            // otherwise wrap round to a huge folder number.
            if (error == std::errc() && id64 > kSteamID64Base) {
                const fs::path signedIn = steamRoot / "userdata" / std::to_string(id64 - kSteamID64Base);
                // Looked up in the listing taken above, so an account that has signed in but has
                // no folder here is not chosen.
                if (std::find(entries->begin(), entries->end(), signedIn) != entries->end()) return signedIn;
            }
        }
    }
    return lowest->second;
}

// Names the folders without checking that they exist, since a sync may still create them. It
// covers more than the account shortcutAccountFolder would pick now, as another one may be signed
// in at the next sync. If userdata cannot be listed, just the configuration folder is returned.
std::vector<fs::path> steamFoldersWrittenInto(const fs::path& steamRoot) {
    std::vector<fs::path> folders = {bottlesteam::loginUsersFile(steamRoot).parent_path()};
    const auto entries = bottlesteam::listFolder(steamRoot / "userdata", bottlesteam::HiddenEntries::Skip);
    for (const fs::path& account : entries.value_or(std::vector<fs::path>())) {
        if (!accountNumber(account.filename().string())) continue;
        folders.push_back(account / "config");
        folders.push_back(account / "config" / "grid");
        folders.push_back(steamNotesFolder(account));
    }
    return folders;
}

namespace {

// syncToSteam edits the document while the bytes stay as they were read, because they become the
// backup.
struct LoadedShortcuts {
    ShortcutVdfMap document;
    std::string bytes;  // the file as read; empty for no file
};

// The document of the account's shortcuts file, or the refusal when it cannot be read or was not understood
// whole: every byte must read into the tree (so that it writes back the same bytes) and the shortcut list must
// be a map, else a rewrite could drop what the codec did not see. Such a file is copied aside and left alone.
std::variant<LoadedShortcuts, SteamShortcutRefused> loadShortcuts(const fs::path& file) {
    // The starting document, an empty list of shortcuts, is also the answer for a missing file and
    // for one of zero length.
    LoadedShortcuts loaded{{ShortcutVdfEntry::map("shortcuts")}, {}};
    if (!patchers::localFileSystem().exists(file)) return loaded;
    // Cleared so that a failure left over from an earlier call is not reported as the cause of
    // this one. If the read fails without setting errno, EIO stands in below.
    errno = 0;
    std::optional<std::string> bytes = files::readWholeFile(file);
    if (!bytes) {
        const std::error_code error(errno != 0 ? errno : EIO, std::generic_category());
        return SteamShortcutRefused{SteamShortcutRefusal::unreadableFile, file, {}, error.message()};
    }
    if (bytes->empty()) return loaded;
    std::optional<ShortcutVdfMap> parsed =
        steam::parseShortcutsVdf({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    const ShortcutVdfEntry* list = parsed ? steam::findEntry(*parsed, "shortcuts") : nullptr;
    // A file that parses to no entries at all passes, and syncToSteam adds the missing list. Once
    // there are entries, one of them must be the "shortcuts" map.
    if (!parsed || (!parsed->empty() && (list == nullptr || !list->isMap()))) {
        const char* reason = parsed ? "holds no list of shortcuts" : "is damaged or not in Steam's shortcut format";
        // The copy may fail too; the refusal is returned all the same, with an empty setAside.
        const std::optional<fs::path> aside = statefiles::copyAside(file, reason);
        return SteamShortcutRefused{SteamShortcutRefusal::unreadableFile, file, aside.value_or(fs::path()), reason};
    }
    loaded.document = std::move(*parsed);
    loaded.bytes = std::move(*bytes);
    return loaded;
}

}  // namespace

SteamShortcutOutcome syncToSteam(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                                 const SteamInBottle& steam) {
    if (game.targetPath.find('"') != std::string::npos) return SteamShortcutRefused{SteamShortcutRefusal::quoteInPath};
    if (steam.steamRunning()) return SteamShortcutRefused{SteamShortcutRefusal::steamRunning};
    const std::optional<fs::path> account = shortcutAccountFolder(steam.steamRoot);
    if (!account) return SteamShortcutRefused{SteamShortcutRefusal::noAccount};
    const fs::path config = *account / "config";
    const fs::path grid = config / "grid";

    const fs::path target(game.targetPath);
    const std::string windowsExe = steam::windowsPath(target, steam.driveC);
    const std::string quotedExe = "\"" + windowsExe + "\"";
    // Without a working directory of its own the game starts in the folder that holds its
    // executable.
    std::string startDir = steam::windowsPath(
        game.workingDirectory ? fs::path(*game.workingDirectory) : target.parent_path(), steam.driveC);
    if (!startDir.ends_with('\\')) startDir += '\\';

    const fs::path shortcutsFile = config / kShortcutsFile;
    auto loaded = loadShortcuts(shortcutsFile);
    if (auto* refused = std::get_if<SteamShortcutRefused>(&loaded)) return std::move(*refused);
    ShortcutVdfMap& document = std::get<LoadedShortcuts>(loaded).document;
    const std::string& original = std::get<LoadedShortcuts>(loaded).bytes;
    ShortcutVdfEntry* list = steam::findEntry(document, "shortcuts");
    if (list == nullptr) {
        steam::setEntry(document, ShortcutVdfEntry::map("shortcuts"));
        // Looked up again because adding an entry can move the vector's elements. From here on the
        // document itself gets no new top-level entries, which keeps this pointer and the
        // reference below valid.
        list = steam::findEntry(document, "shortcuts");
    }
    ShortcutVdfMap& shortcuts = list->children;

    // The computed ID depends on the title, so it would change when the game is renamed. An ID
    // already stored in the entry, unless it is zero, takes precedence below, and the picture
    // names built from it stay the same.
    std::uint32_t appID = steam::shortcutAppID(quotedExe, game.title);
    const std::optional<std::string> existingKey = entryForExecutable(shortcuts, windowsExe);
    ShortcutVdfEntry* entry = existingKey ? steam::findEntry(shortcuts, *existingKey) : nullptr;
    if (entry != nullptr) {
        const ShortcutVdfEntry* existingID = steam::findEntry(entry->children, "appid");
        if (existingID != nullptr && existingID->number().value_or(0) != 0) appID = *existingID->number();
    } else {
        shortcuts.push_back(newEntry(nextKey(shortcuts), quotedExe, startDir));
        // Taken after push_back, which may reallocate the list. Nothing may be added to the list
        // after this point, or the pointer would dangle.
        entry = &shortcuts.back();
    }

    const std::string steamUserID = account->filename().string();
    // Tags are keyed by position, "0" for the genre and "1" for the badge. The map is built
    // afresh, not merged with the tags the entry already has.
    ShortcutVdfMap tags{ShortcutVdfEntry::string("0", metadata.genre),
                        ShortcutVdfEntry::string("1", game.formattedBadgeExtension())};
    if (metadata.developer && !metadata.developer->empty()) {
        tags.push_back(ShortcutVdfEntry::string("2", *metadata.developer));
    }
    steam::setEntry(entry->children, ShortcutVdfEntry::uint32("appid", appID));
    steam::setEntry(entry->children, ShortcutVdfEntry::string("AppName", game.title));
    // The file name must match the one copyGridPictures gives the icon. Steam reads the path
    // inside the bottle, hence the Windows form.
    steam::setEntry(entry->children,
                    ShortcutVdfEntry::string("icon", "C:\\Program Files (x86)\\Steam\\userdata\\" + steamUserID +
                                                         "\\config\\grid\\" + std::to_string(appID) + "_icon.png"));
    steam::setEntry(entry->children, ShortcutVdfEntry::string("sortas", game.title));
    steam::setEntry(entry->children, ShortcutVdfEntry::map("tags", std::move(tags)));

    // Asked again before anything is written: a Steam started since the first look would keep its own copy.
    if (steam.steamRunning()) return SteamShortcutRefused{SteamShortcutRefusal::steamRunning};
    std::error_code ignored;
    // An error is not reported here: if the folder is missing, the pictures fail to be written and
    // the count shows it.
    fs::create_directories(grid, ignored);
    const int gridFiles = copyGridPictures(metadata, grid, appID);
    // An empty file holds nothing to keep, so it never replaces the backup of the last file that held shortcuts.
    if (!original.empty()) {
        // The backup has to succeed before the shortcuts file is touched; otherwise the sync ends
        // here with the old list still in place. Pictures copied by then remain.
        if (auto failure = statefiles::replaceFile(config / kBackupFile, original)) {
            return SteamShortcutRefused{SteamShortcutRefusal::writeFailed, config / kBackupFile, {}, *failure};
        }
    }
    if (auto failure = statefiles::replaceFile(shortcutsFile, steam::encodeShortcutsVdf(document))) {
        return SteamShortcutRefused{SteamShortcutRefusal::writeFailed, shortcutsFile, {}, *failure};
    }
    // The shortcut is already in place, so failed notes do not turn the sync into a refusal.
    const bool notes = writeSteamNotes(game, metadata, *account, steam.driveC, std::chrono::system_clock::now());
    return SteamShortcutSynced{appID, steamUserID, gridFiles, notes};
}

// Shows file names without their folders. noAccount leaves the switch and gets the text at the
// end.
QString refusalBanner(const SteamShortcutRefused& refusal, const QString& title) {
    const QString quoted = QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
    const QString file = QString::fromStdString(refusal.file.filename().string());
    const QString cause = QString::fromStdString(refusal.cause);
    switch (refusal.reason) {
    case SteamShortcutRefusal::steamRunning:
        return QStringLiteral("Steam is running in the bottle. Quit Steam, then sync ") + quoted +
               QStringLiteral(" again.");
    case SteamShortcutRefusal::quoteInPath:
        return quoted + QStringLiteral(" cannot be added to Steam: its path contains a double quote.");
    case SteamShortcutRefusal::unreadableFile:
        return QStringLiteral("Could not sync ") + quoted + QStringLiteral(": Steam's ") + file +
               QStringLiteral(" could not be read (") + cause + QStringLiteral("). It was left as it is") +
               (refusal.setAside.empty() ? QString()
                                         : QStringLiteral(", and a copy was set aside as ") +
                                               QString::fromStdString(refusal.setAside.filename().string())) +
               QLatin1Char('.');
    case SteamShortcutRefusal::writeFailed:
        return QStringLiteral("Could not sync ") + quoted + QStringLiteral(": Steam's ") + file +
               QStringLiteral(" could not be written (") + cause +
               QStringLiteral("). Steam's shortcuts and their backup were kept as they were.");
    case SteamShortcutRefusal::noAccount: break;
    }
    return QStringLiteral("Could not locate a CrossOver Steam profile to sync ") + quoted + QLatin1Char('.');
}

}  // namespace tolvane::app::kit
