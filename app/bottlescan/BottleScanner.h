#pragma once

#include <QString>

#include <filesystem>
#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "app/whisky/WineBottleRules.h"
#include "core/stores/ExternalStoreGame.h"

// Finds the standalone programs (games and applications) in the program folders of the CrossOver bottle in
// use and of the built-in bottle, leaving out installers, updaters, crash reporters, runtimes, Steam's own
// parts and Windows' tools.
namespace tolvane::app::BottleScanner {

struct SearchRoot {
    std::filesystem::path folder;
    QString engineLabel;
    QString bottle = {};  // the Wine bottle's name; empty in CrossOver's bottle

    bool operator==(const SearchRoot&) const = default;
};

// "Program Files", "Program Files (x86)" and "GOG Games" of the CrossOver bottle's drive_c (label
// "CrossOver"), then the same of the built-in bottle's (label "Tolvane Bottle"), then of each Wine bottle's
// (label "Wine"); only those that exist. A root of a Wine bottle, the built-in one among them, names its bottle.
std::vector<SearchRoot> searchRoots(const std::filesystem::path& crossOverDriveC,
                                    const std::filesystem::path& builtInDriveC,
                                    const std::vector<whisky::WineBottle>& wineBottles = {});

// The roots of the chosen CrossOver bottle and the built-in bottle; without a CrossOver bottle, the Wine bottles'
// as well, which stand in its place.
std::vector<SearchRoot> searchRoots();

// Walks the roots in order, four levels deep at most, hidden entries left out, and keeps the first program of
// each lower-cased name until `limit` are found; returns them sorted by name as the user's locale sorts,
// letter case ignored.
std::vector<WindowsProgram> findPrograms(const std::vector<SearchRoot>& roots, int limit);

std::vector<WindowsProgram> findPrograms(int limit);

// The programs that lie in none of the folders: the games the imports unpacked into a bottle are listed as
// imported games, not a second time among the bottle's programs.
std::vector<WindowsProgram> withoutProgramsIn(std::vector<WindowsProgram> programs,
                                              const std::vector<std::filesystem::path>& folders);

// The programs that do not lie in the install folder of one of the other stores' games, which that game's own
// row lists already. A folder given as a Windows path ("C:\...") is looked for in its bottle's drive_c under
// `bottlesFolder`.
std::vector<WindowsProgram> withoutStoreGames(std::vector<WindowsProgram> programs,
                                              const std::vector<stores::ExternalStoreGame>& games,
                                              const std::filesystem::path& bottlesFolder);

}  // namespace tolvane::app::BottleScanner
