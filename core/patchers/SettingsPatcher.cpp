/*
 * Carries a profile into a game's XML settings file and can bring an earlier file back. apply()
 * runs in a fixed order: refuse, lock, read, edit in memory, back up, write and verify, then set
 * the final permissions. What can be refused is refused before the file is touched, and from the
 * backup onwards a failed write leads back through restoreAfterFailedWrite. The restore methods
 * share atomicRestore with that path and differ in how the backup and the permission bits are
 * chosen.
 */
#include "core/patchers/SettingsPatcher.h"

#include <cstdint>
#include <limits>

#include "core/patchers/SettingsBackups.h"
#include "core/patchers/TextLines.h"
#include "core/patchers/VerifiedWrite.h"
#include "core/patchers/WholeSettings.h"
#include "core/patchers/WholeXml.h"
#include "core/patchers/WriteSummary.h"

namespace tolvane::patchers {
namespace {

constexpr unsigned kOwnerWrite = 0200;
constexpr unsigned kAnyWrite = 0222;

// Accepts 1 to 2147483647 in both directions, so narrowing to 32 bits cannot change the value.
bool fitsLibraryCall(const PixelSize& size) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return size.width >= 1 && size.height >= 1 && size.width <= kMax && size.height <= kMax;
}

}  // namespace

std::string FileWriteReport::summary() const {
    std::vector<std::string> notes;
    if (!missingKeys.empty()) notes.push_back("missing keys: " + joined(missingKeys, ", "));
    if (screenNote) notes.push_back(*screenNote);
    // Missing keys and the screen note travel as notes. A report from apply() has no missing keys,
    // because that case throws there.
    return writeSummary(changedKeys.size(), {}, notes, backupURL);
}

void restoreAfterFailedWrite(const Path& backup, const Path& target, unsigned mode, FileSystem& files) {
    try {
        atomicRestore(backup, target, mode, files);
    } catch (const std::exception& failure) {
        throw PatchError::restoreFailed(PatchTarget::gameSettings, failure.what(), backup);
    }
}

PatchResult SettingsPatcher::patch(std::string_view xml, const model::GameProfile& profile,
                                   std::optional<PixelSize> fullScreen, bool preserveUpscaler) {
    const XmlProfileSettings settings{profile.resolution, profile.upscaleMode, profile.qualityTier};
    if (!preserveUpscaler) {
        // The core library receives the size as two 32-bit numbers and takes it only when both are positive.
        const std::optional<PixelSize> passed = fullScreen && fitsLibraryCall(*fullScreen) ? fullScreen : std::nullopt;
        return patch_xml(xml, settings, passed);
    }
    // This path receives the size as given, without the 32-bit check.
    return patchGraphicsXml(xml, settings, fullScreen, true);
}

