/*
 * Picks the needed keys out of a Steam appmanifest text and derives an install state from the flag
 * bits. Each lookup goes through manifestValue, which scans from the top again, so keys may come
 * in whatever order and at whatever block depth. Only the app id and the name are mandatory; the
 * other keys fall back to defaults. toJson writes the stored fields together with the derived
 * state.
 */
#include "core/steam/SteamManifest.h"

#include <limits>

#include "core/steam/TextVdf.h"
#include "core/text/Utf8.h"

namespace tolvane::steam {
namespace {

// Absent both when the key is missing and when its text is no plain decimal up to `maximum`, so a
// caller's default covers both cases.
std::optional<std::uint64_t> numberValue(std::string_view acfText, std::string_view key, std::uint64_t maximum) {
    const std::optional<std::string> value = manifestValue(acfText, key);
    if (!value) return std::nullopt;
    return parseUnsignedDecimal(trimVdfSpace(*value, LineBreaks::LineFeed), maximum);
}

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

std::string shownPart(const std::string& value) {
    return std::string(text::leadingCodePoints(value, kLongestManifestText));
}

}  // namespace

std::string_view rawValue(InstallState state) {
    switch (state) {
    case InstallState::Installed: return "installed";
    case InstallState::Downloading: return "downloading";
    case InstallState::UpdateRequired: return "updateRequired";
    case InstallState::Unknown: break;
    }
    return "unknown";
}

// Compares against rawValue, so the texts live in one place; a new state must join this list or it
// cannot be read back.
std::optional<InstallState> installStateFromRaw(std::string_view raw) {
    for (const InstallState state :
         {InstallState::Installed, InstallState::Downloading, InstallState::UpdateRequired, InstallState::Unknown}) {
        if (rawValue(state) == raw) return state;
    }
    return std::nullopt;
}

// The order of the tests decides: flags of exactly 4 mean installed, 6 (4 + 2) needs an update,
// and 0x406 is downloading because the 0xF00 mask is tested before both low bits.
InstallState SteamManifest::installState() const {
    if (stateFlags == 4) return InstallState::Installed;
    if ((stateFlags & 0xF00) != 0) return InstallState::Downloading;
    if ((stateFlags & 0x2) != 0) return InstallState::UpdateRequired;
    if ((stateFlags & 0x4) != 0) return InstallState::Installed;
    return InstallState::Unknown;
}

std::optional<std::string> manifestValue(std::string_view acfText, std::string_view key) {
    for (const std::string_view line : vdfLines(withoutByteOrderMark(acfText), LineBreaks::LineFeed)) {
        std::vector<std::string> tokens = quotedTokens(line);
        // A line with a single token, such as a block name, never matches, so a block named like
        // the key does not end the search.
        if (tokens.size() >= 2 && equalsIgnoringAsciiCase(tokens[0], key)) return std::move(tokens[1]);
    }
    return std::nullopt;
}

std::optional<SteamManifest> parseSteamManifest(std::string_view acfText) {
    const std::optional<std::uint64_t> appID = numberValue(acfText, "appid", std::numeric_limits<std::uint32_t>::max());
    if (!appID) return std::nullopt;
    std::optional<std::string> name = manifestValue(acfText, "name");
    if (!name || name->empty()) return std::nullopt;

    SteamManifest manifest;
    manifest.appID = static_cast<std::uint32_t>(*appID);
    manifest.name = shownPart(*name);
    manifest.installDir = shownPart(manifestValue(acfText, "installdir").value_or(""));
    manifest.sizeOnDisk = numberValue(acfText, "SizeOnDisk", kU64Max).value_or(0);
    manifest.stateFlags = numberValue(acfText, "StateFlags", kU64Max).value_or(4);
    manifest.isInstalled = manifest.stateFlags == 4;
    return manifest;
}

json::JsonValue toJson(const SteamManifest& manifest) {
    json::JsonValue out = json::JsonValue::object();
    out.add("appID", manifest.appID);
    out.add("name", manifest.name);
    out.add("installDir", manifest.installDir);
    out.add("sizeOnDisk", manifest.sizeOnDisk);
    out.add("stateFlags", manifest.stateFlags);
    out.add("isInstalled", manifest.isInstalled);
    out.add("installState", rawValue(manifest.installState()));
    return out;
}

}  // namespace tolvane::steam
