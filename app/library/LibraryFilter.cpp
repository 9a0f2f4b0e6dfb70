/*
 * Converts the library filters to and from their titles and tells which of them list Steam games.
 */
#include "app/library/LibraryFilter.h"

namespace tolvane::app {

std::string_view rawValue(LibraryFilter filter) {
    switch (filter) {
    case LibraryFilter::all: return "All";
    case LibraryFilter::installed: return "Installed";
    case LibraryFilter::downloading: return "Downloading";
    case LibraryFilter::offlineReady: return "Offline";
    case LibraryFilter::autoTuned: return "Tuned";
    case LibraryFilter::steamStore: return "Store";
    case LibraryFilter::standalone: return "Custom";
    }
    return {};
}

// Compares against rawValue, so both directions share one set of titles. A new filter must also
// join kAllLibraryFilters, or its title gives nullopt here.
std::optional<LibraryFilter> libraryFilterFromRaw(std::string_view raw) {
    for (const LibraryFilter filter : kAllLibraryFilters) {
        if (rawValue(filter) == raw) return filter;
    }
    return std::nullopt;
}

bool showsSteamGames(LibraryFilter filter) {
    return filter != LibraryFilter::steamStore && filter != LibraryFilter::standalone;
}

}  // namespace tolvane::app
