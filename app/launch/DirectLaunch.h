#pragma once

#include <QString>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/stores/ExternalStoreGame.h"

// The rules of the launches that start a program directly rather than through Steam: which road an other
// store's game takes, the Wine arguments and environment of a classic 32-bit DirectX 9 program with its
// virtual desktop, and the game key a direct launch is timed under.
namespace tolvane::app::launch {

using Environment = std::map<std::string, std::string>;

enum class ExternalRoute {
    nativeProgram,  // a program of this system: started directly
    macPackage,     // a macOS application bundle: refused, it cannot run here
    wine,           // a Windows executable (or anything in a bottle) through CrossOver's Wine
    openFile,       // any other file: opened with its default application
    uri,            // the store's own launch address
    launcher,       // the store's launcher, opened or downloaded
    none,
};

struct ExternalRouteFacts {
    bool executableExists = false;
    bool isNativeProgram = false;
    bool crossOverInstalled = false;
    bool launchURIParses = false;
    bool launcherInstalled = false;
};

ExternalRoute externalRoute(const stores::ExternalStoreGame& game, const ExternalRouteFacts& facts);

// An ELF executable this user may run, or an AppImage (by its extension) that is executable.
bool isNativeProgram(const std::filesystem::path& file);

// The letters and digits of the title, at most 18 of them; "TolvaneClassic" when none are left.
QString virtualDesktopName(const QString& title);

// What Wine is given: a 32-bit program runs in a 1280x960 virtual desktop named after the title
// ("explorer", "/desktop=<name>,1280x960", the path); any other program is the path alone.
std::vector<std::string> wineArguments(const std::string& executable, bool is32Bit, const QString& title);

// What Wine is given for an imported game's target, by its extension (in any case): an installer package
// through "msiexec", "/i"; a batch file through "cmd", "/c"; a shortcut through "start", "/unix" (Wine's start
// takes a bare path beginning with "/" for one of its options); anything else as wineArguments says.
std::vector<std::string> importedGameWineArguments(const std::string& target, bool is32Bit, const QString& title);

// The last `count` non-empty lines of a program's error output (decoded as UTF-8, a broken sequence read as a
// replacement character), joined with line feeds. Every Unicode line break ends a line.
QString lastErrorLines(const std::string& errorOutput, int count = 6);

// The banner of a program that only macOS runs.
QString macOSProgramRefusal(const QString& title);

// The environment a program of this system starts with: the user's own, less the variables that steer this
// application (automation and development switches) and those it set on itself for its libraries (`setForItself`),
// which are not the program's to read.
Environment nativeProgramEnvironment(Environment ownEnvironment, const std::set<std::string>& setForItself);

// The launch environment of a classic 32-bit DirectX 9 program: Wine's own d3d9 and none of the Metal switches.
Environment classicDX9LaunchEnvironment(Environment launchEnvironment);

}  // namespace tolvane::app::launch
