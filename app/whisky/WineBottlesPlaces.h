#pragma once

#include <QString>

#include <filesystem>

// Where the bottles tool and its bottles are, on systems where it stands in for Whisky's tool.
namespace tolvane::app::whisky {

inline constexpr char kWineBottlesToolName[] = "tolvane-wine-bottles";

// The folder of the Wine bottles: the preference when set, else "Bottles" in the support folder (where the
// imported games' "Default" prefix already lies).
std::filesystem::path wineBottlesFolder();

// The bottles tool: the one installed beside the running program, else the one of the build tree.
QString wineBottlesTool();

// The one command that installs the system's wine (Debian's package); none on a Mac, where Whisky is fetched from
// its page.
QString wineInstallCommand();

}  // namespace tolvane::app::whisky
