#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The CrossOver bottle every Windows road runs in, and the fixed places of its tree. Nothing is cached: each
// call looks at the environment, the preferences and the disk again, so a bottle switch counts at the next call.
// Windows paths inside a bottle are looked up without regard to case (as Windows does), so a path accessor
// gives the spelling found on disk, or the literal spelling when nothing is there. Safe from any thread.
namespace tolvane::app::CrossOverEngine {

using Path = std::filesystem::path;

// The real user's home folder: the first of HOME, the password database's home and the homes folder plus the
// login name that holds CrossOver's bottles folder; HOME when none does.
Path realUserHome();

// The folder holding one subfolder per bottle: the "tolvane.crossOverBottlesRoot" preference when set (a
// leading "~" stands for the home folder), else ~/.cxoffice.
Path bottlesFolder();
// CrossOver's own tree: the "tolvane.crossOverRoot" preference when set, else /opt/cxoffice.
Path crossOverRoot();

// TOLVANE_CX_BOTTLE when set and not empty; else the saved choice when that bottle exists; else the first
// bottle holding Steam (one named "Steam" in any case first); else "Steam". Never empty.
std::string discoverBottleName();

// The bottles (subfolders with a cxbottle.conf, hidden ones skipped), sorted by plain byte order.
std::vector<std::string> availableBottles();

Path bottleURL();
// The prefix the Steam games run in: the chosen CrossOver bottle, or without one the Wine bottle of the Steam games
// (the user's choice when it is there, else the one holding Steam).
Path steamGamesPrefix();
// The chosen bottle's settings file; without a CrossOver bottle, the one of the Wine bottle of the Steam games.
Path bottleConfigURL();
// Before a write of the switches: a Wine bottle made before bottles kept a settings file gets one, so the write
// reaches it (whisky::makeMissingBottleConfig); any other file is left as it is.
void makeMissingWineBottleConfig(const Path& config);
Path steamExecutable();

// The Windows user folder of the chosen bottle: a "crossover" folder first, else the first that is not a
// public one; "crossover" when there is none.
std::string discoverWindowsUser();
// The same in another bottle or Wine prefix.
std::string discoverWindowsUser(const Path& bottle);

// The existing Steam folders: the chosen bottle's, then those of the Whisky application's bottles; without a
// CrossOver bottle, then those of the Wine bottles.
std::vector<Path> steamRootDirectories();

// The default optimised game's settings file in the chosen bottle (existence not tested).
Path settingsURL();

// Whether the chosen bottle's Wine Mac driver is set to retina mode in its user.reg.
bool isBottleRetinaModeEnabled();

}  // namespace tolvane::app::CrossOverEngine
