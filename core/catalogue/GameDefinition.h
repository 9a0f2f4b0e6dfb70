#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/CompatibilityStatus.h"
#include "core/json/JsonValue.h"
#include "core/model/EngineIdentity.h"
#include "core/model/TargetFacts.h"
#include "core/patchers/ConfigFormat.h"

namespace tolvane::catalogue {

// One title of the built-in catalogue.
struct GameDefinition {
    std::uint32_t appID = 0;
    std::string title;
    std::vector<std::string> processNames;
    patchers::ConfigFormat configFormat = patchers::ConfigFormat::none;
    // Below the bottle's "drive_c", with "{USER}" standing for the Windows user name.
    std::optional<std::string> relativeSettingsPath;
    model::TargetFacts facts;
    std::string recommendedNote;
    std::string engineName;
    std::string graphicsAPI;
    model::GraphicsBackendID recommendedBackend = model::GraphicsBackendID::recommended;
    std::int64_t minRamGiB = 0;
    bool nativeMacOSAvailable = false;
    bool nativeLinuxAvailable = false;
    CompatibilityStatus status = CompatibilityStatus::supported;

    bool supportsAutoSettings() const;
    // Whether the title has a native build for the system this program runs on, so it needs no Windows layer.
    bool hasNativeHostBuild() const;
    // The status badge on the title's card. A native port this system cannot run keeps the name of the system it
    // was made for, so it never reads as a build for this one.
    std::string_view statusBadge() const;

    // Where the settings file lies inside a bottle, whether or not it exists. Absent without a file path, for
    // paths that name a game folder or the registry, and for a user name that is not one plain path component
    // (empty, ".", "..", or holding a slash or backslash), so that the name can never lead out of the bottle.
    std::optional<std::filesystem::path> resolvedSettingsPath(const std::filesystem::path& bottle,
                                                              const std::string& windowsUser) const;

    // One member per field in field order; "relativeSettingsPath" left out when absent.
    json::JsonValue toJson() const;
    // Every member but "relativeSettingsPath" is required. Throws model::DecodeError.
    static GameDefinition fromJson(const json::JsonValue& value);

    friend bool operator==(const GameDefinition&, const GameDefinition&) = default;
};

}  // namespace tolvane::catalogue
