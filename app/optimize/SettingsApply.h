#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/optimize/SettingsTarget.h"
#include "core/model/GameProfile.h"
#include "core/patchers/FileSystem.h"
#include "core/patchers/Resolution.h"
#include "core/patchers/SettingsPatcher.h"

namespace tolvane::app::optimize {

struct ApplyOptions {
    bool fillScreen = false;                            // make the game fill the screen
    bool force = false;                                 // write without asking whether the game runs
    std::optional<patchers::PixelSize> fullScreenSize;  // a size chosen by the caller
    bool preserveUpscaler = false;
};

// What a settings write asks of the running system.
struct ApplyFacts {
    // The pixel size of the screen the game uses or will use, when it can be measured.
    std::function<std::optional<patchers::PixelSize>(const SettingsTarget&)> screenSize;
    std::function<bool()> bottleRetinaModeEnabled;
    std::function<bool(const SettingsTarget&)> isGameRunning;
    std::int32_t ramGiB = 0;
    patchers::FileSystem* files = &patchers::localFileSystem();
};

// The machine's physical memory in whole GiB.
std::int32_t installedMemoryGiB();

// The size written for full screen: the caller's, else with fill screen the measured one; without fill screen,
// for an XML game outside retina mode, the screen's size when the profile's resolution is larger than it.
std::optional<patchers::PixelSize> chosenFullScreenSize(const model::GameProfile& profile, const SettingsTarget& target,
                                                        const ApplyOptions& options,
                                                        std::optional<patchers::PixelSize> measured,
                                                        bool retinaModeEnabled);

// Writes the profile into the target's settings file with the writer its format needs (backup, atomic write,
// read-back check, restore on failure). An XML file must still parse after the write, else its backup is put
// back with the file's former permission bits and the write fails with the verification error. Writes to one
// file are serialised across the whole sequence. Throws the writers' errors.
patchers::FileWriteReport applyProfile(const model::GameProfile& profile, const SettingsTarget& target,
                                       const ApplyOptions& options, const ApplyFacts& facts);

}  // namespace tolvane::app::optimize
