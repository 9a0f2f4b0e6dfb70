#pragma once

#include <filesystem>
#include <vector>

#include "emu/registry/CoreDescriptor.h"

namespace zentaris::registry {

// Finds the program of every standalone entry of `cores`: for each entry, each root in order and each of the
// entry's program names in order, the first executable regular file (symbolic links followed) named like the
// program, or like it with ".AppImage" appended, is taken; else, when a folder is named like the program, the
// executable directly inside it named like the folder (ignoring case). An application name "X.app" is looked
// for as "X".
void find_standalone_engines(std::vector<CoreDescriptor>& cores, const std::vector<std::filesystem::path>& roots);

}  // namespace zentaris::registry
