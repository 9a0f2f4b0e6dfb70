/*
 * Stops a line editor before it touches a file it cannot fully account for, by throwing instead of
 * returning.
 */
#include "core/patchers/WholeSettings.h"

#include "core/patchers/AsideCopy.h"

namespace tolvane::patchers {

void refuseNotUnderstood(const Path& file, PatchTarget target, FileSystem& files) {
    Path aside;
    try {
        aside = copyAsideOnce(file, files).file;
    } catch (const std::filesystem::filesystem_error&) {
        // The refusal stands without a copy: the file itself is untouched.
    }
    // `aside` is still empty here when the copy failed with a filesystem_error; other exceptions
    // leave earlier.
    throw PatchError::notUnderstood(target, std::move(aside));
}

void requireWholeSettings(const Path& file, std::string_view text, BomRule bom, TrimRule trim, PatchTarget target,
                          FileSystem& files) {
    if (!readsAsWholeSettings(text, bom, trim)) refuseNotUnderstood(file, target, files);
}

}  // namespace tolvane::patchers
