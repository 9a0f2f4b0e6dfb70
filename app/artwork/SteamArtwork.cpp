/*
 * Finds the pictures of a Steam game and remembers both the ones found and the ones missing. A
 * lookup goes from the user's custom cover to the memory cache, then to Steam's library cache
 * folders, then to the downloads saved on disk, and stops at the first picture. persistDownload
 * feeds the same caches from the other end. All state sits in one Store; its lock is held only for
 * short reads and writes of the folder list, the fetches in flight and the replaceable sources,
 * not while files are searched.
 */
#include "app/artwork/SteamArtwork.h"

#include <QSet>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>

#include "app/artwork/ArtKeys.h"
#include "app/artwork/BoundedArtCache.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/PictureMemory.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/SteamStart.h"
#include "app/paths/Paths.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

constexpr int kSmallIconSide = 32;

// Steam's library cache folders with the time, in seconds of now(), from which their age counts.
struct FolderList {
    double computedAt = 0;
    std::vector<fs::path> folders;
};

// The one store of the process: the pictures, the misses, and the folder list with its own lock.
struct Store {
    BoundedArtCache<QImage> images{SteamArtwork::kCountLimit, SteamArtwork::kByteBudget, SteamArtwork::kMissLimit};
    // Not recursive: a method that holds it must not call another one that takes it, such as
    // libraryCacheDirectories.
    std::mutex lock;
    std::optional<FolderList> folders;
    // Cache keys of the remote fetches that have begun and not yet ended.
    QSet<QString> inFlight;
    // This and the two functions below replace the real sources when set; while empty, the real
    // ones are used.
    SteamArtwork::SteamFolders steamFolders;
    SteamArtwork::Clock clock;
    SteamArtwork::OfflineRule isOffline;
    // Atomic because lookup counts up without taking the lock.
    std::atomic<std::uint64_t> diskSearches{0};
};

Store& store() {
    static Store shared;
    return shared;
}

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

// A failing check counts as a missing file instead of throwing.
bool fileExists(const fs::path& file) {
    std::error_code error;
    return fs::exists(file, error);
}

// Decoded straight into the picture memory the cache keeps its pictures in.
QImage decoded(const fs::path& file) {
    return fileExists(file) ? readImageFileKept(text(file), PictureMemory::shared()) : QImage();
}

// The entries of a folder that are folders themselves, hidden ones skipped, in listing order.
std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error overloads keep an unreadable folder from throwing; the listing then ends with what
    // was found so far.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().starts_with('.')) continue;
        // A separate error, so an entry whose kind cannot be read is skipped without ending the
        // loop.
        std::error_code kindError;
        if (it->is_directory(kindError)) found.push_back(it->path());
    }
    return found;
}

// The first of the names that decodes, directly in the folder, then inside each of its subfolders.
QImage firstExisting(const fs::path& folder, std::initializer_list<const char*> names) {
    // The place counts before the name: a later name directly in the folder wins over the first
    // name in a subfolder.
    for (const char* name : names) {
        if (QImage picture = decoded(folder / name); !picture.isNull()) return picture;
    }
    for (const fs::path& entry : subfolders(folder)) {
        for (const char* name : names) {
            if (QImage picture = decoded(entry / name); !picture.isNull()) return picture;
        }
    }
    return {};
}

// A JPEG or PNG of exactly 32 x 32 pixels directly in the folder, unchanged.
QImage smallIcon(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const QString extension = text(it->path().extension()).toLower();
        if (extension != QLatin1String(".jpg") && extension != QLatin1String(".jpeg") &&
            extension != QLatin1String(".png")) {
            continue;
        }
        // The size is asked first, so that pictures of other sizes are not decoded in full.
        const std::optional<QSize> size = imageFileSize(text(it->path()));
        if (!size || *size != QSize(kSmallIconSide, kSmallIconSide)) continue;
        if (QImage picture = readImageFile(text(it->path())); !picture.isNull()) return picture;
    }
    return {};
}

