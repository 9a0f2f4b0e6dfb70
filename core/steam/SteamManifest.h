#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::steam {

enum class InstallState { Installed, Downloading, UpdateRequired, Unknown };

std::string_view rawValue(InstallState state);
std::optional<InstallState> installStateFromRaw(std::string_view raw);

// One installed application as its appmanifest_<id>.acf describes it.
struct SteamManifest {
    std::uint32_t appID = 0;
    std::string name;
    std::string installDir;
    std::uint64_t sizeOnDisk = 0;
    std::uint64_t stateFlags = 4;
    bool isInstalled = true;

    InstallState installState() const;

    friend bool operator==(const SteamManifest&, const SteamManifest&) = default;
};

// The value of the first key line anywhere in the text whose key matches, ignoring ASCII case.
std::optional<std::string> manifestValue(std::string_view acfText, std::string_view key);

// The most characters of a manifest's name or folder that are kept: a page shows no more, and any program in the
// bottle can write the file.
inline constexpr std::size_t kLongestManifestText = 256;

// Absent without a 32-bit decimal appid or a non-empty name. The name and the folder keep their first
// kLongestManifestText characters.
std::optional<SteamManifest> parseSteamManifest(std::string_view acfText);

json::JsonValue toJson(const SteamManifest& manifest);

}  // namespace tolvane::steam
