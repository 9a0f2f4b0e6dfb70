#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/EndpointParser.h"
#include "core/model/DateForm.h"
#include "core/model/GameProfile.h"
#include "core/offline/OfflineRules.h"
#include "core/patchers/BottleState.h"
#include "core/patchers/IniSectionEditor.h"
#include "core/patchers/Resolution.h"
#include "core/patchers/XmlSettingsPatch.h"
#include "core/steam/SteamAccount.h"
#include "core/steam/SteamManifest.h"
#include "core/telemetry/TelemetrySummary.h"

namespace tolvane::app {

// The core library's operations as its C interface offers them, in the application's types, with the C
// interface's guarantees (below). It is not the only way in: the application's models call the core's C++
// headers directly, and this facade serves the callers that need those guarantees; its tests hold it to the C
// interface's answers. Where the core has two variants of a rule (its own and the application's), the facade
// answers with the core library's; a caller with an implementation of its own uses it only when the facade
// answers absent.
//
// Every operation is stateless, may run on any thread and never fails loudly: a text the core cannot read, an
// operation that yields nothing and any failure inside the core end in an absent result or the operation's
// fixed value. Texts go in as the core reads them (up to the first NUL, absent when not UTF-8) and come back
// without NULs and with broken UTF-8 replaced by U+FFFD. The edits whose result replaces a file answer absent
// (the bottle edit: the text unchanged) for a text that holds a NUL or is not UTF-8, so no part of a file is
// ever dropped.
struct TolvaneNativeBridge {
    TolvaneNativeBridge() = delete;

    using ParsedEndpoint = tolvane::bridge::ParsedEndpoint;
    using PatchOutput = patchers::MultiEnginePatchOutput;
    using PatchResult = patchers::PatchResult;
    using ScreenDimensions = patchers::PixelSize;
    using HUDState = patchers::HUDState;
    using SteamAccount = steam::SteamAccount;
    using SteamManifest = steam::SteamManifest;
    using TelemetrySummary = telemetry::TelemetrySummary;
    using OfflineClassification = offline::OfflineClassification;
    using Bytes = std::span<const std::uint8_t>;

    // "8.0.0".
    static std::string coreVersion();

    // Companion bridge: addresses, headers and message framing.

    // A typed address; an unreadable text is empty, an unreadable default host "127.0.0.1".
    static std::optional<ParsedEndpoint> parseEndpoint(std::string_view text, std::string_view defaultHost,
                                                       std::uint16_t defaultPort);
    // The value safe to send as a header; empty when the core answers nothing.
    static std::string sanitizeHeader(std::string_view value);
    // The Host header for host and port; the host, ":" and the port when the core answers nothing.
    static std::string httpHostHeader(std::string_view host, std::uint16_t port);
    static bool hasCompleteHeaders(Bytes bytes);
    static bool isCompleteResponse(Bytes bytes);
    // The text a companion shows after an action answered with `status` and `body`; absent for 200. An
    // unreadable fallback is "Request failed.".
    static std::optional<std::string> actionErrorMessage(std::int32_t status, Bytes body, std::string_view fallback);

    // Pairing codes.
    static bool isValidToken(std::string_view code);
    static bool tokenMatches(std::string_view candidate, std::string_view expected);

    // Private networks.
    static bool isPrivateHost(std::string_view host);
    static bool isLANIPv4(std::string_view address);
    static bool isPrivateIPv4Bytes(Bytes bytes);
    static bool isPrivateIPv6Bytes(Bytes bytes);

    // Game settings files: the core library's edits with the profile's texts (each unreadable text takes the
    // edit's default: "2560x1440" for the INI edits, "1920x1080" for the XML edit, "FSR 2 Quality", "High").
    static std::optional<PatchOutput> patchUnrealINI(std::string_view ini, const model::GameProfile& profile,
                                                     std::int32_t ramGiB);
    static std::optional<PatchOutput> patchCreationINI(std::string_view ini, const model::GameProfile& profile);
    static std::optional<PatchOutput> patchREEngineINI(std::string_view ini, const model::GameProfile& profile);
    // The full-screen size counts only when both sides are at least 1.
    static std::optional<PatchResult> patchRDR2XML(std::string_view xml, const model::GameProfile& profile,
                                                   std::optional<ScreenDimensions> fullScreen);

    // Bottle configuration.

    // The Metal HUD state of a cxbottle.conf text; absent for a text the core cannot read.
    static std::optional<HUDState> readBottleHUDState(std::string_view config);
    // The text with the core library's Metal HUD variables; the text unchanged when the core answers nothing.
    static std::string patchBottleConfig(std::string_view config, bool hudVisible, bool compact, bool keepLogging);

    // Steam files.
    static std::optional<std::vector<SteamAccount>> parseLoginUsers(std::string_view vdf);
    static std::optional<SteamManifest> parseSteamManifest(std::string_view acf);
    static std::optional<std::string> translateWinePath(std::string_view windowsPath, std::string_view bottlePath);
    // Steam's cloud setting of the application; absent when the configuration holds none.
    static std::optional<bool> cloudSyncEnabled(std::string_view localConfig, std::uint32_t appID);

    // Telemetry and processes.

    // The frame-time summary of a launch log (last marker of a line), stamped with `recordedAt`.
    static std::optional<TelemetrySummary> parseTelemetry(std::string_view log, model::Timestamp recordedAt);
    static bool processMatches(std::string_view commandLine, std::string_view executableName);

    // Offline rules: the verdict and note for a Steam game from its store categories; absent when a category
    // is not UTF-8.
    static std::optional<OfflineClassification> offlineClassify(std::uint32_t appID,
                                                                const std::vector<std::string>& categories);
};

}  // namespace tolvane::app
