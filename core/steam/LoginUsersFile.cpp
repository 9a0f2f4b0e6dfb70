/*
 * Switches offline mode in the accounts file on disk: lock, read, check that the text is
 * understood, patch in memory, then write. Each step that cannot go on returns its own result, and
 * the file is written only when the patched text differs.
 */
#include "core/steam/LoginUsersFile.h"

#include <exception>
#include <string>

#include "core/patchers/AsideCopy.h"
#include "core/steam/LoginUsersOfflineMode.h"
#include "core/steam/TextVdf.h"

namespace tolvane::steam {

OfflineModeWrite writeOfflineMode(patchers::FileSystem& files, const std::filesystem::path& loginUsers, bool offline,
                                  const std::function<bool()>& steamIsRunning) {
    if (steamIsRunning()) return OfflineModeWrite::SteamRunning;
    // Taken before the read and held until return, so the text patched is the text replaced.
    const auto lock = files.lockForWriting(loginUsers);
    std::string text;
    try {
        text = files.readText(loginUsers);
    } catch (const std::exception&) {
        return OfflineModeWrite::Unreadable;
    }
    if (!readsAsWholeTextVdf(text)) {
        try {
            patchers::copyAsideOnce(loginUsers, files);
        } catch (const std::filesystem::filesystem_error&) {
            // Refused all the same: the file itself is untouched.
        }
        return OfflineModeWrite::NotUnderstood;
    }
    const std::string patched = patchingOfflineMode(text, offline);
    if (patched == text) return OfflineModeWrite::AlreadySet;
    // Steam may have started since the first check.
    if (steamIsRunning()) return OfflineModeWrite::SteamRunning;
    try {
        // When the present permission bits cannot be had, 0644 is used.
        files.writeAtomically(loginUsers, patched, files.permissions(loginUsers).value_or(0644));
    } catch (const std::exception&) {
        return OfflineModeWrite::WriteFailed;
    }
    return OfflineModeWrite::Written;
}

}  // namespace tolvane::steam
