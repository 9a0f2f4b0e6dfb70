#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/EngineIdentity.h"
#include "core/patchers/BottleState.h"
#include "core/patchers/FileSystem.h"
#include "core/patchers/IniSectionEditor.h"
#include "core/patchers/PatchError.h"

// Switches a CrossOver bottle's graphics options and Metal HUD by rewriting variables of the
// "[EnvironmentVariables]" section of its "cxbottle.conf", and reads them back.
namespace tolvane::patchers {

// The one-time copy of the configuration made by the first write: "cxbottle.conf.tolvane-backup".
Path bottleBackupPath(const Path& configFile);

struct BottleConfigPatcher {
    BottleConfigPatcher() = delete;

    // Eight pairs (nine with AVX advertising): sync, graphics backend, Metal switches and DXMT settings.
    static SettingPairs graphicsVariables(model::GraphicsBackendID backend, std::int64_t refreshRateHz,
                                          bool enableMetalFX, bool enableMetal4, bool enableSpatialUpscale,
                                          bool advertiseAVX);
    // The Metal HUD's variables, then MangoHud's, its frame log written into `frameLogFolder`.
    static SettingPairs hudVariables(bool visible, bool compact, bool keepLoggingEnabled,
                                     const Path& frameLogFolder = {});
    static std::string patchEnvironmentVariables(std::string_view text, const SettingPairs& updates);
    static std::optional<std::string> value(std::string_view key, std::string_view text);
    static HUDState readHUDState(std::string_view text);
    static GraphicsState readGraphicsState(std::string_view text);
    // The core library's HUD edit (its own layout values).
    static std::string patch(std::string_view configText, bool hudVisible, bool compact, bool keepLoggingEnabled);

    // Writes `updates` into the file: refused when the file is missing or the game runs; the first write keeps
    // a backup; the write is atomic, keeps the file's permission bits and is read back; a mismatch puts the
    // previous text back. Writers of one file are serialised. Throws PatchError or the file system's
    // error (std::filesystem::filesystem_error).
    static void applyEnvironmentVariables(const SettingPairs& updates, const Path& configFile, bool isRunning,
                                          std::string_view gameName, FileSystem& files = localFileSystem());
    static void applyHUD(bool visible, bool compact, const Path& configFile, bool isRunning, std::string_view gameName,
                         FileSystem& files = localFileSystem());
    static void applyGraphicsAndHUD(model::GraphicsBackendID backend, std::int64_t refreshRateHz, bool enableMetalFX,
                                    bool enableMetal4, bool enableSpatialUpscale, bool advertiseAVX, bool hudVisible,
                                    bool hudCompact, const Path& frameLogFolder, const Path& configFile, bool isRunning,
                                    std::string_view gameName, FileSystem& files = localFileSystem());
};

// The core library's HUD write of a configuration file, with its own layout values and messages, through the
// same guarded write as the application's. Throws PatchError only (a failing file system too).
void apply_hud(const Path& configFile, bool overlayVisible, bool compact, bool isRunning, std::string_view gameName,
               FileSystem& files = localFileSystem());

}  // namespace tolvane::patchers
