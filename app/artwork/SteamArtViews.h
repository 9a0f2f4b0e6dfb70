#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// What the three art views of a Steam game draw. Each view tries two kinds of picture: the icon its icon, then
// the header; the hero banner its hero, then the header; the cover tile the header, then the portrait capsule.
// The user's own cover of the game comes before both; a view with no picture draws its fallback.
namespace tolvane::app::artwork {

enum class SteamArtView { icon, hero, cover };

// "icon", "hero" or "cover"; absent for any other name.
std::optional<SteamArtView> steamArtViewNamed(const QString& name);

// The custom cover, else the view's two kinds from memory, else their local lookups in order (library caches,
// disk cache), each remembering a miss; a null image when nothing local has one. Files are touched only past the
// memory, so views ask from the image provider's background thread.
QImage steamViewPicture(SteamArtView view, std::uint32_t appID);

}  // namespace tolvane::app::artwork
