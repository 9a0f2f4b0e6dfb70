#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the bottles tool that stands in for Whisky's where Whisky does not exist: its bottles are Wine
// prefixes, one folder each under the bottles folder, and it answers in the bar-separated tables the Whisky
// driver reads (WhiskyTable.h). Plain functions, shared by the tool and the tests that hold its output against
// the driver's reader.
namespace tolvane::app::whisky {

// The exit status of a "run" or "launch" that started no program: the bottle, its Steam or the program is not
// there, or wine could not be started. Any other status is the program's own (wine passes it on), so a game that
// ran and ended with a status that is not 0 is told apart from a launch that failed. The tool's last line says why.
inline constexpr int kProgramNotStarted = 125;

// The tool's engine: the first "wine" on a search path (":"-separated) that this user may execute.
std::optional<std::filesystem::path> wineOnSearchPath(std::string_view searchPath);

// Whether wineboot has made the folder a working Wine prefix: its system registry is there, and so is the
// Windows system (kernel32.dll) without which wine starts nothing. A wineboot that failed half-way leaves the
// registry alone.
bool isWinePrefix(const std::filesystem::path& folder);

// Whether a bottle may carry this name: a single folder name, valid UTF-8, that the table reader gives back
// exactly as the tool prints it (no bar, no "---", no line break, no space at either end), since every command
// names its bottle by the listed text.
bool isBottleName(std::string_view name);

struct WineBottle {
    std::string name;
    std::filesystem::path folder;
    friend bool operator==(const WineBottle&, const WineBottle&) = default;
};

// The prefixes of the bottles folder whose names and folders can be listed, by name in byte order. Folders that
// wineboot has not made (an empty folder, a folder of other files) are not bottles.
std::vector<WineBottle> wineBottles(const std::filesystem::path& bottlesFolder);

// The prefix of the named bottle, when the name is a bottle name and wineboot has made its folder.
std::optional<std::filesystem::path> wineBottleFolder(const std::filesystem::path& bottlesFolder,
                                                      std::string_view name);

// A text as a cell the table reader gives back as near to the text as a table allows: a bar becomes a broken
// bar, hyphens that would make "---" become Unicode hyphens, and a line break or other control character a space.
std::string tableCell(std::string_view text);

// One table line of cells that are already cells ("| a | b |").
std::string tableLine(const std::vector<std::string>& cells);

// The "list" answer: a header, its separator and one row per bottle (name, Windows version, folder).
std::string bottlesTable(const std::vector<WineBottle>& bottles);

// The bottle's settings file, in a CrossOver bottle's "cxbottle.conf" form, so the HUD and graphics switches
// write it as they write CrossOver's (backup and read-back included).
std::filesystem::path bottleConfigOf(const std::filesystem::path& prefix);

// The variables of the settings file's "[EnvironmentVariables]" section, which every program the tool starts in
// the bottle gets (MangoHud's among them); none when the file is missing or unreadable.
std::map<std::string, std::string> bottleVariables(const std::filesystem::path& prefix);

// The settings file of a bottle just made: an empty variables section for the switches to fill.
bool writeFreshBottleConfig(const std::filesystem::path& prefix);

// A bottle made before bottles kept a settings file has none, and the switches, which only edit a file that is
// there, would never reach it: when `config` is the settings file of a bottle of `bottlesFolder` and is missing,
// it is made as a new bottle's, so the write that follows goes through the same backup and read-back as every
// bottle write. A file that is there is never touched, nor anything outside the bottles. True when the file is
// there afterwards.
bool makeMissingBottleConfig(const std::filesystem::path& bottlesFolder, const std::filesystem::path& config);

// The Windows version a prefix's registry names ("Windows 10"), or "" when it names none.
std::string windowsVersionOf(const std::filesystem::path& prefix);

}  // namespace tolvane::app::whisky
