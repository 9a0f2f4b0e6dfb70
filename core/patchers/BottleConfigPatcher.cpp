/*
 * Builds the variable lists for graphics and HUD settings and writes them into a bottle's
 * configuration file. The file writers end in applyEdit, which locks, reads, checks, backs up,
 * edits and writes with verification, in that order. The application's writers pass their pairs to
 * patchEnvironmentVariables, while apply_hud uses the patch_hud edit. Nothing is kept between
 * calls: what they share is the file, its lock and its backup.
 */
#include "core/patchers/BottleConfigPatcher.h"

#include <functional>

#include "core/patchers/EnvironmentSection.h"
#include "core/patchers/HUDVariables.h"
#include "core/patchers/TextLines.h"
#include "core/patchers/VerifiedWrite.h"
#include "core/patchers/WholeSettings.h"

namespace tolvane::patchers {
namespace {

// A backend other than dxmt and dxvk is written as "d3dmetal", so a new enumerator needs its own
// case to get another text.
std::string_view backendText(model::GraphicsBackendID backend) {
    switch (backend) {
    case model::GraphicsBackendID::dxmt: return "dxmt";
    case model::GraphicsBackendID::dxvk: return "dxvk";
    default: return "d3dmetal";
    }
}

// The guarded write both editors share. `edit` turns the file's text into the new text; `target` words the
// refusals.
void applyEdit(const Path& configFile, bool isRunning, std::string_view gameName, PatchTarget target,
               const std::function<std::string(std::string_view)>& edit, FileSystem& files) {
    if (!files.exists(configFile)) throw PatchError::fileMissing(target, std::string(gameName));
    if (isRunning) throw PatchError::gameRunning(target, std::string(gameName));
    const auto lock = files.lockForWriting(configFile);
    // Checked again because the file may have gone between the first check and getting the lock.
    if (!files.exists(configFile)) throw PatchError::fileMissing(target, std::string(gameName));

    // Read under the lock, so the edit starts from what the previous locked writer left; a restore
    // puts this same string back.
    const std::string original = files.readText(configFile);
    // Comes before the backup and the write, so a text refused here by an exception reaches
    // neither. The application's rules apply to both editors, apply_hud's included.
    requireWholeSettings(configFile, original, kApplicationSectionRules.bom, kApplicationSectionRules.trim, target,
                         files);
    files.copyExclusively(configFile, bottleBackupPath(configFile));  // false: the first backup stays
    const std::string updated = edit(original);
    // Taken before the write and used again by the restore, so both keep the same permission bits;
    // kDefaultMode stands in when there is no value.
    const unsigned mode = files.permissions(configFile).value_or(kDefaultMode);
    writeVerified(
        files, configFile, updated, mode,
        [&] {
            // A failed restore gets its own error, so a caller can tell it from a mismatch after
            // which the earlier text is back.
            try {
                files.writeAtomically(configFile, original, mode);
            } catch (const std::exception& failure) {
                throw PatchError::restoreFailed(target, failure.what());
            }
        },
        [target] { throw PatchError::verificationFailed(target); });
}

}  // namespace

Path bottleBackupPath(const Path& configFile) {
    // A path ending in a slash has an empty file name, so "bottle/" gives
    // "bottle/cxbottle.conf.tolvane-backup".
    const std::string name = configFile.filename().string();
    return configFile.parent_path() / ((name.empty() ? std::string("cxbottle.conf") : name) + ".tolvane-backup");
}

SettingPairs BottleConfigPatcher::graphicsVariables(model::GraphicsBackendID backend, std::int64_t refreshRateHz,
                                                    bool enableMetalFX, bool enableMetal4, bool enableSpatialUpscale,
                                                    bool advertiseAVX) {
    // There are only two steps: 144 Hz gives 120, while 90 Hz gives 60. Each entry ends in its own
    // ";", so the next can be appended directly.
    std::string dxmtConfig = std::string("d3d11.preferredMaxFrameRate=") + (refreshRateHz >= 100 ? "120" : "60") + ";";
    if (enableSpatialUpscale) dxmtConfig += "d3d11.metalSpatialUpscaleFactor=1.33;";
    // The order matters for variables the section does not have yet: the editor adds them in the
    // order of this list.
    SettingPairs pairs = {
        {"WINEMSYNC", "1"},
        {"WINEESYNC", "0"},
        {"CX_GRAPHICS_BACKEND", std::string(backendText(backend))},
        {"D3DM_VENDOR_ID", "0x106b"},
        {"D3DM_ENABLE_METALFX", enableMetalFX ? "1" : "0"},
        {"D3DM_MTL4", enableMetal4 ? "1" : "0"},
        {"DXMT_CONFIG", dxmtConfig},
        {"DXMT_METALFX_SPATIAL_SWAPCHAIN", enableSpatialUpscale ? "1" : "0"},
    };
    if (advertiseAVX) pairs.emplace_back("ROSETTA_ADVERTISE_AVX", "1");
    return pairs;
}

SettingPairs BottleConfigPatcher::hudVariables(bool visible, bool compact, bool keepLoggingEnabled,
                                               const Path& frameLogFolder) {
    SettingPairs pairs = hud_variables(visible, compact, keepLoggingEnabled, HUDLayout::Application);
    // If a name were in both lists, the MangoHud value would win, since the editor keeps the last
    // value of a repeated key.
    const SettingPairs mangohud = mangohud_variables(visible, compact, keepLoggingEnabled, frameLogFolder);
    pairs.insert(pairs.end(), mangohud.begin(), mangohud.end());
    return pairs;
}

std::string BottleConfigPatcher::patchEnvironmentVariables(std::string_view text, const SettingPairs& updates) {
    return patch_environment_variables(text, updates, kApplicationSectionRules);
}

std::optional<std::string> BottleConfigPatcher::value(std::string_view key, std::string_view text) {
    return value_of(text, key, kApplicationSectionRules);
}

// The core library's reader answers for every text, so its rules decide.
HUDState BottleConfigPatcher::readHUDState(std::string_view text) { return read_hud_state(text, kLibrarySectionRules); }

GraphicsState BottleConfigPatcher::readGraphicsState(std::string_view text) {
    // The qualifier is needed: an unqualified name would find this member, which takes one
    // argument, and not the free function.
    return patchers::readGraphicsState(text, kApplicationSectionRules);
}

// Runs the same text edit as apply_hud but touches no file; applyHUD differs from both in writing
// the application's layout.
std::string BottleConfigPatcher::patch(std::string_view configText, bool hudVisible, bool compact,
                                       bool keepLoggingEnabled) {
    return patch_hud(configText, hudVisible, compact, keepLoggingEnabled);
}

void BottleConfigPatcher::applyEnvironmentVariables(const SettingPairs& updates, const Path& configFile, bool isRunning,
                                                    std::string_view gameName, FileSystem& files) {
    applyEdit(
        configFile, isRunning, gameName, PatchTarget::bottleConfig,
        [&](std::string_view text) { return patchEnvironmentVariables(text, updates); }, files);
}

void BottleConfigPatcher::applyHUD(bool visible, bool compact, const Path& configFile, bool isRunning,
                                   std::string_view gameName, FileSystem& files) {
    // keepLoggingEnabled is true even when the overlay is hidden, and the frame log folder stays
    // at its empty default.
    applyEnvironmentVariables(hudVariables(visible, compact, true), configFile, isRunning, gameName, files);
}

void BottleConfigPatcher::applyGraphicsAndHUD(model::GraphicsBackendID backend, std::int64_t refreshRateHz,
                                              bool enableMetalFX, bool enableMetal4, bool enableSpatialUpscale,
                                              bool advertiseAVX, bool hudVisible, bool hudCompact,
                                              const Path& frameLogFolder, const Path& configFile, bool isRunning,
                                              std::string_view gameName, FileSystem& files) {
    SettingPairs updates =
        graphicsVariables(backend, refreshRateHz, enableMetalFX, enableMetal4, enableSpatialUpscale, advertiseAVX);
    const SettingPairs hud = hudVariables(hudVisible, hudCompact, true, frameLogFolder);
    // Joining the lists puts both groups into one locked and verified write, so a restore also
    // takes both back together.
    updates.insert(updates.end(), hud.begin(), hud.end());
    applyEnvironmentVariables(updates, configFile, isRunning, gameName, files);
}

void apply_hud(const Path& configFile, bool overlayVisible, bool compact, bool isRunning, std::string_view gameName,
               FileSystem& files) {
    // Turns file system errors into PatchError, so callers have one type to catch;
    // applyEnvironmentVariables lets them through as they are.
    try {
        applyEdit(
            configFile, isRunning, gameName, PatchTarget::bottleHUD,
            [&](std::string_view text) { return patch_hud(text, overlayVisible, compact, true); }, files);
    } catch (const std::filesystem::filesystem_error& error) {
        throw PatchError::io(error.what());
    }
}

}  // namespace tolvane::patchers
