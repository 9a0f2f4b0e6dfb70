#pragma once

#include <cstdint>
#include <filesystem>

// What stays of an unpacked archive: no link that leads outside it, and nothing that could turn the unpacked
// files against the user (device nodes, pipes, sockets, set-id programs), whoever ran the extractor.
namespace tolvane::app::platform {

// Removes every symbolic link below `folder` whose written destination, taken lexically, or whose fully
// resolved destination lies outside the folder (itself resolved). Nothing else changes. Never fails.
void sanitizeExtractedTree(const std::filesystem::path& folder);

struct SafetyPassReport {
    std::uint64_t entries = 0;       // files, folders and links that stayed
    std::uint64_t bytes = 0;         // the sizes of the files that stayed
    std::uint64_t removed = 0;       // links, device nodes, pipes, sockets and outside hard links taken out
    std::uint64_t setIdCleared = 0;  // files whose set-user-id or set-group-id bit was taken off
};

// The whole pass after unpacking: outward links as above, every device node, FIFO and socket, and every file
// hard-linked to a name outside the folder removed, every set-id bit cleared, in one walk that also counts
// what stayed. Never fails.
SafetyPassReport makeExtractedTreeSafe(const std::filesystem::path& folder);

// Removes an unpacked tree even where the archive made folders read-only. Never fails.
void removeUnpackedTree(const std::filesystem::path& folder);

}  // namespace tolvane::app::platform
