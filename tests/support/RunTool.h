#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane::testing {

// Runs a program found on PATH with an argument list (no shell) in `directory` and waits for it. Returns
// its exit status, or -1 when it could not be started or did not exit normally.
int runTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory);
// The same, with the program's standard output written to the file `output` (created or replaced).
int runTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
            const std::filesystem::path& output);

}  // namespace tolvane::testing
