/*
 * Replaces a file and confirms the new contents by reading them back, undoing work through the
 * caller's callbacks when a step fails.
 */
#include "core/patchers/VerifiedWrite.h"

#include <string>

namespace tolvane::patchers {

void writeVerified(FileSystem& files, const Path& file, std::string_view text, unsigned mode,
                   const std::function<void()>& restore, const std::function<void()>& mismatch) {
    try {
        files.writeAtomically(file, text, mode);
    } catch (...) {
        try {
            restore();
        } catch (...) {}
        throw;
    }
    std::string readBack;
    try {
        readBack = files.readText(file);
    } catch (...) {
        // Not guarded: an error thrown here replaces the read failure.
        restore();
        throw;
    }
    if (readBack != text) {
        restore();
        mismatch();
    }
}

}  // namespace tolvane::patchers
