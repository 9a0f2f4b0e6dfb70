#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

namespace tolvane::app::statefiles {

// A folder the app writes into at any depth down to `depth` levels below it (0: the folder alone).
struct WrittenFolder {
    std::filesystem::path folder;
    int depth = 0;
};

// Removes the temporary files that our atomic writes leave when the process is killed between making one and
// renaming it (the local file system's own name pattern only, last changed more than `olderThan` ago) from each
// folder and the folders below it down to its depth; links to folders are not followed. The count removed.
int removeStaleTemporariesWithin(const std::vector<WrittenFolder>& folders, std::chrono::seconds olderThan);

}  // namespace tolvane::app::statefiles
