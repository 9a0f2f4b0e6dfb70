/*
 * Converts the three filter enumerations to their raw texts and back. rawValue indexes a table
 * with the enumerator's number, and the reverse functions look the text up in the same table, so
 * both directions agree.
 */
#include "app/webgames/WebGameFilters.h"

#include "app/webgames/RawValueTable.h"

namespace tolvane::app::webgames {

namespace {

// The enumerations count their values from 0 in list order, so a value's index is its place in its text table.
constexpr std::array<std::string_view, kAllWebGameGenres.size()> kGenreTexts{
    "All", "Portals", "Shooters", "Action", "Racing", "Sandbox", "Strategy", "RPG", "Puzzles"};
// Sized by the list of values: a text too many does not compile, but one too few leaves an empty
// text at the end.
constexpr std::array<std::string_view, kAllWebGameSetupModes.size()> kSetupModeTexts{
    "All Collections", "Ready to Start", "Play Together", "Bring Game Files", "Saved"};
constexpr std::array<std::string_view, kAllWebGameControlTypes.size()> kControlTypeTexts{"Any Controls",
                                                                                         "Keyboard & Mouse", "Gamepad"};

}  // namespace

// There is no range check, so the value must be one of the enumerators: WebGameGenre::rpg is 7 and
// reads "RPG".
std::string_view rawValue(WebGameGenre genre) { return kGenreTexts[static_cast<std::size_t>(genre)]; }
std::string_view rawValue(WebGameSetupMode mode) { return kSetupModeTexts[static_cast<std::size_t>(mode)]; }
std::string_view rawValue(WebGameControlType controls) { return kControlTypeTexts[static_cast<std::size_t>(controls)]; }

std::optional<WebGameGenre> webGameGenre(std::string_view raw) {
    return valueNamed(raw, kAllWebGameGenres, kGenreTexts);
}
std::optional<WebGameSetupMode> webGameSetupMode(std::string_view raw) {
    return valueNamed(raw, kAllWebGameSetupModes, kSetupModeTexts);
}
std::optional<WebGameControlType> webGameControlType(std::string_view raw) {
    return valueNamed(raw, kAllWebGameControlTypes, kControlTypeTexts);
}

}  // namespace tolvane::app::webgames