// The centred square of the picture in the file, as wide as its shorter side.
QImage croppedSquare(const fs::path& file) {
    const QImage picture = decoded(file);
    // A file that is missing or does not decode gives a null picture with a side of 0, which ends
    // below.
    const int side = std::min(picture.width(), picture.height());
    if (side <= 0) return {};
    // A picture of 460 x 215 gives a square of 215 starting at x = 122, y = 0. The copy has pixels
    // of its own, so the whole picture's memory can go when this returns.
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

// The fallback when a folder has no small icon: the first name that decodes is cropped, with the
// folder itself tried before its subfolders.
QImage croppedArt(const fs::path& folder) {
    constexpr std::array<const char*, 4> names = {"header.jpg", "library_600x900.jpg", "library_hero.jpg", "logo.png"};
    std::vector<fs::path> places = {folder};
    for (fs::path& entry : subfolders(folder)) places.push_back(std::move(entry));
    for (const fs::path& place : places) {
        for (const char* name : names) {
            if (QImage square = croppedSquare(place / name); !square.isNull()) return square;
        }
    }
    return {};
}

// The order of names is the order of preference for the kind; each list ends in other art of the
// game, so that a folder without the proper file can still give a picture.
QImage probeAppFolder(SteamArtwork::Kind kind, const fs::path& appFolder) {
    switch (kind) {
    case SteamArtwork::Kind::icon:
        if (QImage icon = smallIcon(appFolder); !icon.isNull()) return icon;
        return croppedArt(appFolder);
    case SteamArtwork::Kind::capsule:
        return firstExisting(appFolder, {"library_600x900.jpg", "library_capsule.jpg", "library_600x900_2x.jpg",
                                         "header.jpg", "library_hero.jpg"});
    case SteamArtwork::Kind::header:
        return firstExisting(appFolder, {"header.jpg", "library_hero.jpg", "library_600x900.jpg"});
    case SteamArtwork::Kind::hero:
        return firstExisting(appFolder, {"library_hero.jpg", "header.jpg", "library_600x900.jpg"});
    }
    return {};
}

// Only a header and a hero are saved per game, so the capsule shares the header's file, and header
// and hero stand in for each other when one does not decode.
QImage loadFromDiskCache(SteamArtwork::Kind kind, std::uint32_t appID) {
    const fs::path header = SteamArtwork::diskHeaderFile(appID);
    const fs::path hero = SteamArtwork::diskHeroFile(appID);
    switch (kind) {
    case SteamArtwork::Kind::icon: return croppedSquare(fileExists(header) ? header : hero);
    case SteamArtwork::Kind::capsule:
    case SteamArtwork::Kind::header:
        if (QImage picture = decoded(header); !picture.isNull()) return picture;
        return decoded(hero);
    case SteamArtwork::Kind::hero:
        if (QImage picture = decoded(hero); !picture.isNull()) return picture;
        return decoded(header);
    }
    return {};
}

double now() {
    if (const SteamArtwork::Clock& clock = store().clock) return clock();
    // The steady clock does not jump when the system time is changed, so the age of the folder
    // list stays right.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<fs::path> computeFolders() {
    std::vector<fs::path> steamFolders =
        store().steamFolders ? store().steamFolders() : CrossOverEngine::steamRootDirectories();
    std::vector<fs::path> folders;
    for (const fs::path& steam : steamFolders) {
        // When the path does not resolve, the plain joined path is listed; if nothing is there,
        // the probes simply find no picture.
        folders.push_back(
            paths::resolveInDriveC(steam, "appcache/librarycache").value_or(steam / "appcache" / "librarycache"));
    }
    return folders;
}

}  // namespace

const char* SteamArtwork::kindName(Kind kind) {
    switch (kind) {
    case Kind::icon: return "icon";
    case Kind::capsule: return "capsule";
    case Kind::header: return "header";
    case Kind::hero: return "hero";
    }
    return "";
}

