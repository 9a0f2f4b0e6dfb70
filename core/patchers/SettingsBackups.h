#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/patchers/FileSystem.h"

// Backups of game settings files, kept beside the file as "<name>.bak-yyyyMMdd-HHmmss.SSS" (local time), with
// "-1", "-2", ... appended when the name is taken. Backups are never pruned or overwritten.
namespace tolvane::patchers {

// The local date and time of `when` as "yyyyMMdd-HHmmss.SSS", independent of the user's locale.
std::string backupStamp(std::chrono::system_clock::time_point when);

// Copies `settingsFile` to the first free backup name of this moment. Each name is created exclusively, so
// two writers never share or overwrite a backup. Returns the backup's location.
Path createBackup(const Path& settingsFile, FileSystem& files);

// Orders names as a file browser does: ASCII case ignored, runs of digits compared by their value.
// Negative, zero or positive like strcmp.
int naturalCompare(std::string_view a, std::string_view b);

// The newest backup beside `settingsFile` by natural name order, or absent.
std::optional<Path> latestBackup(const Path& settingsFile, FileSystem& files);

// Puts `backup` over `target` in one step, through a ".tolvane-restore-<UUID>" copy in the target's folder
// that is removed on every way out, and gives the target `mode`. The backup itself stays.
void atomicRestore(const Path& backup, const Path& target, unsigned mode, FileSystem& files);

}  // namespace tolvane::patchers
