#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// The pictures of Steam games from local sources only, in four shapes: the user's own cover, a memory cache of
// 220 pictures and 144 MiB, the artwork Steam itself keeps in its library-cache folders inside the bottles, and
// the application's disk cache of downloaded pictures. A lookup that finds nothing is remembered as a miss (up to
// 1024 keys), so the disk is not searched again for it until the misses are cleared. Safe from any thread; the
// lock is held only for the bookkeeping, never while files are listed, read or decoded.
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

    // Keeps a picture found or downloaded for the app and kind, and forgets that key's miss.
    static void storeHit(const QImage& picture, std::uint32_t appID, Kind kind);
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

    // Tests give the Steam folders and the clock (seconds); empty functions restore the real ones.
    using SteamFolders = std::function<std::vector<std::filesystem::path>()>;
    using Clock = std::function<double()>;
    static void setSourcesForTesting(SteamFolders steamFolders, Clock clock);
};

}  // namespace tolvane::app::artwork
