/*
 * Declares the dashboard's filter values, their conversions to and from labels, and the record
 * that files a game by genre, controls and player modes.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tolvane::catalogue {

// The home dashboard's three filter sets. The text form of each value is also its id and its label.
enum class GameGenre { all, action, rpg, shooters, strategy, racing, sandbox };
// The order of the values matters: they index the label and symbol tables, so a new value needs a
// table row at the same position and an entry in the list of all values below.
enum class GameCollectionFilter { all, coop, playTogether, nativeMac, autoTuned, classicLocal, saved };
enum class GameControlFilter { any, controller, keyboardMouse };

// Written out by hand, so a value added to the enum does not appear here by itself, and the array
// size has to grow with it.
inline constexpr std::array<GameGenre, 7> kAllGameGenres = {GameGenre::all,      GameGenre::action,   GameGenre::rpg,
                                                            GameGenre::shooters, GameGenre::strategy, GameGenre::racing,
                                                            GameGenre::sandbox};
inline constexpr std::array<GameCollectionFilter, 7> kAllGameCollectionFilters = {
    GameCollectionFilter::all,       GameCollectionFilter::coop,      GameCollectionFilter::playTogether,
    GameCollectionFilter::nativeMac, GameCollectionFilter::autoTuned, GameCollectionFilter::classicLocal,
    GameCollectionFilter::saved};
inline constexpr std::array<GameControlFilter, 3> kAllGameControlFilters = {
    GameControlFilter::any, GameControlFilter::controller, GameControlFilter::keyboardMouse};

std::string_view textForm(GameGenre genre);
std::string_view textForm(GameCollectionFilter filter);
std::string_view textForm(GameControlFilter filter);
// The name of the symbol image shown beside the label.
std::string_view symbol(GameGenre genre);
std::string_view symbol(GameCollectionFilter filter);
std::string_view symbol(GameControlFilter filter);

// Gives nothing unless the text equals a label exactly: "RPG" yields GameGenre::rpg, "rpg" yields
// nothing.
std::optional<GameGenre> gameGenreFromText(std::string_view text);
std::optional<GameCollectionFilter> gameCollectionFilterFromText(std::string_view text);
std::optional<GameControlFilter> gameControlFilterFromText(std::string_view text);

// How a game is filed on the home dashboard.
struct DiscoveryMetadata {
    // The catalogue's filing tables fill these members by position, so inserting or reordering one
    // shifts the values there; neighbouring bools would swap without a compile error.
    GameGenre genre = GameGenre::action;
    bool supportsController = true;
    bool supportsKeyboardMouse = true;
    bool isMultiplayer = false;
    bool isCoop = false;
    // Independent of isMultiplayer: a game can have both set.
    bool isSinglePlayer = true;

    friend bool operator==(const DiscoveryMetadata&, const DiscoveryMetadata&) = default;
};

}  // namespace tolvane::catalogue
