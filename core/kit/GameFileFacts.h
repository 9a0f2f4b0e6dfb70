#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers that turn an imported game's files into facts for its metadata record. None of them fails: an
// unreadable folder, file or property list gives an absent value, 0 or a default.
namespace tolvane::kit {

// Surrounding white space and line breaks removed; absent when nothing is left or the text reads "todo" or
// "unknown" in any letter case.
std::optional<std::string> cleanText(const std::optional<std::string>& text);

struct AutorunInfo {
    std::optional<std::string> label{};
    std::optional<std::string> iconRelativePath{};
    // The icon file, only when it exists, is an ".ico" and lies inside the autorun.inf's folder.
    std::optional<std::filesystem::path> resolvedIconPath{};

    friend bool operator==(const AutorunInfo&, const AutorunInfo&) = default;
};

// The first autorun.inf (any letter case, hidden files skipped) in the folders, in their order, that names a
// label or an icon. Read as UTF-8, else as Latin-1.
std::optional<AutorunInfo> parseAutorun(const std::vector<std::filesystem::path>& folders);

struct MacAppBundleInfo {
    std::optional<std::string> displayName{};
    std::optional<std::string> version{};
    std::optional<std::string> copyright{};
    std::optional<std::string> developerHint{};

    friend bool operator==(const MacAppBundleInfo&, const MacAppBundleInfo&) = default;
};

// The bundle's "Contents/Info.plist", XML or binary; absent when it is not a readable dictionary.
std::optional<MacAppBundleInfo> parseMacAppInfo(const std::filesystem::path& bundle);

struct EngineFingerprint {
    std::string graphicsAPI{};
    std::optional<std::string> engineHint{};

    friend bool operator==(const EngineFingerprint&, const EngineFingerprint&) = default;
};

// The graphics interface and engine of a Windows game, from the names of the target and of the first 120 entries
// of its folder, and the first 6 MiB of an ".exe" target's bytes.
EngineFingerprint fingerprintWindowsGame(const std::filesystem::path& target,
                                         const std::optional<std::filesystem::path>& gameDirectory);

// Logical bytes: the source image's size when it has one, else the target's alone when there is no game folder
// or the folder is a Downloads or Desktop folder or /Applications, else the sum over the first 2,500 entries
// of the folder's recursive walk (hidden files skipped, symbolic links not followed).
std::uint64_t computeGameSize(const std::filesystem::path& target,
                              const std::optional<std::filesystem::path>& gameDirectory,
                              const std::optional<std::filesystem::path>& sourceImage);

// A publisher named by a well-known folder in the path ("/ubisoft/" gives "Ubisoft").
std::optional<std::string> inferDeveloperFromPath(std::string_view targetPath);

// The first year of 1990 to 2039 written in the text, digits anywhere.
std::optional<int> extractYear(const std::optional<std::string>& text);

// The readable label of a source extension ("iso" gives ".ISO Disc Image"), absent for an extension outside the
// table, for which the game's kind decides.
std::optional<std::string> formatLabelForExtension(std::string_view extension);

}  // namespace tolvane::kit
