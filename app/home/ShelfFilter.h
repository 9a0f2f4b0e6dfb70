#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tolvane::app::home {

// Which list the home page's shelf shows. The text form is also the chip's label.
enum class ShelfFilter { all, installed, mostPlayed, picks };

inline constexpr std::array<ShelfFilter, 4> kAllShelfFilters = {ShelfFilter::all, ShelfFilter::installed,
                                                                ShelfFilter::mostPlayed, ShelfFilter::picks};

std::string_view rawValue(ShelfFilter filter);
// Exact match of the four texts, letter case included.
std::optional<ShelfFilter> shelfFilterFromText(std::string_view text);
// The heading above the shelf, worded for this machine.
std::string_view sectionTitle(ShelfFilter filter);

// How the gallery lays its games out.
enum class GalleryLayout { grid, list };

inline constexpr std::array<GalleryLayout, 2> kAllGalleryLayouts = {GalleryLayout::grid, GalleryLayout::list};

std::string_view rawValue(GalleryLayout layout);
std::optional<GalleryLayout> galleryLayoutFromText(std::string_view text);

}  // namespace tolvane::app::home
