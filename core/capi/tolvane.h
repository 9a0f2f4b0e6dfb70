/*
 * The C interface of the Tolvane core library.
 *
 * Texts are NUL-terminated UTF-8. A null pointer or a text that is not valid UTF-8 counts as absent and takes
 * the function's default, or makes it return its failure value. Every text a function returns belongs to the
 * caller, who hands it back to tolvane_string_free exactly once. Failures are reported as null, false, 0 or
 * -1; nothing unwinds across this interface. Every function may be called from any thread.
 */
#ifndef TOLVANE_CORE_H
#define TOLVANE_CORE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define TOLVANE_API __attribute__((visibility("default")))
#else
#define TOLVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Bottle configuration: the Metal HUD variables of a cxbottle.conf text. */

/* The configuration text with the Metal HUD variables for these switches set in its
 * "[EnvironmentVariables]" section. An absent text is empty. */
TOLVANE_API char *tolvane_patch_bottle_config(const char *config_text, bool hud_visible, bool compact,
                                              bool keep_logging);

/* The HUD state of a configuration text as JSON: {"overlayEnabled", "loggingEnabled", "compact", "scale",
 * "alignment"}. An absent text is empty. */
TOLVANE_API char *tolvane_read_bottle_hud_json(const char *config_text);

/* Game settings files: the tuned profile written into a settings text. Each returns null for an absent
 * settings text. */

/* Red Dead Redemption 2's system.xml as {"patchedXML", "changedKeys", "missingKeys", "screenNote"}.
 * Defaults: resolution "1920x1080", upscale mode "FSR 2 Quality", quality tier "High". The full-screen size
 * counts only when both numbers are greater than 0. */
TOLVANE_API char *tolvane_patch_rdr2_xml_json(const char *xml_text, const char *resolution, const char *upscale_mode,
                                              const char *quality_tier, int32_t screen_width,
                                              int32_t screen_height);

/* An Unreal-engine GameUserSettings.ini as {"patchedText", "changedKeys"}. Defaults: resolution "2560x1440",
 * upscale mode "FSR 2 Quality", quality tier "High". */
TOLVANE_API char *tolvane_patch_unreal_ini_json(const char *ini_text, const char *resolution,
                                                const char *upscale_mode, const char *quality_tier,
                                                int32_t refresh_rate_hz, int32_t ram_gib);

/* A Creation-engine INI as {"patchedText", "changedKeys"}. Default resolution "2560x1440". */
TOLVANE_API char *tolvane_patch_creation_ini_json(const char *ini_text, const char *resolution);

/* An RE-engine INI as {"patchedText", "changedKeys"}. Default resolution "2560x1440". */
TOLVANE_API char *tolvane_patch_re_engine_ini_json(const char *ini_text, const char *resolution,
                                                   int32_t refresh_rate_hz);

/* Library version and memory. */

/* The library's version, "8.0.0". */
TOLVANE_API char *tolvane_core_version(void);

/* Releases a text returned by this library; null is ignored. */
TOLVANE_API void tolvane_string_free(char *text);

/* Offline rules. */

/* Whether a Steam game runs in Steam's Offline Mode, from its store category names (a JSON array of strings;
 * other elements are dropped, an absent or unreadable text counts as no categories). Returns the JSON object
 * {"verdict", "label", "note"}. */
TOLVANE_API char *tolvane_offline_classify_json(uint32_t app_id, const char *categories_json);

/* Steam files. */

/* Steam's cloud setting of an application in a localconfig.vdf text: 1 on, 0 off, -1 when the text is absent
 * or holds no setting for the application. */
TOLVANE_API int32_t tolvane_cloud_sync_enabled(const char *localconfig_text, uint32_t app_id);

/* The accounts of a loginusers.vdf text as a JSON array of objects {"steamID64", "accountName", "personaName",
 * "mostRecent", "wantsOfflineMode", "allowAutoLogin"} in file order; null for an absent text. */
TOLVANE_API char *tolvane_parse_login_users_json(const char *vdf_text);

/* An appmanifest_<id>.acf text as the JSON object {"appID", "name", "installDir", "sizeOnDisk", "stateFlags",
 * "isInstalled", "installState"}; null for an absent text or a manifest without a usable appid or name. */
TOLVANE_API char *tolvane_parse_steam_manifest_json(const char *acf_text);

/* A Windows path as a host path inside the bottle at bottle_path (C: is drive_c, Z: the host root, other
 * letters the bottle's dosdevices links; ".." stays within the drive); null when either text is absent or the
 * path is empty or relative. */
TOLVANE_API char *tolvane_translate_wine_path(const char *windows_path, const char *bottle_path);

/* Telemetry and process matching. */

/* The frame-time summary of a launch log's "metal-HUD:" lines as a JSON document, or null when the log holds
 * fewer than 60 usable frame times (or fewer than 40 once the first 20 and those over 500 ms are dropped).
 * recorded_at_unix (seconds since 1970) is copied into the document unchanged. */
TOLVANE_API char *tolvane_parse_telemetry_json(const char *log_text, double recorded_at_unix);

/* Whether a process listing's command line runs the executable (whole-word, ASCII case folded; search and
 * editor tools such as grep never match). False when either text is absent. */
TOLVANE_API bool tolvane_process_matches(const char *command_line, const char *executable_name);

#ifdef __cplusplus
}
#endif

#endif /* TOLVANE_CORE_H */
