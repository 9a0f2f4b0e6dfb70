#pragma once

#include <filesystem>

namespace tolvane::app::importer {

// A program this system runs directly: a regular file with an execute bit whose ELF header makes it an
// executable (a fixed-address one, or a position-independent one that names a program interpreter). Shared
// libraries, objects and core files are not programs.
bool isNativeExecutable(const std::filesystem::path& file);

}  // namespace tolvane::app::importer
