#include "core/patchers/WholeSettings.h"

#include "core/patchers/AsideCopy.h"

namespace tolvane::patchers {

void requireWholeSettings(const Path& file, std::string_view text, BomRule bom, TrimRule trim, PatchTarget target,
                          FileSystem& files) {
    if (readsAsWholeSettings(text, bom, trim)) return;
    Path aside;
    try {
        aside = copyAsideOnce(file, files).file;
    } catch (const std::filesystem::filesystem_error&) {
        // The refusal stands without a copy: the file itself is untouched.
    }
    throw PatchError::notUnderstood(target, std::move(aside));
}

}  // namespace tolvane::patchers