// App 123 and its header give "123-header". Pictures, misses and fetches in flight share this
// form, so the kind names must stay distinct.
QString SteamArtwork::cacheKey(std::uint32_t appID, Kind kind) {
    return QString::number(appID) + QLatin1Char('-') + QLatin1String(kindName(kind));
}

fs::path SteamArtwork::diskHeaderFile(std::uint32_t appID) {
    return Paths::support() / "ArtworkCache" / "Steam" / ("header-" + std::to_string(appID) + ".jpg");
}

fs::path SteamArtwork::diskHeroFile(std::uint32_t appID) {
    return Paths::support() / "ArtworkCache" / "Steam" / ("hero-" + std::to_string(appID) + ".jpg");
}

// The custom cover comes before the cache and is not stored under the kind's key, so it does not
// displace Steam's own picture there. No lock spans the steps: two threads may search for the same
// picture at once, and each stores what it found.
QImage SteamArtwork::lookup(Kind kind, std::uint32_t appID) {
    if (QImage custom = CustomArtworkStore::customImage(steamArtKey(appID)); !custom.isNull()) return custom;
    const QString key = cacheKey(appID, kind);
    if (std::optional<QImage> hit = store().images.find(key)) return *hit;
    // A remembered miss spares the search through folders until the miss is forgotten, as after a
    // download.
    if (store().images.isMiss(key)) return {};
    ++store().diskSearches;
    const std::string folderName = std::to_string(appID);
    for (const fs::path& folder : libraryCacheDirectories()) {
        if (QImage picture = probeAppFolder(kind, folder / folderName); !picture.isNull()) {
            return storeHit(picture, appID, kind);
        }
    }
    if (QImage picture = loadFromDiskCache(kind, appID); !picture.isNull()) return storeHit(picture, appID, kind);
    // Recorded only after both the library caches and the saved downloads gave nothing.
    store().images.addMiss(key);
    return {};
}

// A null image means only that nothing is in memory; unlike lookup, this neither searches nor
// records a miss.
QImage SteamArtwork::cached(Kind kind, std::uint32_t appID) {
    // The custom cover from memory only: a cover not yet read is drawn after the full lookup.
    if (QImage custom = CustomArtworkStore::cachedCustomImage(steamArtKey(appID)); !custom.isNull()) return custom;
    return store().images.find(cacheKey(appID, kind)).value_or(QImage());
}

// Asks only whether files exist and decodes none, so a true answer does not promise that lookup
// will return a picture.
bool SteamArtwork::hasLocalOrDiskArtwork(std::uint32_t appID) {
    if (CustomArtworkStore::hasCustomImage(steamArtKey(appID))) return true;
    if (fileExists(diskHeaderFile(appID)) || fileExists(diskHeroFile(appID))) return true;
    const std::string folderName = std::to_string(appID);
    for (const fs::path& folder : libraryCacheDirectories()) {
        for (const char* name : {"header.jpg", "library_hero.jpg", "library_600x900.jpg"}) {
            if (fileExists(folder / folderName / name)) return true;
        }
    }
    return false;
}

// Returns the picture as the cache keeps it, so the caller shares its pixels instead of holding a
// second copy. An icon cropped or read into ordinary memory moves into the picture memory here.
QImage SteamArtwork::storeHit(const QImage& picture, std::uint32_t appID, Kind kind) {
    QImage kept = PictureMemory::shared().kept(picture);
    store().images.insert(cacheKey(appID, kind), kept, pictureCost(kept.width(), kept.height()));
    return kept;
}

bool SteamArtwork::isMiss(Kind kind, std::uint32_t appID) { return store().images.isMiss(cacheKey(appID, kind)); }

// Drops the folder list too, so the next search asks for Steam's folders again and can find one
// that was added since.
void SteamArtwork::clearMisses() {
    store().images.clearMisses();
    const std::lock_guard lock(store().lock);
    store().folders.reset();
}

