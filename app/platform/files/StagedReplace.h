#pragma once

#include <filesystem>
#include <system_error>

namespace tolvane::app::platform {

// Puts `staged` (a file or a folder in the same folder as `destination`) in the place of `destination` in one
// step, so there is never a moment without either the old or the new item: a file over a file or a missing
// destination is renamed, where either is a folder the two are exchanged (renameat2 RENAME_EXCHANGE) and the
// old item, now at `staged`, removed. Where the file system cannot exchange, the old item is moved aside for the
// moment the new one takes its place. On failure the old item stays where it was and `staged` is left to the caller.
std::error_code replaceWithStaged(const std::filesystem::path& staged, const std::filesystem::path& destination);

// The way of file systems that cannot exchange: the old item goes aside under a free name, the new one takes its
// place, and the old one goes; if the new one cannot be put in place, the old one comes back.
std::error_code replaceByMovingAside(const std::filesystem::path& staged, const std::filesystem::path& destination);

}  // namespace tolvane::app::platform
