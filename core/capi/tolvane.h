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
TOLVANE_API char* tolvane_patch_bottle_config(const char* config_text, bool hud_visible, bool compact,
                                              bool keep_logging);

/* The HUD state of a configuration text as JSON: {"overlayEnabled", "loggingEnabled", "compact", "scale",
 * "alignment"}. An absent text is empty. */
TOLVANE_API char* tolvane_read_bottle_hud_json(const char* config_text);

/* Companion bridge: message framing, endpoints and private networks. Byte buffers are raw bytes with their
 * length; a null pointer is absent. */

/* Whether the bytes hold the blank line that ends an HTTP head. */
TOLVANE_API bool tolvane_bridge_has_complete_headers(const uint8_t* bytes, size_t len);

/* Whether the bytes hold a response head and the whole body its Content-Length declares; false without a
 * readable Content-Length. */
TOLVANE_API bool tolvane_bridge_is_complete_response(const uint8_t* bytes, size_t len);

/* A request as {"method", "path", "route", "pairingToken", "requestedAppID", "headers", "bodyText"}; null for a
 * request that does not parse (no method and path, a head that is not UTF-8, a bad or conflicting
 * Content-Length, a body shorter than declared, or Transfer-Encoding). */
TOLVANE_API char* tolvane_bridge_parse_request_json(const uint8_t* bytes, size_t len);

/* A response as {"status", "headers", "bodyText"} (body decoded with U+FFFD for invalid bytes); null without a
 * complete head or a numeric status. */
TOLVANE_API char* tolvane_bridge_parse_response_json(const uint8_t* bytes, size_t len);

/* The value of a Host header for host and port, an IPv6 host in brackets; an absent host is empty. */
TOLVANE_API char* tolvane_http_host_header(const char* host, uint16_t port);

/* True for a dotted-quad IPv4 address (exactly, nothing trimmed) in 10/8, 172.16/12 or 192.168/16. */
TOLVANE_API bool tolvane_is_lan_ipv4(const char* text);

/* True for an IPv4 or IPv6 address text (trimmed, brackets and a %zone ignored) on a private or local network;
 * host names are never private. */
TOLVANE_API bool tolvane_is_private_host(const char* host);

/* True for exactly 4 bytes forming a private IPv4 address in network order. */
TOLVANE_API bool tolvane_is_private_ipv4_bytes(const uint8_t* bytes, size_t len);

/* True for exactly 16 bytes forming a private IPv6 address (::1, mapped private IPv4, fe80::/10, fc00::/7). */
TOLVANE_API bool tolvane_is_private_ipv6_bytes(const uint8_t* bytes, size_t len);

/* A typed bridge address as {"host", "port"}; an absent text is empty, an absent default host "127.0.0.1". */
TOLVANE_API char* tolvane_parse_endpoint_json(const char* text, const char* default_host, uint16_t default_port);

/* The value without control characters, trimmed; an absent value is empty. */
TOLVANE_API char* tolvane_sanitize_header(const char* value);

/* Engine routing. */

/* The routing decision for the document input_json as {"engine", "reasonKey", "reason", "graphics"} (engine and
 * graphics null when no engine can run the target). Members read with their defaults when missing or of
 * another type: "targetKind" ("steamApp"; "windowsExecutable", "batchScript", "shellLink"), "path" (""),
 * "appID" (0), "needsD3D12" (false), "usesKernelAntiCheat" (false), "architecture" ("arm64"; "aarch64",
 * "x86_64", "x64"), "model" ("Mac"), "macOSVersion" ("15.0"), "memoryGB" (16), "rosettaInstalled" and
 * "gpuHasUnifiedMemory" (true unless x86_64), "hypervisorAvailable" (true), "gpuName" (none), "wineBackends"
 * (["dxvk"]), "wineReady" (false), "wineHasD3DMetal" (false), "vmReady" (false), "override" (none; "wine",
 * "vm"). A document that is not an object reads as {}. Null for an absent text or one that is not JSON. */
TOLVANE_API char* tolvane_route_decide_json(const char* input_json);

/* Game settings files: the tuned profile written into a settings text. Each returns null for an absent
 * settings text. */

/* Red Dead Redemption 2's system.xml as {"patchedXML", "changedKeys", "missingKeys", "screenNote"}.
 * Defaults: resolution "1920x1080", upscale mode "FSR 2 Quality", quality tier "High". The full-screen size
 * counts only when both numbers are greater than 0. */
TOLVANE_API char* tolvane_patch_rdr2_xml_json(const char* xml_text, const char* resolution, const char* upscale_mode,
                                              const char* quality_tier, int32_t screen_width, int32_t screen_height);

/* An Unreal-engine GameUserSettings.ini as {"patchedText", "changedKeys"}. Defaults: resolution "2560x1440",
 * upscale mode "FSR 2 Quality", quality tier "High". */
TOLVANE_API char* tolvane_patch_unreal_ini_json(const char* ini_text, const char* resolution, const char* upscale_mode,
                                                const char* quality_tier, int32_t refresh_rate_hz, int32_t ram_gib);

/* A Creation-engine INI as {"patchedText", "changedKeys"}. Default resolution "2560x1440". */
TOLVANE_API char* tolvane_patch_creation_ini_json(const char* ini_text, const char* resolution);

/* An RE-engine INI as {"patchedText", "changedKeys"}. Default resolution "2560x1440". */
TOLVANE_API char* tolvane_patch_re_engine_ini_json(const char* ini_text, const char* resolution,
                                                   int32_t refresh_rate_hz);

/* Hardware benchmark and game profiles. */

