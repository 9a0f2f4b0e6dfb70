/*
 * Puts the core library's functions behind one class that takes the application's texts and bytes.
 * Most calls follow the same path: the arguments pass through coretext, the core function runs
 * inside guarded, which is given a fallback value beside the call, and text the core returns as a
 * plain string comes back through fromCore. Texts that are only read are cut at a NUL by readable,
 * while whole files to be edited go through wholeDocument and are refused instead. What an
 * unreadable argument leads to differs by method: a default text, false, an absent result or the
 * unchanged input.
 */
#include "app/bridge/TolvaneNativeBridge.h"

#include "app/bridge/CoreTexts.h"
#include "core/bridge/BridgeHttp.h"
#include "core/bridge/CompanionSyncPolicy.h"
#include "core/bridge/CompanionToken.h"
#include "core/bridge/PrivateNetwork.h"
#include "core/capi/Boundary.h"
#include "core/capi/CoreVersion.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/patchers/MultiEngineSettingsPatcher.h"
#include "core/patchers/SettingsPatcher.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/WinePath.h"
#include "core/telemetry/ProcessMatcher.h"
#include "core/text/DecimalNumber.h"
#include "core/text/Utf8.h"

namespace tolvane::app {

namespace {

using capi::guarded;

// Used by readableProfile when a text of the profile cannot be read. The INI edits and the XML
// edit fall back to different resolutions; the other two defaults are shared.
constexpr std::string_view kIniResolution = "2560x1440";
constexpr std::string_view kXmlResolution = "1920x1080";
constexpr std::string_view kUpscaleMode = "FSR 2 Quality";
constexpr std::string_view kQualityTier = "High";

// A view of the same memory, without a copy, valid only as long as the bytes are. Its length comes
// from the span, so NULs in an HTTP message do not end it, unlike in texts that go through
// readable.
std::string_view byteText(TolvaneNativeBridge::Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The profile with each text as the core reads it, an unreadable one replaced by the edit's default.
model::GameProfile readableProfile(const model::GameProfile& profile, std::string_view defaultResolution) {
    // Works on a copy, so the caller's profile stays as it was and the fields not named here pass
    // through unchanged. The views assigned below point into the original, not into the strings
    // being overwritten.
    model::GameProfile readable = profile;
    readable.resolution = coretext::readableOr(profile.resolution, defaultResolution);
    readable.upscaleMode = coretext::readableOr(profile.upscaleMode, kUpscaleMode);
    readable.qualityTier = coretext::readableOr(profile.qualityTier, kQualityTier);
    return readable;
}

// A predicate over two texts the core reads; false when either is unreadable.
template <typename Predicate>
bool bothReadable(std::string_view first, std::string_view second, Predicate&& predicate) {
    return guarded(false, [&] {
        const auto a = coretext::readable(first);
        const auto b = coretext::readable(second);
        return a && b && predicate(*a, *b);
    });
}

// The same for a single text: the predicate runs only on a readable text, and an unreadable one
// gives false.
template <typename Predicate>
bool readableAnd(std::string_view text, Predicate&& predicate) {
    return guarded(false, [&] {
        const auto readable = coretext::readable(text);
        return readable && predicate(*readable);
    });
}

// An INI edit of the core library on a whole file's text.
template <typename Edit>
std::optional<TolvaneNativeBridge::PatchOutput> editIni(std::string_view ini, Edit&& edit) {
    // The edit runs only when the entire text can be used. Otherwise the result is absent, which
    // tells the caller to leave the file alone, and not an empty or shortened document.
    return guarded<std::optional<TolvaneNativeBridge::PatchOutput>>(
        std::nullopt, [&]() -> std::optional<TolvaneNativeBridge::PatchOutput> {
            const auto document = coretext::wholeDocument(ini);
            if (!document) return std::nullopt;
            return edit(*document);
        });
}

}  // namespace

std::string TolvaneNativeBridge::coreVersion() { return std::string(capi::kCoreVersion); }

// An unreadable text is parsed as an empty one, and an unreadable default host is replaced by the
// core's own default, so neither makes the call fail here; whether there is an endpoint is left to
// the core's parser.
std::optional<TolvaneNativeBridge::ParsedEndpoint> TolvaneNativeBridge::parseEndpoint(std::string_view text,
                                                                                      std::string_view defaultHost,
                                                                                      std::uint16_t defaultPort) {
    return guarded<std::optional<ParsedEndpoint>>(std::nullopt, [&] {
        return tolvane::bridge::parseEndpoint(coretext::readableOr(text, ""),
                                              coretext::readableOr(defaultHost, tolvane::bridge::kDefaultEndpointHost),
                                              defaultPort);
    });
}

// Cleaned in both directions: "abc" followed by a NUL and "def" reaches the core as "abc", and
// what the core returns passes through fromCore. An unreadable value is handled as an empty one.
std::string TolvaneNativeBridge::sanitizeHeader(std::string_view value) {
    return guarded(std::string(), [&] {
        return coretext::fromCore(tolvane::bridge::sanitizeHeaderValue(coretext::readableOr(value, "")));
    });
}

std::string TolvaneNativeBridge::httpHostHeader(std::string_view host, std::uint16_t port) {
    // The fallback is the plain "host:port", built from the host as given and not by the core's
    // rules. As an argument it is worked out at every call, before guarded starts.
    return guarded(coretext::fromCore(std::string(host) + ":" + text::formatInteger(port)), [&] {
        return coretext::fromCore(tolvane::bridge::httpHostHeader(coretext::readableOr(host, ""), port));
    });
}

bool TolvaneNativeBridge::hasCompleteHeaders(Bytes bytes) {
    return guarded(false, [&] { return tolvane::bridge::hasCompleteHeaders(byteText(bytes)); });
}

bool TolvaneNativeBridge::isCompleteResponse(Bytes bytes) {
    return guarded(false, [&] { return tolvane::bridge::isCompleteResponse(byteText(bytes)); });
}

// Absent both when the core finds no message for this status and body and when the call fails, so
// a caller cannot tell these apart. An unreadable fallback is replaced by the core's default
// failure text.
std::optional<std::string> TolvaneNativeBridge::actionErrorMessage(std::int32_t status, Bytes body,
                                                                   std::string_view fallback) {
    return guarded<std::optional<std::string>>(std::nullopt, [&]() -> std::optional<std::string> {
        const auto message = tolvane::bridge::actionErrorMessage(
            status, byteText(body), coretext::readableOr(fallback, tolvane::bridge::kDefaultActionFailureText));
        if (!message) return std::nullopt;
        return coretext::fromCore(*message);
    });
}

bool TolvaneNativeBridge::isValidToken(std::string_view code) {
    return readableAnd(code, [](std::string_view text) { return tolvane::bridge::isValidPairingCode(text); });
}

// Two codes that are not UTF-8 do not match even when their bytes are equal, since bothReadable
// gives false before the comparison is reached.
bool TolvaneNativeBridge::tokenMatches(std::string_view candidate, std::string_view expected) {
    return bothReadable(candidate, expected, [](std::string_view sent, std::string_view shown) {
        return tolvane::bridge::pairingCodesMatch(sent, shown);
    });
}

bool TolvaneNativeBridge::isPrivateHost(std::string_view host) {
    return readableAnd(host, [](std::string_view text) { return tolvane::bridge::isPrivateHost(text); });
}

bool TolvaneNativeBridge::isLANIPv4(std::string_view address) {
    return readableAnd(address, [](std::string_view text) { return tolvane::bridge::isLanIpv4(text); });
}

// Takes the address as raw bytes with their count, not as text, so no reading through coretext
// applies; the core function is given the length along with the pointer.
bool TolvaneNativeBridge::isPrivateIPv4Bytes(Bytes bytes) {
    return guarded(false, [&] { return tolvane::bridge::isPrivateIpv4Bytes(bytes.data(), bytes.size()); });
}

bool TolvaneNativeBridge::isPrivateIPv6Bytes(Bytes bytes) {
    return guarded(false, [&] { return tolvane::bridge::isPrivateIpv6Bytes(bytes.data(), bytes.size()); });
}

// The profile is made readable inside the edit, so this work is skipped for a document that is
// refused and runs within guarded like the edit itself. Of the three INI edits only this one takes
// the memory size.
std::optional<TolvaneNativeBridge::PatchOutput> TolvaneNativeBridge::patchUnrealINI(std::string_view ini,
                                                                                    const model::GameProfile& profile,
                                                                                    std::int32_t ramGiB) {
    return editIni(ini, [&](std::string_view text) {
        return patchers::MultiEngineSettingsPatcher::patchUnrealINI(text, readableProfile(profile, kIniResolution),
                                                                    ramGiB);
    });
}

std::optional<TolvaneNativeBridge::PatchOutput> TolvaneNativeBridge::patchCreationINI(
    std::string_view ini, const model::GameProfile& profile) {
    return editIni(ini, [&](std::string_view text) {
        return patchers::MultiEngineSettingsPatcher::patchCreationINI(text, readableProfile(profile, kIniResolution));
    });
}

std::optional<TolvaneNativeBridge::PatchOutput> TolvaneNativeBridge::patchREEngineINI(
    std::string_view ini, const model::GameProfile& profile) {
    return editIni(ini, [&](std::string_view text) {
        return patchers::MultiEngineSettingsPatcher::patchREEngineINI(text, readableProfile(profile, kIniResolution));
    });
}

// Does by hand what editIni does for the INI files, because the result type differs: an XML text
// that holds a NUL or is not UTF-8 gives an absent result before any edit. The full-screen size,
// which may be absent, is handed on as it is.
std::optional<TolvaneNativeBridge::PatchResult> TolvaneNativeBridge::patchRDR2XML(
    std::string_view xml, const model::GameProfile& profile, std::optional<ScreenDimensions> fullScreen) {
    return guarded<std::optional<PatchResult>>(std::nullopt, [&]() -> std::optional<PatchResult> {
        const auto document = coretext::wholeDocument(xml);
        if (!document) return std::nullopt;
        return patchers::SettingsPatcher::patch(*document, readableProfile(profile, kXmlResolution), fullScreen,
                                                /*preserveUpscaler=*/false);
    });
}

// Only reads, so the part before a NUL is enough here; patchBottleConfig, whose result replaces
// the text, demands the whole document.
std::optional<TolvaneNativeBridge::HUDState> TolvaneNativeBridge::readBottleHUDState(std::string_view config) {
    return guarded<std::optional<HUDState>>(std::nullopt, [&]() -> std::optional<HUDState> {
        const auto text = coretext::readable(config);
        if (!text) return std::nullopt;
        return patchers::BottleConfigPatcher::readHUDState(*text);
    });
}

// Returns a text in every case: the patched one, or the input byte for byte when it cannot be
// edited or the call falls back. The unchanged input does not pass through fromCore, so a caller
// that writes the result back loses nothing of a file the core could not take.
std::string TolvaneNativeBridge::patchBottleConfig(std::string_view config, bool hudVisible, bool compact,
                                                   bool keepLogging) {
    return guarded(std::string(config), [&] {
        const auto document = coretext::wholeDocument(config);
        if (!document) return std::string(config);
        return coretext::fromCore(patchers::BottleConfigPatcher::patch(*document, hudVisible, compact, keepLogging));
    });
}

std::optional<std::vector<TolvaneNativeBridge::SteamAccount>> TolvaneNativeBridge::parseLoginUsers(
    std::string_view vdf) {
    return guarded<std::optional<std::vector<SteamAccount>>>(std::nullopt,
                                                             [&]() -> std::optional<std::vector<SteamAccount>> {
                                                                 // An unreadable file gives an absent result, which a
                                                                 // caller can tell from a readable file that yields
                                                                 // an empty list of accounts.
                                                                 const auto text = coretext::readable(vdf);
                                                                 if (!text) return std::nullopt;
                                                                 return steam::parseLoginUsers(*text);
                                                             });
}

std::optional<TolvaneNativeBridge::SteamManifest> TolvaneNativeBridge::parseSteamManifest(std::string_view acf) {
    return guarded<std::optional<SteamManifest>>(std::nullopt, [&]() -> std::optional<SteamManifest> {
        const auto text = coretext::readable(acf);
        if (!text) return std::nullopt;
        return steam::parseSteamManifest(*text);
    });
}

// Both paths must be readable, since a translation built on a shortened or replaced bottle path
// would point somewhere else. The result is also absent when the core cannot translate the path.
std::optional<std::string> TolvaneNativeBridge::translateWinePath(std::string_view windowsPath,
                                                                  std::string_view bottlePath) {
    return guarded<std::optional<std::string>>(std::nullopt, [&]() -> std::optional<std::string> {
        const auto path = coretext::readable(windowsPath);
        const auto bottle = coretext::readable(bottlePath);
        if (!path || !bottle) return std::nullopt;
        const auto translated = steam::translateWinePath(*path, *bottle);
        if (!translated) return std::nullopt;
        return coretext::fromCore(*translated);
    });
}

// Three answers: an unreadable configuration gives an absent value, not false, so a caller must
// not take it for cloud sync being switched off.
std::optional<bool> TolvaneNativeBridge::cloudSyncEnabled(std::string_view localConfig, std::uint32_t appID) {
    return guarded<std::optional<bool>>(std::nullopt, [&]() -> std::optional<bool> {
        const auto text = coretext::readable(localConfig);
        if (!text) return std::nullopt;
        return steam::cloudSyncEnabled(*text, appID);
    });
}

// The log text goes to the parser as a view, and the time of recording is passed in as seconds
// since 1970, so the summary does not depend on when the log is parsed.
std::optional<TolvaneNativeBridge::TelemetrySummary> TolvaneNativeBridge::parseTelemetry(std::string_view log,
                                                                                         model::Timestamp recordedAt) {
    return guarded<std::optional<TelemetrySummary>>(std::nullopt, [&]() -> std::optional<TelemetrySummary> {
        const auto text = coretext::readable(log);
        if (!text) return std::nullopt;
        return telemetry::parseTelemetryLog(*text, model::unixSeconds(recordedAt));
    });
}

// An unreadable command line or executable name counts as no match, so such a process is not taken
// for the game.
bool TolvaneNativeBridge::processMatches(std::string_view commandLine, std::string_view executableName) {
    return bothReadable(commandLine, executableName, [](std::string_view line, std::string_view name) {
        return telemetry::processMatches(line, name);
    });
}

std::optional<TolvaneNativeBridge::OfflineClassification> TolvaneNativeBridge::offlineClassify(
    std::uint32_t appID, const std::vector<std::string>& categories) {
    return guarded<std::optional<OfflineClassification>>(std::nullopt, [&]() -> std::optional<OfflineClassification> {
        // The categories travel to the rules as one document of UTF-8 strings; one that is not UTF-8 cannot.
        for (const std::string& category : categories) {
            // One unreadable category makes the whole result absent instead of being left out, so
            // a classification rests on the full list or is not given at all.
            if (!text::isValidUtf8(category)) return std::nullopt;
        }
        return offline::classify(appID, categories);
    });
}

}  // namespace tolvane::app
