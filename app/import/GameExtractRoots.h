#pragma once

#include <filesystem>
#include <vector>

namespace tolvane::app::importer {

// Every folder the import unpacks archives into: "GOG Games" in the plain Wine prefix's drive C and in the
// CrossOver bottle's.
std::vector<std::filesystem::path> gameExtractRoots();

}  // namespace tolvane::app::importer