/* Runs the processor and memory benchmark and returns the report {"cpuIntegerScore", "cpuFloatGFLOPs",
 * "memoryGBps", "gpuGFLOPs", "gpuSamples", "psi", "timestampUnix", "machineModel", "coreCount",
 * "memoryBytes"}. The buffer is at least 16 MiB, passes at least 1, threads 0 means the detected core count;
 * the GPU figures are the caller's (gpu_gflops counts only with has_gpu_gflops, the samples are the numbers of
 * a JSON array) and the machine model defaults to "Linux Device" ("Apple Device" on a Mac). Blocks for the
 * whole run. Null when the machine cannot serve the request: more than four threads per processor, or a buffer
 * above half the physical memory. */
TOLVANE_API char* tolvane_run_cpu_mem_benchmark_json(uint32_t buffer_mib, uint32_t passes, bool has_gpu_gflops,
                                                     const char* gpu_samples_json, const char* machine_model,
                                                     uint32_t threads, uint64_t memory_bytes, double gpu_gflops);

/* The game profile for these benchmark figures as {"virtualCPUs", "guestMemoryMiB", "refreshRateHz",
 * "resolution", "upscaleMode", "qualityTier", "notes"}. gpu_gflops counts only with has_gpu_gflops; the
 * samples are the numbers of a JSON array (none for an absent or unreadable text). */
TOLVANE_API char* tolvane_make_profile_json(bool has_gpu_gflops, const char* gpu_samples_json, uint32_t core_count,
                                            uint64_t memory_bytes, double cpu_float_gflops, double memory_gbps,
                                            double gpu_gflops);

/* The auto-tune suggestion {"direction", "reason"} for a run that averaged measured_fps on a profile at this
 * resolution ("2560x1440" when absent) and quality tier ("High" when absent); null when the rate needs no
 * change (at or above 45, or not above 0). */
TOLVANE_API char* tolvane_auto_tune_json(const char* resolution, const char* quality_tier, double measured_fps);

/* Library version and memory. */

/* The library's version, "8.0.0". */
TOLVANE_API char* tolvane_core_version(void);

/* Releases a text returned by this library; null is ignored. */
TOLVANE_API void tolvane_string_free(char* text);

/* Offline rules. */

/* Whether a Steam game runs in Steam's Offline Mode, from its store category names (a JSON array of strings;
 * other elements are dropped, an absent or unreadable text counts as no categories). Returns the JSON object
 * {"verdict", "label", "note"}. */
TOLVANE_API char* tolvane_offline_classify_json(uint32_t app_id, const char* categories_json);

/* Pairing codes and the companion's messages. */

/* The text a companion shows after an action answered with status and body (a null body or zero length is
 * empty); null for 200. An absent fallback is "Request failed.". */
TOLVANE_API char* tolvane_action_error_message(int32_t status, const uint8_t* body, size_t body_len,
                                               const char* fallback);

/* The line under the pairing card, or null when pairing was neither rejected nor locked. attempts_left counts
 * only when has_attempts_left is true. */
TOLVANE_API char* tolvane_pairing_status_message(bool rejected, bool locked, int32_t attempts_left,
                                                 bool has_attempts_left);

/* A fresh six-digit pairing code from the system's secure random generator, or null when it fails. */
TOLVANE_API char* tolvane_token_generate(void);

/* Whether the text is exactly six ASCII digits. */
TOLVANE_API bool tolvane_token_is_valid(const char* code);

/* Whether two codes are equal, compared in constant time; false when either is absent or both are empty. */
TOLVANE_API bool tolvane_token_matches(const char* candidate, const char* expected);

/* Steam files. */

/* Steam's cloud setting of an application in a localconfig.vdf text: 1 on, 0 off, -1 when the text is absent
 * or holds no setting for the application. */
TOLVANE_API int32_t tolvane_cloud_sync_enabled(const char* localconfig_text, uint32_t app_id);

/* The accounts of a loginusers.vdf text as a JSON array of objects {"steamID64", "accountName", "personaName",
 * "mostRecent", "wantsOfflineMode", "allowAutoLogin"} in file order; null for an absent text. */
TOLVANE_API char* tolvane_parse_login_users_json(const char* vdf_text);

/* An appmanifest_<id>.acf text as the JSON object {"appID", "name", "installDir", "sizeOnDisk", "stateFlags",
 * "isInstalled", "installState"}; null for an absent text or a manifest without a usable appid or name. */
TOLVANE_API char* tolvane_parse_steam_manifest_json(const char* acf_text);

/* A Windows path as a host path inside the bottle at bottle_path (C: is drive_c, Z: the host root, other
 * letters the bottle's dosdevices links; ".." stays within the drive); null when either text is absent or the
 * path is empty or relative. */
TOLVANE_API char* tolvane_translate_wine_path(const char* windows_path, const char* bottle_path);

/* Streaming. */

/* {"readiness", "preferredAddress"} of the local streaming host; an absent or empty address is none. */
TOLVANE_API char* tolvane_streaming_status_json(bool host_installed, bool host_running, bool control_page_listening,
                                                const char* local_address, const char* tailscale_address);

/* Telemetry and process matching. */

/* The frame-time summary of a launch log's "metal-HUD:" lines as a JSON document, or null when the log holds
 * fewer than 60 usable frame times (or fewer than 40 once the first 20 and those over 500 ms are dropped).
 * recorded_at_unix (seconds since 1970) is copied into the document unchanged. */
TOLVANE_API char* tolvane_parse_telemetry_json(const char* log_text, double recorded_at_unix);

/* Whether a process listing's command line runs the executable (whole-word, ASCII case folded; search and
 * editor tools such as grep never match). False when either text is absent. */
TOLVANE_API bool tolvane_process_matches(const char* command_line, const char* executable_name);

#ifdef __cplusplus
}
#endif

#endif /* TOLVANE_CORE_H */
