/*
 * The C interface of the Zentaris emulation library.
 *
 * Texts are NUL-terminated UTF-8; a null pointer or a text that is not valid UTF-8 counts as missing. Every
 * string a function returns is a JSON document owned by the caller, who hands it back to
 * zentaris_free_string exactly once. Save-state buffers go back to zentaris_free_bytes with their length.
 * A session is an opaque handle to one running game, valid from a successful open until
 * zentaris_session_close; every session function accepts a null handle and then returns its neutral value.
 * Calls on one session come from one thread at a time. Nothing unwinds across this interface: failures come
 * back as null, 0, false, an error document or a message copied into the caller's buffer.
 *
 * Error buffers of the open functions: when a message is reported and err_buf is not null and err_len is
 * above 0, the first min(err_len - 1, message length) bytes of the message and a NUL byte are written.
 */
#ifndef ZENTARIS_H
#define ZENTARIS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define ZENTARIS_API __attribute__((visibility("default")))
#else
#define ZENTARIS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZentarisSession ZentarisSession;

/* How a boot plan starts its game: the launch_route_code member of a plan document. Each number keeps its
 * meaning across versions; the plan's launch_route member names the same route by the token quoted beside
 * the number below. A host meeting a number not listed here treats the plan as naming no route. */
typedef enum ZentarisLaunchRoute {
    /* "tier1_builtin": a core inside this library runs the game; open it here. */
    ZENTARIS_LAUNCH_ROUTE_BUILT_IN = 1,
    /* "tier2_libretro_dylib": an installed libretro core file runs the game; open it here. */
    ZENTARIS_LAUNCH_ROUTE_LIBRETRO = 2,
    /* "tier3_standalone_engine": an installed emulator program of its own runs the game, at engine_path; this
     * library does not open it. */
    ZENTARIS_LAUNCH_ROUTE_STANDALONE = 3,
    /* "engine_install_required": nothing installed runs the game; engine_id and engine_name name what to
     * install. */
    ZENTARIS_LAUNCH_ROUTE_ENGINE_INSTALL_REQUIRED = 4,
    /* "blocked_encrypted_drm": a retail-encrypted game that nothing may boot; boot_notes says why. */
    ZENTARIS_LAUNCH_ROUTE_BLOCKED_ENCRYPTED = 5
} ZentarisLaunchRoute;

/* Memory and version. */

/* Releases a string returned by this library; null is ignored. */
ZENTARIS_API void zentaris_free_string(char* text);

/* Releases a buffer from zentaris_session_save_state of that length; ignored for null or length 0. */
ZENTARIS_API void zentaris_free_bytes(uint8_t* bytes, size_t length);

/* The fixed version document: name, version, abi, built_in_cores and the feature flags. Never null. */
ZENTARIS_API char* zentaris_version_json(void);

/* Sessions. */

/* A session running a built-in demo program: "gb", "gbc", "gameboy", "nes", "a26", "vcs", "atari2600", "ch8"
 * or "chip8" (ASCII case ignored; a missing key means "gb"). Null with a message for any other key. */
ZENTARIS_API ZentarisSession* zentaris_session_open_demo(const char* system_key, char* err_buf, size_t err_len);

/* A session running the game file at rom_path on the libretro core file at dylib_path. The game is read into
 * memory unless it is larger than 64 MiB or the core wants its full path. Null with a message on failure. */
ZENTARIS_API ZentarisSession* zentaris_session_open_libretro(const char* dylib_path, const char* rom_path,
                                                             char* err_buf, size_t err_len);

/* Destroys the core and frees the session; null is ignored. */
ZENTARIS_API void zentaris_session_close(ZentarisSession* session);

/* Per-frame functions. */

/* Sets the pad of `port` to `buttons` (libretro joypad ids as bit numbers) with the sticks at rest. */
ZENTARIS_API void zentaris_session_set_buttons(ZentarisSession* session, uint32_t port, uint16_t buttons);

/* Sets the pad of `port`, sticks included (libretro analog values, y growing downwards). */
ZENTARIS_API void zentaris_session_set_pad(ZentarisSession* session, uint32_t port, uint16_t buttons, int16_t left_x,
                                           int16_t left_y, int16_t right_x, int16_t right_y);

/* Runs one video frame. */
ZENTARIS_API void zentaris_session_step_frame(ZentarisSession* session);

/* Runs one video frame; false only when the picture did not change (false for a null session). */
ZENTARIS_API bool zentaris_session_step_frame_ex(ZentarisSession* session);

/* The current picture's width and height in pixels (0 for a null session). */
ZENTARIS_API uint32_t zentaris_session_width(ZentarisSession* session);
ZENTARIS_API uint32_t zentaris_session_height(ZentarisSession* session);

/* Copies the first min(size, picture bytes) bytes of the RGBA picture (rows of width x 4 bytes) and returns
 * that count; 0 for a null session or destination. */
