/*
 * Builds one list of games from the manifests in several Steam library folders. libraryList first
 * fixes which folders are scanned and in what order; steamGames then lists each folder and gives
 * every manifest to gameOf, which makes a game of it or passes it over. A map by application id
 * settles which copy of a game stays, and since a later copy can replace an earlier one, the order
 * of the libraries is part of the result. The sort comes last, on the copies that stayed.
 */
#include "app/bottlesteam/BottleSteamLibrary.h"

#include <QCollator>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "app/bottlesteam/SteamFolders.h"
#include "app/text/QtText.h"
#include "core/catalogue/GameCatalog.h"
#include "core/exe/PrimaryExecutable.h"
#include "core/files/WholeFile.h"
#include "core/steam/LibraryFolders.h"
#include "core/steam/SteamManifest.h"
#include "core/steam/TextVdf.h"
#include "core/text/PlatformWording.h"
#include "core/text/Utf8.h"

namespace tolvane::app::bottlesteam {

namespace fs = std::filesystem;
using tolvane::steam::InstallState;

namespace {

// This package of shared runtimes has a manifest like a game's; gameOf drops it by its id.
constexpr std::uint32_t kSteamworksCommonRedistributables = 228980;
// Steam's own manifests take a few kilobytes; of a larger file, which any program in the bottle can write, only
// this much is read.
constexpr std::size_t kLargestManifestRead = 1024 * 1024;

// One folder to scan. The label ends up as the sourceEngine of each game found in it.
struct Library {
    fs::path steamapps;
    QString label;
};

// Keeps the libraries in the order they were first appended, each folder once. Folders are
// compared by their normalized text, so "/b/x/../steamapps" and "/b/steamapps" count as one, and
// the label given first stays.
class LibraryList {
public:
    void append(const fs::path& folder, const QString& label) {
        const fs::path standard = folder.lexically_normal();
        if (seen_.insert(standard.string()).second) libraries_.push_back(Library{standard, label});
    }
    const std::vector<Library>& libraries() const { return libraries_; }

private:
    std::vector<Library> libraries_;
    std::set<std::string> seen_;
};

// The order of the appends decides both the label of a folder that turns up twice (the first one
// given) and, in steamGames, which of two equal copies stays (the one scanned later).
std::vector<Library> libraryList(const SteamLibraryPlaces& places) {
    LibraryList list;
    const fs::path defaultLibrary = steamRootInBottle(places.bottle) / "steamapps";
    if (const auto vdf = readUtf8(defaultLibrary / "libraryfolders.vdf")) {
        const std::string bottlePath = places.bottle.string();
        for (const std::string& folder :
             tolvane::steam::parseLibrarySteamappsDirs(*vdf, bottlePath, tolvane::steam::LineBreaks::EveryLineEnd)) {
            // A plain text prefix, as Steam's own paths are compared: no component boundary is needed.
            list.append(folder,
                        folder.starts_with(bottlePath) ? QStringLiteral("CrossOver") : QStringLiteral("Shared Steam"));
        }
    }
    // Without this check an empty home would give the relative path
    // "Games/SteamLibrary/steamapps", looked up in whatever the working directory is.
    if (!places.home.empty()) {
        list.append(places.home / "Games" / "SteamLibrary" / "steamapps", QStringLiteral("Shared Steam"));
    }
    // Adds nothing when libraryfolders.vdf has listed this folder already. It is here so that the
    // bottle's own library is scanned even when that file is absent or unreadable.
    list.append(defaultLibrary, QStringLiteral("CrossOver"));
    // An empty whiskyBottles cannot be listed, so listFolder gives nothing and no library is
    // added.
    if (const auto whisky = listFolder(places.whiskyBottles, HiddenEntries::Include)) {
        for (const fs::path& bottle : *whisky)
            list.append(steamRootInBottle(bottle) / "steamapps", qtText(text::platformWording("Whisky")));
    }
    return list.libraries();
}

// Only the last extension counts: "appmanifest_570.acf" passes, while "appmanifest_570.acf.tmp"
// has the extension ".tmp" and does not.
bool isManifestName(const std::string& name) {
    return name.starts_with("appmanifest_") && fs::path(name).extension() == ".acf";
}

QString qText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The manifest's text, or its start when it is larger than a manifest would be, without a character cut in two.
std::optional<std::string> manifestText(const fs::path& file) {
    // When the size cannot be had, the file goes the ordinary way, where readUtf8 turns a failed
    // read into an absent text.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size <= kLargestManifestRead) return readUtf8(file);
    std::optional<std::string> start = files::readWholeFile(file, kLargestManifestRead);
    if (!start) return std::nullopt;
    // Steps back over the continuation bytes at the cut, four at most, so that lead - 1 is the
    // first byte of the last character. If the start ends in E2 82, two of the three bytes of a
    // euro sign, lead moves back by one, decoding at E2 fails and both bytes are dropped. A last
    // character that is complete decodes and stays.
    std::size_t lead = start->size();
    while (lead > 0 && start->size() - lead < 4 && (static_cast<unsigned char>((*start)[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead > 0 && !text::decodeUtf8At(*start, lead - 1).valid) start->resize(lead - 1);
    // Only a character broken by the cut is mended; a broken sequence anywhere else still makes
    // the whole manifest unreadable.
    if (!text::isValidUtf8(*start)) return std::nullopt;
    return start;
}

// Absent for a manifest that cannot be read or parsed, for the redistributables, and for a game
// that has no install folder and is not downloading either.
std::optional<SteamGame> gameOf(const fs::path& manifestFile, const Library& library) {
    const std::optional<std::string> text = manifestText(manifestFile);
    if (!text) return std::nullopt;
    const std::optional<tolvane::steam::SteamManifest> manifest = tolvane::steam::parseSteamManifest(*text);
    if (!manifest || manifest->appID == kSteamworksCommonRedistributables) return std::nullopt;
    const InstallState state = manifest->installState();
    // The folder name is appended to the library's, even when the manifest gives it as an absolute path:
    // a manifest never points the scan (and the executable search) outside its library.
    const fs::path installFolder = library.steamapps / "common" / fs::path(manifest->installDir).relative_path();
    // The folder on disk decides before the manifest's state does: with a folder the executable is
    // looked for in it; without one, only a download is kept, with the first known process name,
    // if there is one, standing in for the executable; any other state means a manifest without
    // its game.
    const bool folderExists = existsAt(installFolder);
    const std::vector<std::string> known = catalogue::knownProcessNames(manifest->appID);
    std::optional<std::string> executable;
    if (folderExists) {
        executable = exe::detectPrimaryExecutable(installFolder, known);
    } else if (state == InstallState::Downloading) {
        if (!known.empty()) executable = known.front();
    } else {
        return std::nullopt;
    }
    SteamGame game;
    game.appID = manifest->appID;
    game.name = qText(manifest->name);
    game.installDir = qText(manifest->installDir);
    game.sizeBytes = manifest->sizeOnDisk;
    game.installState = state;
    // Left unset while the folder does not exist, as for a download that has not created it yet.
    if (folderExists) game.installFolderURL = QUrl::fromLocalFile(qText(installFolder.string()));
    if (executable) game.detectedExecutable = qText(*executable);
    game.sourceEngine = library.label;
    game.bytesDownloaded = acfUInt64("BytesDownloaded", *text);
    game.bytesToDownload = acfUInt64("BytesToDownload", *text);
    // 0 stands for a missing key as well as for a game not yet played; lastPlayedAt then stays
    // unset instead of showing 1970.
    if (const std::uint64_t lastPlayed = acfUInt64("LastPlayed", *text); lastPlayed != 0) {
        game.lastPlayedAt = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(lastPlayed), Qt::UTC);
    }
    return game;
}

}  // namespace

// Splits the line at its quotes and takes the fourth piece: "LastPlayed" "1700" gives an empty
// piece, LastPlayed, the space between, 1700 and an empty piece. The needle includes both quotes,
// so a longer key that begins with the same letters does not match.
std::uint64_t acfUInt64(std::string_view key, std::string_view manifestText) {
    const std::string needle = "\"" + std::string(key) + "\"";
    for (const std::string_view line :
         tolvane::steam::vdfLines(manifestText, tolvane::steam::LineBreaks::EveryLineEnd)) {
        if (!text::startsWithIgnoringAsciiCase(line, needle)) continue;
        std::vector<std::string_view> pieces;
        std::size_t start = 0;
        while (true) {
            const std::size_t quote = line.find('"', start);
            pieces.push_back(
                line.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote - start));
            if (quote == std::string_view::npos) break;
            start = quote + 1;
        }
        // A key without a quoted value beside it, such as the head of a block, gives only three
        // pieces. It is passed over, as is a value that is no number, and the search goes on with
        // later lines.
        if (pieces.size() < 4) continue;
        const std::string_view value =
            tolvane::steam::trimVdfSpace(pieces[3], tolvane::steam::LineBreaks::EveryLineEnd);
        if (const auto number = tolvane::steam::parseUnsignedDecimal(value, UINT64_MAX)) return *number;
    }
    return 0;
}

std::vector<SteamGame> steamGames(const SteamLibraryPlaces& places) {
    std::map<std::uint32_t, SteamGame> games;
    for (const Library& library : libraryList(places)) {
        const auto entries = listFolder(library.steamapps, HiddenEntries::Include);
        if (!entries) continue;
        for (const fs::path& entry : *entries) {
            if (!isManifestName(entry.filename().string())) continue;
            std::optional<SteamGame> game = gameOf(entry, library);
            if (!game) continue;
            // An installed copy gives way only to another installed copy. If the first library
            // holds the game installed and the second holds it downloading, the second is skipped;
            // the other way round, the installed copy replaces the download.
            const auto held = games.find(game->appID);
            if (held != games.end() && held->second.installState == InstallState::Installed &&
                game->installState != InstallState::Installed) {
                continue;
            }
            games.insert_or_assign(game->appID, std::move(*game));
        }
    }
    // The map hands the games over by ascending application id and the sort is stable, so games of
    // equal rank and name keep that order from scan to scan.
    std::vector<SteamGame> ordered;
    ordered.reserve(games.size());
    for (auto& [appID, game] : games) ordered.push_back(std::move(game));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The playable state is compared first and the name only when both games agree on it; this
    // keeps the comparison a consistent order, which the sort requires.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const SteamGame& a, const SteamGame& b) {
        if (a.isPlayable() != b.isPlayable()) return a.isPlayable();
        return collator.compare(a.name, b.name) < 0;
    });
    return ordered;
}

}  // namespace tolvane::app::bottlesteam
