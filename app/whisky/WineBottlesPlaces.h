#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/whisky/WineBottleRules.h"

// Where the bottles tool and its bottles are, on systems where it stands in for Whisky's tool.
namespace tolvane::app::whisky {

inline constexpr char kWineBottlesToolName[] = "tolvane-wine-bottles";

// The folder of the Wine bottles: the preference when set, else "Bottles" in the support folder (where the
// imported games' "Default" prefix already lies).
std::filesystem::path wineBottlesFolder();

// The Wine bottle chosen to hold the Steam games (the preference), when one was.
std::optional<std::string> chosenSteamWineBottle();

// The Wine bottles that stand in for CrossOver's: every one of the bottles folder when the CrossOver bottle has no
// drive_c, none while it has one, since CrossOver stays the first road wherever it is installed.
std::vector<WineBottle> wineBottlesInPlaceOf(const std::filesystem::path& crossOverBottle);

// The bottle the Windows games ran in, whose saves the vault backs up: CrossOver's when it has a drive_c, else the
// Wine bottle of that name when there is one, else CrossOver's as given.
std::filesystem::path bottleOfTheGames(const std::filesystem::path& crossOverBottle, std::string_view bottleName);

// The bottles tool: the one installed beside the running program, else the one of the build tree.
QString wineBottlesTool();

// The one command that installs the system's wine (Debian's package); none on a Mac, where Whisky is fetched from
// its page.
QString wineInstallCommand();

}  // namespace tolvane::app::whisky
