#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

// The pictures of Steam games from local sources only, in four shapes: the user's own cover, a memory cache of
// 220 pictures and 144 MiB, the artwork Steam itself keeps in its library-cache folders inside the bottles, and
// the application's disk cache of downloaded pictures. A lookup that finds nothing is remembered as a miss (up to
// 1024 keys), so the disk is not searched again for it until the misses are cleared. Safe from any thread; the
// lock is held only for the bookkeeping, never while files are listed, read or decoded.
//
// When nothing local has a picture, one can be downloaded (SteamArtworkRemote.cpp): from the image hosts by file
// name, then from the header address the store names. A downloaded picture is written to the disk cache, kept in
// memory under every kind it serves, and announced through the custom artwork store's revision (at most once every
// 100 ms, so a burst of downloads redraws the views once). Nothing is fetched while the application is offline.
namespace tolvane::app::artwork {

class SteamArtwork {
public:
    enum class Kind { icon, capsule, header, hero };

    static constexpr std::size_t kCountLimit = 220;
    static constexpr std::size_t kByteBudget = 144u * 1024 * 1024;
    static constexpr std::size_t kMissLimit = 1024;
    // How long the list of library-cache folders is kept, in seconds.
    static constexpr double kFolderListLifetime = 30;

    // The full lookups: custom cover, memory, library-cache folders, disk cache; a null image when none has one.
    static QImage icon(std::uint32_t appID) { return lookup(Kind::icon, appID); }
    static QImage capsule(std::uint32_t appID) { return lookup(Kind::capsule, appID); }
    static QImage header(std::uint32_t appID) { return lookup(Kind::header, appID); }
    static QImage hero(std::uint32_t appID) { return lookup(Kind::hero, appID); }
    static QImage lookup(Kind kind, std::uint32_t appID);

    // The custom cover, else the memory only: no file is touched and nothing is recorded.
    static QImage cached(Kind kind, std::uint32_t appID);
    // Whether a picture exists without the network: a custom cover, a disk cache file, or a header, hero or
    // portrait picture directly in an app folder of the library caches (existence only, nothing decoded).
    static bool hasLocalOrDiskArtwork(std::uint32_t appID);

    // Forgets the misses and the folder list; the pictures in memory stay.
    static void clearMisses();
    // Forgets the misses of the app's four kinds.
    static void clearMisses(std::uint32_t appID);
    // Forgets the pictures, the misses and the folder list (another bottle was chosen).
    static void resetCaches();

    // Keeps a picture found or downloaded for the app and kind, and forgets that key's miss. Returns the copy kept,
    // whose pixels live in the picture memory.
    static QImage storeHit(const QImage& picture, std::uint32_t appID, Kind kind);
    static bool isMiss(Kind kind, std::uint32_t appID);

    // ArtworkCache/Steam/header-<id>.jpg and hero-<id>.jpg in the support folder.
    static std::filesystem::path diskHeaderFile(std::uint32_t appID);
    static std::filesystem::path diskHeroFile(std::uint32_t appID);

    // The library-cache folders: the chosen bottle's Steam folder, then the other bottles' Steam folders, each
    // with "appcache/librarycache" (found whatever its case); kept for 30 seconds.
    static std::vector<std::filesystem::path> libraryCacheDirectories();

    // "<id>-<kind>": the key of the memory, the misses and the fetches under way.
    static QString cacheKey(std::uint32_t appID, Kind kind);
    static const char* kindName(Kind kind);

    // The bytes the memory holds now, and how many times the library caches and disk cache were searched.
    static std::size_t cachedBytes();
    static std::uint64_t diskSearches();

    // The full lookup of the hero (when `preferHero`) or the header, then a download when the application is online
    // and no other fetch of the app's same kind is under way; a null image when none succeeds. Blocks the calling
    // thread; a stop request skips the pictures not yet tried, and lets the download under way finish and be kept. An
    // abort request does as much and ends the download under way too.
    static QImage fetchAndCacheRemote(std::uint32_t appID, bool preferHero, std::stop_token stop = {},
                                      std::stop_token abort = {});
    // Fetches the header of every listed app without local art (0 and repeats skipped), at most `maxConcurrent`
    // at once (one when below 1), and returns when all have ended. A stop request starts no further fetch.
    static void prefetchMissing(const std::vector<std::uint32_t>& appIDs, int maxConcurrent, std::stop_token stop = {});
    // The revision bumps of downloads come at most once in this many milliseconds.
    static constexpr int kRevisionCoalescingMs = 100;

    // Claims the download of the app's kind; false when another one is under way. `endRemoteFetch` releases it.
    static bool beginRemoteFetch(std::uint32_t appID, Kind kind);
    static void endRemoteFetch(std::uint32_t appID, Kind kind);
    // Writes a downloaded picture's bytes to the disk cache (a hero banner to the hero file, anything else to the
    // header file), forgets the app's misses and keeps the picture in memory: as the hero, or as the header and
    // capsule and, when the header file was written, its centred square as the icon.
    static void persistDownload(const QByteArray& body, const QImage& picture, std::uint32_t appID, bool isHero);

    // Tests give the Steam folders and the clock (seconds); empty functions restore the real ones.
    using SteamFolders = std::function<std::vector<std::filesystem::path>()>;
    using Clock = std::function<double()>;
    static void setSourcesForTesting(SteamFolders steamFolders, Clock clock);
    // Tests give the offline rule of the downloads; an empty function restores the application's own.
    using OfflineRule = std::function<bool()>;
    static void setOfflineRuleForTesting(OfflineRule isOffline);
    // The rule asked before every download and prefetch: the application's offline test.
    static bool isOffline();
};

}  // namespace tolvane::app::artwork
