/*
 * Sweeps leftover temporary files from the given folders and adds up the counts removed.
 */
#include "app/files/StaleTemporaries.h"

#include <system_error>

#include "core/patchers/FileSystem.h"

namespace tolvane::app::statefiles {

namespace fs = std::filesystem;

int removeStaleTemporariesWithin(const std::vector<WrittenFolder>& folders, std::chrono::seconds olderThan) {
    int removed = 0;
    for (const WrittenFolder& written : folders) {
        std::error_code error;
        // symlink_status does not follow links, so a listed folder that is itself a link is
        // skipped, like a missing one.
        if (!fs::is_directory(fs::symlink_status(written.folder, error))) continue;
        removed += patchers::removeStaleTemporaries(written.folder, olderThan);
        if (written.depth == 0) continue;
        fs::recursive_directory_iterator it(written.folder, fs::directory_options::skip_permission_denied, error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
            // Separate from the walk's own error, so one unreadable entry is passed over without
            // ending the loop.
            std::error_code entryError;
            if (!it->is_directory(entryError) || it->is_symlink(entryError)) continue;
            removed += patchers::removeStaleTemporaries(it->path(), olderThan);
            // Direct children have depth 0. With a limit of 2, a child is entered (0 + 1 < 2),
            // while a grandchild is swept but not entered (1 + 1 = 2).
            if (it.depth() + 1 >= written.depth) it.disable_recursion_pending();
        }
    }
    return removed;
}

}  // namespace tolvane::app::statefiles