ZENTARIS_API size_t zentaris_session_copy_rgba(ZentarisSession* session, uint8_t* destination, size_t size);

/* Takes every queued audio sample (interleaved stereo), copies the first min(capacity, count) and discards the
 * rest; returns the number copied. A null session or destination or capacity 0 returns 0 and drains nothing. */
ZENTARIS_API size_t zentaris_session_drain_audio(ZentarisSession* session, int16_t* destination, size_t capacity);

/* Frames a second the core runs at (60.0 for a null session). */
ZENTARIS_API double zentaris_session_fps(ZentarisSession* session);

/* Audio samples a second of each channel (44100.0 for a null session). */
ZENTARIS_API double zentaris_session_sample_rate(ZentarisSession* session);

/* Frames run since the game was loaded or reset (0 for a null session). */
ZENTARIS_API uint64_t zentaris_session_frame_count(ZentarisSession* session);

/* One-line document: core_id, system_id, system_name, title, width, height, fps (four decimals), frames.
 * "{}" for a null session. */
ZENTARIS_API char* zentaris_session_info_json(ZentarisSession* session);

/* A hardware reset with the same game. */
ZENTARIS_API void zentaris_session_reset(ZentarisSession* session);

/* Save states. */

/* The machine state as a new buffer, its length stored through `length` when that is not null. Null (and the
 * length untouched) when the core cannot save or the session is null. */
ZENTARIS_API uint8_t* zentaris_session_save_state(ZentarisSession* session, size_t* length);

/* Restores a state; false when the core refuses it, for a null session or pointer and for length 0. */
ZENTARIS_API bool zentaris_session_load_state(ZentarisSession* session, const uint8_t* bytes, size_t length);

/* A session running a game file or unpacked game folder on the core the registry gives its system; null
 * with a message when the path is missing, unreadable, encrypted, too large or has no available core. */
ZENTARIS_API ZentarisSession* zentaris_session_open_file(const char* path, char* err_buf, size_t err_len);

/* Catalogue queries. Each returns a new document, never null. */

/* The systems and cores of the process-wide registry: engine, version, total_systems, total_registered_cores,
 * the 33 systems with family and recommended_core, and every core in registry order. */
ZENTARIS_API char* zentaris_catalog_json(void);

/* Looks again for installed cores and engines, then returns the same document as zentaris_catalog_json. */
ZENTARIS_API char* zentaris_refresh_catalog_json(void);

/* What can be downloaded for the registry's cores, described for the host to fetch (nothing is fetched here):
 * total_systems, ready_systems, total_entries, installed_entries and one entry per built-in core, fixed
 * libretro core and fixed standalone engine with its kind, https addresses, fixed install file name, install
 * folder and installed size. {"error":"internal error"} only if the library itself fails. */
ZENTARIS_API char* zentaris_download_catalog_json(void);

/* The boot plan of a game path against the registry: what the game is, its launch_route_code (a
 * ZentarisLaunchRoute) and launch_route token, the engine that runs or would run it, and hardware advice for
 * a host of `memory_gb` GB. {"error":"null path"} for a missing path, {"error":"Could not inspect path: ..."}
 * when the path cannot be resolved. */
ZENTARIS_API char* zentaris_resolve_bootloader_json(const char* path, uint32_t memory_gb, bool apple_silicon);

/* The identification record of a game file; {"error":"null path"} for a missing path, {"error":"<reason>"}
 * when the file cannot be read. */
ZENTARIS_API char* zentaris_inspect_file_json(const char* path);

/* What a host asks before it boots a game path, in one document:
 * {"inspection":<zentaris_inspect_file_json's answer>,"plan":<zentaris_resolve_bootloader_json's answer>,
 *  "entry":<the file to hand to zentaris_session_open_file>}. The entry is the plan's boot_entry_path, or
 * `path` itself when the plan failed or names no entry; null for a missing path, where both parts are
 * {"error":"null path"}. */
ZENTARIS_API char* zentaris_inspect_and_plan_json(const char* path, uint32_t memory_gb, bool apple_silicon);

/* What a libretro core file reports (api_version, name, version, need_fullpath, extensions), asked in a child
 * process; {"error":"null dylib path"} for a missing path, {"error":"<reason>"} for a file that is no core. */
ZENTARIS_API char* zentaris_probe_libretro_json(const char* dylib_path);

/* The console games under a folder, at most max_depth levels down and max_items games;
 * {"error":"null root path","count":0,"items":[]} for a missing path. */
ZENTARIS_API char* zentaris_scan_folder_json(const char* root, uint32_t max_depth, uint32_t max_items);

/* The archive format of a file; {"format":"unknown","is_archive":false} for a missing path. */
ZENTARIS_API char* zentaris_detect_archive_json(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* ZENTARIS_H */
