#pragma once

#include <array>
#include <optional>
#include <string_view>

// The hub's three filters. Each value's raw text is what the filter strip shows and what is stored; a raw text
// names a value only when it matches exactly (letter case included). The lists hold every value in the order
// the strips show them.
namespace tolvane::app::webgames {

enum class WebGameGenre { all, portals, shooters, action, racing, sandbox, strategy, rpg, puzzles };
enum class WebGameSetupMode { all, readyToStart, multiplayer, bringGameFiles, saved };
enum class WebGameControlType { any, keyboardMouse, gamepad };

inline constexpr std::array kAllWebGameGenres{WebGameGenre::all,      WebGameGenre::portals, WebGameGenre::shooters,
                                              WebGameGenre::action,   WebGameGenre::racing,  WebGameGenre::sandbox,
                                              WebGameGenre::strategy, WebGameGenre::rpg,     WebGameGenre::puzzles};
inline constexpr std::array kAllWebGameSetupModes{WebGameSetupMode::all, WebGameSetupMode::readyToStart,
                                                  WebGameSetupMode::multiplayer, WebGameSetupMode::bringGameFiles,
                                                  WebGameSetupMode::saved};
inline constexpr std::array kAllWebGameControlTypes{WebGameControlType::any, WebGameControlType::keyboardMouse,
                                                    WebGameControlType::gamepad};

std::string_view rawValue(WebGameGenre genre);
std::string_view rawValue(WebGameSetupMode mode);
std::string_view rawValue(WebGameControlType controls);

std::optional<WebGameGenre> webGameGenre(std::string_view raw);
std::optional<WebGameSetupMode> webGameSetupMode(std::string_view raw);
std::optional<WebGameControlType> webGameControlType(std::string_view raw);

}  // namespace tolvane::app::webgames
