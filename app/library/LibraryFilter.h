#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tolvane::app {

// The library page's filters in pill order. The raw value is the pill's title, which also names the filter.
enum class LibraryFilter { all, installed, downloading, offlineReady, autoTuned, steamStore, standalone };

inline constexpr std::array<LibraryFilter, 7> kAllLibraryFilters = {
    LibraryFilter::all,       LibraryFilter::installed,  LibraryFilter::downloading, LibraryFilter::offlineReady,
    LibraryFilter::autoTuned, LibraryFilter::steamStore, LibraryFilter::standalone};

std::string_view rawValue(LibraryFilter filter);
// Exactly the seven titles, letter case included.
std::optional<LibraryFilter> libraryFilterFromRaw(std::string_view raw);

// The filters under which the page lists the bottle's Steam games (the other two show other lists).
bool showsSteamGames(LibraryFilter filter);

}  // namespace tolvane::app
