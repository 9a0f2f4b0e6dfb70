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

// Sets the file aside (moved to its "unreadable-" name and logged, the start's banner names it) when it is a
// folder, larger than kLargestSettingsFile, unreadable or not settings text. A link to a file outside the
// folder is first replaced by a file of the same content, so that the linked file is never written. To run
// before anything reads the preferences, since QSettings keeps what it read.
void setAsideDamagedSettingsFile();

}  // namespace tolvane::app::Defaults
