/*
 * Holds the labels and symbol names of the three dashboard filters and converts between filter
 * values and labels. Each filter has a table whose row number equals the enum value, so textForm
 * and symbol index it directly, while the FromText functions search it and turn the row number
 * back into a value.
 */
#include "core/catalogue/DiscoveryFilters.h"

namespace tolvane::catalogue {
namespace {

struct FilterTexts {
    std::string_view text;
    std::string_view symbol;
};

// Row order must follow GameGenre: "Action" is row 1 because GameGenre::action has the value 1.
// Reordering only one of the two would change both directions of the lookup without a compile
// error. The two tables below depend on their enums in the same way.
constexpr std::array<FilterTexts, 7> kGenres{{
    {"All Genres", "square.grid.2x2"},
    {"Action", "bolt.fill"},
    {"RPG", "sparkles"},
    {"Shooters", "scope"},
    {"Strategy", "crown.fill"},
    {"Racing", "flag.checkered"},
    {"Sandbox & Indie", "cube.fill"},
}};

constexpr std::array<FilterTexts, 7> kCollections{{
    {"All Collections", "rectangle.stack"},
    {"Co-op", "person.2.wave.2.fill"},
    {"Play Together", "person.2.fill"},
    {"Native macOS", "apple.logo"},
    {"Auto-Tuned", "sparkles"},
    {"Classic .exe & Local", "folder.fill"},
    {"Saved", "bookmark.fill"},
}};

constexpr std::array<FilterTexts, 3> kControls{{
    {"Any Controls", "gamecontroller"},
    {"Controller", "gamecontroller.fill"},
    {"Keyboard & Mouse", "keyboard"},
}};

// Value cannot be deduced and must be named by the caller, and it has to be the enum that belongs
// to the table, as the cast accepts any. Only labels are compared; symbols would be ambiguous,
// since "sparkles" stands for both RPG and Auto-Tuned.
template <typename Value, std::size_t Count>
std::optional<Value> fromText(const std::array<FilterTexts, Count>& table, std::string_view text) {
    for (std::size_t index = 0; index < Count; ++index) {
        if (table[index].text == text) return static_cast<Value>(index);
    }
    return std::nullopt;
}

}  // namespace

std::string_view textForm(GameGenre genre) { return kGenres[static_cast<std::size_t>(genre)].text; }
std::string_view textForm(GameCollectionFilter filter) { return kCollections[static_cast<std::size_t>(filter)].text; }
std::string_view textForm(GameControlFilter filter) { return kControls[static_cast<std::size_t>(filter)].text; }
std::string_view symbol(GameGenre genre) { return kGenres[static_cast<std::size_t>(genre)].symbol; }
std::string_view symbol(GameCollectionFilter filter) { return kCollections[static_cast<std::size_t>(filter)].symbol; }
std::string_view symbol(GameControlFilter filter) { return kControls[static_cast<std::size_t>(filter)].symbol; }

std::optional<GameGenre> gameGenreFromText(std::string_view text) { return fromText<GameGenre>(kGenres, text); }
std::optional<GameCollectionFilter> gameCollectionFilterFromText(std::string_view text) {
    return fromText<GameCollectionFilter>(kCollections, text);
}
std::optional<GameControlFilter> gameControlFilterFromText(std::string_view text) {
    return fromText<GameControlFilter>(kControls, text);
}

}  // namespace tolvane::catalogue
