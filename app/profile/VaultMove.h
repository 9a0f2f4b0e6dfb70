#pragma once

#include <filesystem>

namespace tolvane::app::gamer {

// Copies the saves vault at `oldRoot` into `newRoot`, leaving the old vault as it was: the ledger unless the new
// folder holds a non-empty one, each game folder and mirror file whose name the new folder lacks, and the save
// index unless the new folder has one, its records' `Latest` paths moved under the new root. Each item is copied
// beside its final name and renamed in whole, so a failed copy leaves nothing half-made that a later move would
// take for done. Nothing is copied when the two are the same folder or the new one lies inside the old.
// Returns false when an item that was to be copied could not be.
bool copyVaultContent(const std::filesystem::path& oldRoot, const std::filesystem::path& newRoot);

}  // namespace tolvane::app::gamer
