#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/GameProfile.h"
#include "core/patchers/FileSystem.h"
#include "core/patchers/PatchError.h"
#include "core/patchers/Resolution.h"
#include "core/patchers/XmlSettingsPatch.h"

namespace tolvane::patchers {

// What one successful write of a settings file did.
struct FileWriteReport {
    Path backupURL;
    std::vector<std::string> changedKeys;
    std::vector<std::string> missingKeys;
    bool wasLocked = false;  // the file had no write permission bit before the write
    std::optional<std::string> screenNote;

    // "Wrote 19 settings · full screen 1512x982 points, FSR Balanced · backup system.xml.bak-..."
    std::string summary() const;

    friend bool operator==(const FileWriteReport&, const FileWriteReport&) = default;
};

// Writes a tuned profile into a game's XML graphics settings file safely: refused while the game runs, the file
// backed up beside itself first, written atomically, read back, and put back from the backup on any failure.
// Writers of one file are serialised. All operations block the calling thread.
struct SettingsPatcher {
    SettingsPatcher() = delete;

    // The edited text: the core library's edit unless the upscaler is to stay, then the application's own.
    static PatchResult patch(std::string_view xml, const model::GameProfile& profile,
                             std::optional<PixelSize> fullScreen, bool preserveUpscaler);

    // Throws PatchError or the file system's error (std::filesystem::filesystem_error).
    static FileWriteReport apply(const model::GameProfile& profile, const Path& settingsFile, std::string_view gameName,
                                 std::optional<PixelSize> fullScreen, bool isRunning, bool preserveUpscaler,
                                 FileSystem& files = localFileSystem());

    // Puts `backup` back over `settingsFile` with permission bits `permissions`.
    static void restoreBackup(const Path& backup, const Path& settingsFile, std::string_view gameName,
                              unsigned permissions, bool isRunning, FileSystem& files = localFileSystem());

    static std::optional<Path> latestBackup(const Path& settingsFile, FileSystem& files = localFileSystem());

    // Puts the newest backup back (the file is left readable and writable by its owner) and returns it.
    static Path restoreLatestBackup(const Path& settingsFile, std::string_view gameName, bool isRunning,
                                    FileSystem& files = localFileSystem());

    // The display's size when the profile's resolution is larger than the display in either direction.
    static std::optional<PixelSize> clampedFullScreenDimensionsIfOversized(std::string_view profileResolution,
                                                                           PixelSize logicalDisplay);
};

// Puts `backup` over `target` after a write whose new text is in place; a failure becomes
// PatchError::restoreFailed, which names the backup that still holds the previous file.
void restoreAfterFailedWrite(const Path& backup, const Path& target, unsigned mode, FileSystem& files);

}  // namespace tolvane::patchers
