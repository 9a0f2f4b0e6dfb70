#pragma once

#include <QImage>
#include <QString>
#include <QUrlQuery>

#include <cstdint>
#include <optional>
#include <stop_token>

// What the three art views of a Steam game draw. Each view tries two kinds of picture: the icon its icon, then
// the header; the hero banner its hero, then the header; the cover tile the header, then the portrait capsule.
// The user's own cover of the game comes before both; a view with no picture draws its fallback.
namespace tolvane::app::artwork {

enum class SteamArtView { icon, hero, cover };

// "icon", "hero" or "cover"; absent for any other name.
std::optional<SteamArtView> steamArtViewNamed(const QString& name);

// The game and view an image address asks for ("app=<id>&view=<name>"); absent when either is missing or wrong.
struct SteamViewRequest {
    SteamArtView view;
    std::uint32_t appID;
};
std::optional<SteamViewRequest> steamViewRequest(const QUrlQuery& query);

// The custom cover, else the view's two kinds from memory, else their local lookups in order (library caches,
// disk cache), each remembering a miss; a null image when nothing local has one. Files are touched only past the
// memory, so views ask from the image provider's background thread.
QImage steamViewPicture(SteamArtView view, std::uint32_t appID);

// The view's download, for when nothing custom, in memory or local has a picture: the icon downloads the header
// and then takes its icon, else its header; the hero banner takes the downloaded hero or header, else its hero, else
// its header; the cover tile the downloaded header, else its header, else its capsule. Blocks the calling thread on
// the network; a null image when none succeeds, offline, or once stop or abort is requested (see
// SteamArtwork::fetchAndCacheRemote).
QImage fetchSteamViewPicture(SteamArtView view, std::uint32_t appID, std::stop_token stop, std::stop_token abort = {});

}  // namespace tolvane::app::artwork
