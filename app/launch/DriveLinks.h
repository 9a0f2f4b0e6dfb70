#pragma once

#include <filesystem>

// Drive letters in a bottle for volumes mounted outside it, so a game on a mounted disc or image can be run by
// a Windows path.
namespace tolvane::app::launch {

// Links the volume as the first free letter from "d:" to "w:" in the bottle's "dosdevices" folder, unless a
// drive link there already reaches it (by its resolved path or its path as given). Letters are compared without
// regard to case; nothing happens without the folder or when every letter is taken. Errors are ignored.
void ensureDriveLink(const std::filesystem::path& devicesFolder, const std::filesystem::path& volume);

// The same in the chosen CrossOver bottle.
void ensureBottleDriveLink(const std::filesystem::path& volume);

}  // namespace tolvane::app::launch
