/*
 * Holds the fixed texts of the shelves and gallery layouts and maps between them and the enum
 * values; parsing goes through rawValue, so both directions read the same table.
 */
#include "app/home/ShelfFilter.h"

#include "core/text/PlatformWording.h"

namespace tolvane::app::home {

namespace {

struct ShelfTexts {
    std::string_view raw;
    std::string_view title;
};

// Rows follow the enumerators' order, because the enum value is the index; reordering one without
// the other would attach the wrong texts.
constexpr std::array<ShelfTexts, kAllShelfFilters.size()> kShelfTexts{{
    {"All", "For Your Mac"},
    {"Installed", "Installed on Mac"},
    {"Most Played", "Most Played Games"},
    {"Top Picks", "Top Mac Picks"},
}};

constexpr std::array<std::string_view, kAllGalleryLayouts.size()> kLayoutTexts{"grid", "list"};

}  // namespace

std::string_view rawValue(ShelfFilter filter) { return kShelfTexts[static_cast<std::size_t>(filter)].raw; }

std::optional<ShelfFilter> shelfFilterFromText(std::string_view text) {
    for (const ShelfFilter filter : kAllShelfFilters) {
        if (rawValue(filter) == text) return filter;
    }
    // Unknown text gives no value, leaving the choice of a default to the caller.
    return std::nullopt;
}

std::string_view sectionTitle(ShelfFilter filter) {
    return text::platformWordingOfFixedText(kShelfTexts[static_cast<std::size_t>(filter)].title);
}

std::string_view rawValue(GalleryLayout layout) { return kLayoutTexts[static_cast<std::size_t>(layout)]; }

std::optional<GalleryLayout> galleryLayoutFromText(std::string_view text) {
    for (const GalleryLayout layout : kAllGalleryLayouts) {
        if (rawValue(layout) == text) return layout;
    }
    return std::nullopt;
}

}  // namespace tolvane::app::home