FileWriteReport SettingsPatcher::apply(const model::GameProfile& profile, const Path& settingsFile,
                                       std::string_view gameName, std::optional<PixelSize> fullScreen, bool isRunning,
                                       bool preserveUpscaler, FileSystem& files) {
    if (!files.exists(settingsFile)) throw PatchError::fileMissing(PatchTarget::gameSettings, std::string(gameName));
    if (isRunning) throw PatchError::gameRunning(PatchTarget::gameSettings, std::string(gameName));
    const auto lock = files.lockForWriting(settingsFile);
    // Checked again because the file may have disappeared while this call waited for the lock.
    if (!files.exists(settingsFile)) throw PatchError::fileMissing(PatchTarget::gameSettings, std::string(gameName));

    const std::optional<unsigned> mode = files.permissions(settingsFile);
    const unsigned restoreMode = mode.value_or(kDefaultMode);
    // The owner's write bit is added to the old mode, so a file that was 0444 ends as 0644.
    // restoreMode keeps the exact old bits for the case where the old file is put back.
    const unsigned finalMode = mode ? (*mode | kOwnerWrite) : kDefaultMode;
    // 0444 shares no bit with 0222 and counts as locked; 0644 does not. An unknown mode counts as
    // not locked.
    const bool wasLocked = mode && (*mode & kAnyWrite) == 0;

    const std::string original = files.readText(settingsFile);
    // The text is read and judged under the lock, so the edit starts from what the previous writer
    // left.
    if (!readsAsWholeXml(original)) refuseNotUnderstood(settingsFile, PatchTarget::gameSettings, files);
    PatchResult edit = patch(original, profile, fullScreen, preserveUpscaler);
    // Thrown before createBackup, so a refused edit leaves neither a backup nor a changed file.
    if (!edit.missingKeys.empty()) throw PatchError::missingKeys(edit.missingKeys);

    const Path backup = createBackup(settingsFile, files);
    try {
        files.setPermissions(settingsFile, kDefaultMode);
    } catch (...) {
        // The contents have not been changed yet, so the new backup has no use and would just
        // become the latest one.
        files.remove(backup);
        throw;
    }
    // The first callback puts the old file back with its old permissions, the second reports the
    // failed verification. Both may run only during this call, as the first refers to local
    // variables.
    writeVerified(
        files, settingsFile, edit.patchedXML, kDefaultMode,
        [&] { restoreAfterFailedWrite(backup, settingsFile, restoreMode, files); },
        [] { throw PatchError::verificationFailed(PatchTarget::gameSettings); });
    // The new text is already confirmed, so a failure to set the bits must not make the write look
    // failed.
    try {
        files.setPermissions(settingsFile, finalMode);
    } catch (const std::filesystem::filesystem_error&) {}
    return FileWriteReport{backup, std::move(edit.changedKeys), {}, wasLocked, std::move(edit.screenNote)};
}

// The settings file itself need not exist; only the backup must. The caller supplies the bits
// because the backup's own are not consulted.
void SettingsPatcher::restoreBackup(const Path& backup, const Path& settingsFile, std::string_view gameName,
                                    unsigned permissions, bool isRunning, FileSystem& files) {
    if (isRunning) throw PatchError::gameRunning(PatchTarget::gameSettings, std::string(gameName));
    if (!files.exists(backup)) throw PatchError::noBackup(std::string(gameName));
    const auto lock = files.lockForWriting(settingsFile);
    atomicRestore(backup, settingsFile, permissions, files);
}

std::optional<Path> SettingsPatcher::latestBackup(const Path& settingsFile, FileSystem& files) {
    return patchers::latestBackup(settingsFile, files);
}

Path SettingsPatcher::restoreLatestBackup(const Path& settingsFile, std::string_view gameName, bool isRunning,
                                          FileSystem& files) {
    if (isRunning) throw PatchError::gameRunning(PatchTarget::gameSettings, std::string(gameName));
    // The namespace is spelled out because the member of the same name hides the free function.
    // The backup survives the restore, so a second call picks the same one unless a newer one has
    // appeared.
    const std::optional<Path> backup = patchers::latestBackup(settingsFile, files);
    if (!backup) throw PatchError::noBackup(std::string(gameName));
    const auto lock = files.lockForWriting(settingsFile);
    atomicRestore(*backup, settingsFile, kDefaultMode, files);
    return *backup;
}

std::optional<PixelSize> SettingsPatcher::clampedFullScreenDimensionsIfOversized(std::string_view profileResolution,
                                                                                 PixelSize logicalDisplay) {
    const std::optional<PixelSize> wanted = readResolution(profileResolution, ResolutionRule::Clamp);
    // An absent result covers both unreadable text and a size that fits, so callers cannot tell
    // the two apart.
    if (!wanted) return std::nullopt;
    // One oversized direction is enough to return the whole display size: on 1512 by 982,
    // "1280x1000" gives 1512 by 982 while "1280x720" gives nothing. An equal size fits.
    if (logicalDisplay.width < wanted->width || logicalDisplay.height < wanted->height) return logicalDisplay;
    return std::nullopt;
}

}  // namespace tolvane::patchers
