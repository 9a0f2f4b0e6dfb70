#pragma once

#include <functional>
#include <string_view>

#include "core/patchers/FileSystem.h"

namespace tolvane::patchers {

// The permission bits a settings file is written with when it has none to keep (it is new, or they cannot be read).
inline constexpr unsigned kDefaultMode = 0644;

// Writes `text` over `file` atomically with permission bits `mode`, reads it back and compares.
// - The write fails: the file still holds its previous contents (the write is atomic); `restore` runs to put
//   back what an earlier step changed (its own failure is ignored) and the write's failure is rethrown.
// - The read-back fails or differs: the new text is in place, so `restore` must put the previous contents
//   back; it throws its own error when it cannot. Then the read failure is rethrown, or `mismatch` throws.
void writeVerified(FileSystem& files, const Path& file, std::string_view text, unsigned mode,
                   const std::function<void()>& restore, const std::function<void()>& mismatch);

}  // namespace tolvane::patchers
