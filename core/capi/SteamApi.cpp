/*
 * Reads the texts of Steam's account, manifest and cloud settings files and translates Windows
 * paths into host paths. The caller supplies the file contents as text; the parsed results go back
 * as JSON, a plain text or a number.
 */
#include <optional>
#include <string>

#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/SteamAccount.h"
#include "core/steam/SteamManifest.h"
#include "core/steam/WinePath.h"

using namespace tolvane;

extern "C" {

char* tolvane_parse_login_users_json(const char* vdf_text) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const std::optional<std::string_view> text = capi::readText(vdf_text);
        if (!text) return nullptr;
        // Created as an array up front, so a text without accounts gives [] and null is left for
        // an absent text or a failure.
        json::JsonValue accounts = json::JsonValue::array();
        for (const steam::SteamAccount& account : steam::parseLoginUsers(*text)) accounts.push(steam::toJson(account));
        return capi::handOutJson(accounts);
    });
}

char* tolvane_parse_steam_manifest_json(const char* acf_text) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const std::optional<std::string_view> text = capi::readText(acf_text);
        if (!text) return nullptr;
        const std::optional<steam::SteamManifest> manifest = steam::parseSteamManifest(*text);
        return manifest ? capi::handOutJson(steam::toJson(*manifest)) : nullptr;
    });
}

int32_t tolvane_cloud_sync_enabled(const char* localconfig_text, uint32_t app_id) {
    // A bool could not carry the third answer: -1 covers an absent text, a missing setting and a
    // failure alike.
    return capi::guarded<int32_t>(-1, [&]() -> int32_t {
        const std::optional<std::string_view> text = capi::readText(localconfig_text);
        if (!text) return -1;
        const std::optional<bool> enabled = steam::cloudSyncEnabled(*text, app_id);
        // Tests whether a setting was found, not its value; a found "off" passes this line and
        // returns 0.
        if (!enabled) return -1;
        return *enabled ? 1 : 0;
    });
}

char* tolvane_translate_wine_path(const char* windows_path, const char* bottle_path) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const std::optional<std::string_view> path = capi::readText(windows_path);
        const std::optional<std::string_view> bottle = capi::readText(bottle_path);
        // Neither path has a default, so one absent text is enough for null.
        if (!path || !bottle) return nullptr;
        const std::optional<std::string> translated = steam::translateWinePath(*path, *bottle);
        return translated ? capi::handOutText(*translated) : nullptr;
    });
}
}
