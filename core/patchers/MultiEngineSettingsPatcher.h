#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/GameProfile.h"
#include "core/patchers/ConfigFormat.h"
#include "core/patchers/FileSystem.h"
#include "core/patchers/IniSectionEditor.h"

namespace tolvane::patchers {

using PatchOutput = MultiEnginePatchOutput;

// What one successful write of an INI or JSON settings file did.
struct ApplyReport {
    Path backupURL;
    std::vector<std::string> changedKeys;
    std::string engineLabel;  // "Unreal INI", "Creation INI", "RE Engine INI" or "JSON"

    // "Wrote 15 Unreal INI settings · backup GameUserSettings.ini.bak-..."
    std::string summary() const;

    friend bool operator==(const ApplyReport&, const ApplyReport&) = default;
};

// Writes a tuned profile into the INI settings file of an Unreal, Creation or RE engine game, or into a JSON
// settings document, with the safety rules of the XML writer: refused while the game runs, a timestamped
// backup first, an atomic write that keeps the file's permission bits, a read-back check, and the backup put
// back on failure.
struct MultiEngineSettingsPatcher {
    MultiEngineSettingsPatcher() = delete;

    // Throws PatchError or the file system's error. `ramGiB` is the Mac's memory in whole GiB.
    static ApplyReport apply(ConfigFormat format, const model::GameProfile& profile, const Path& settingsFile,
                             std::string_view gameName, std::int32_t ramGiB, bool isRunning,
                             FileSystem& files = localFileSystem());

    static PatchOutput patchUnrealINI(std::string_view text, const model::GameProfile& profile, std::int32_t ramGiB);
    static PatchOutput patchCreationINI(std::string_view text, const model::GameProfile& profile);
    static PatchOutput patchREEngineINI(std::string_view text, const model::GameProfile& profile);
    // Sets the "Resolution", "WindowMode" and "VSync" options of every group of the document's "data" array and
    // writes it back pretty-printed with sorted keys. Absent when the document has another shape or no such
    // option.
    static std::optional<PatchOutput> patchCyberpunkJSON(std::string_view text, const model::GameProfile& profile);
};

}  // namespace tolvane::patchers
