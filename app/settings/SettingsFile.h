#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// The preferences' own file, which QSettings would read whatever it holds: a damaged file was merged into the
// preferences and written back, and a huge one was parsed whole before the first frame.
namespace tolvane::app::Defaults {

// Larger than any file of the application's preferences could grow.
inline constexpr std::uintmax_t kLargestSettingsFile = 4 * 1024 * 1024;

// Where QSettings keeps the preferences.
std::filesystem::path settingsFile();

// Whether the text has only the lines QSettings writes: sections, key=value pairs, comments and blank lines.
bool readsAsSettings(std::string_view text);

// Whether every value of settings text reads as QSettings writes it, within its own line: quotes closed, no line
// continued onto the next, a "@Type(" value closed. A value cut off partway (a file cut short, a line broken off)
// would take the lines after it into itself, and the next write would lose them.
bool holdsOnlyWholeValues(std::string_view text);

// Sets the file aside (moved to its "unreadable-" name and logged, the start's banner names it) when it is a
// folder, larger than kLargestSettingsFile, unreadable or not settings text; copies it aside (named the same way)
// when its lines read but not all its values do, since QSettings keeps what it can and writes that back. A link to a
// file outside the folder is first replaced by a file of the same content, so that the linked file is never written. To
// run before anything reads the preferences, since QSettings keeps what it read.
void setAsideDamagedSettingsFile();

}  // namespace tolvane::app::Defaults