// Covers all four kinds, because a single saved download can serve more than its own kind.
void SteamArtwork::clearMisses(std::uint32_t appID) {
    for (Kind kind : {Kind::icon, Kind::capsule, Kind::header, Kind::hero}) {
        store().images.forgetMiss(cacheKey(appID, kind));
    }
}

// The fetches in flight stay recorded, so one under way still keeps a second from starting for its
// key.
void SteamArtwork::resetCaches() {
    store().images.clear();
    const std::lock_guard lock(store().lock);
    store().folders.reset();
}

std::vector<fs::path> SteamArtwork::libraryCacheDirectories() {
    // Taken before the folders are computed, so the time spent computing counts towards the list's
    // age.
    const double started = now();
    {
        const std::lock_guard lock(store().lock);
        if (store().folders && started - store().folders->computedAt < kFolderListLifetime) {
            return store().folders->folders;
        }
    }
    // Computed without the lock, so other threads are not held up meanwhile. Two threads may both
    // compute a list; the one that finishes last is kept.
    std::vector<fs::path> folders = computeFolders();
    const std::lock_guard lock(store().lock);
    store().folders = FolderList{started, folders};
    return folders;
}

// The check and the insert happen under one lock, so of two threads asking for the same key only
// one gets true. That one must call endRemoteFetch afterwards, or the key stays refused.
bool SteamArtwork::beginRemoteFetch(std::uint32_t appID, Kind kind) {
    const QString key = cacheKey(appID, kind);
    const std::lock_guard lock(store().lock);
    if (store().inFlight.contains(key)) return false;
    store().inFlight.insert(key);
    return true;
}

void SteamArtwork::endRemoteFetch(std::uint32_t appID, Kind kind) {
    const std::lock_guard lock(store().lock);
    store().inFlight.remove(cacheKey(appID, kind));
}

// Saves the body as downloaded, then fills the memory cache with the decoded picture. A header
// also serves as the capsule and, cropped, as the icon; a hero is stored as the hero alone.
void SteamArtwork::persistDownload(const QByteArray& body, const QImage& picture, std::uint32_t appID, bool isHero) {
    const fs::path file = isHero ? diskHeroFile(appID) : diskHeaderFile(appID);
    // A disk cache that cannot be written still leaves the picture in memory.
    const bool written = writeFileAtomically(body, file);
    // Comes after the write: were the misses forgotten first, a lookup in between could find no
    // file and record the miss again. Kinds not stored below can then be found in the saved file.
    clearMisses(appID);
    if (isHero) {
        storeHit(picture, appID, Kind::hero);
        return;
    }
    storeHit(picture, appID, Kind::header);
    storeHit(picture, appID, Kind::capsule);
    // The icon is cropped from the file just saved, so without a successful write there is nothing
    // current to read.
    if (!written) return;
    if (QImage icon = croppedSquare(file); !icon.isNull()) storeHit(icon, appID, Kind::icon);
}

std::size_t SteamArtwork::cachedBytes() { return store().images.bytes(); }

std::uint64_t SteamArtwork::diskSearches() { return store().diskSearches; }

void SteamArtwork::setSourcesForTesting(SteamFolders steamFolders, Clock clock) {
    const std::lock_guard lock(store().lock);
    store().steamFolders = std::move(steamFolders);
    store().clock = std::move(clock);
    // The old list came from the previous folders, and its time from the previous clock, so
    // neither may be carried over.
    store().folders.reset();
}

void SteamArtwork::setOfflineRuleForTesting(OfflineRule isOffline) {
    const std::lock_guard lock(store().lock);
    store().isOffline = std::move(isOffline);
}

bool SteamArtwork::isOffline() {
    OfflineRule rule;
    {
        const std::lock_guard lock(store().lock);
        // Copied under the lock and called outside it, so a rule that is slow or calls back into
        // this class cannot block on the lock.
        rule = store().isOffline;
    }
    return rule ? rule() : CrossOverEngine::isOffline();
}

}  // namespace tolvane::app::artwork
