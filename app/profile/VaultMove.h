#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolvane::app::gamer {

// Copies the saves vault at `oldRoot` into `newRoot`, leaving the old vault as it was: the ledger unless the new
// folder holds a non-empty one, each game folder and mirror file whose name the new folder lacks, and the save
// index unless the new folder has one, its records' `Latest` paths moved under the new root. Each item is copied
// beside its final name and renamed in whole, so a failed copy leaves nothing half-made that a later move would
// take for done; every copied item is then read back against its original. Nothing is copied when the two are
// the same folder.
// Answers why the vault cannot move there, or nothing when the new folder holds the whole vault: a new folder
// inside the old one is refused (the vault would be copied into itself and the move would leave the ledger
// behind), and so is a copy that failed or did not read back the same.
std::optional<std::string> copyVaultContent(const std::filesystem::path& oldRoot, const std::filesystem::path& newRoot);

}  // namespace tolvane::app::gamer
