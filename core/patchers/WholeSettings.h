#pragma once

#include <string_view>

#include "core/patchers/FileSystem.h"
#include "core/patchers/PatchError.h"
#include "core/patchers/TextLines.h"

namespace tolvane::patchers {

// The refusal of an editor given a file it does not understand whole: the file is left as it is, a copy of it
// is set aside, and PatchError::notUnderstood is thrown.
[[noreturn]] void refuseNotUnderstood(const Path& file, PatchTarget target, FileSystem& files);

// Lets a line editor go on only with a file it understands whole (readsAsWholeSettings), else refuses.
// `text` is the file's contents.
void requireWholeSettings(const Path& file, std::string_view text, BomRule bom, TrimRule trim, PatchTarget target,
                          FileSystem& files);

}  // namespace tolvane::patchers
