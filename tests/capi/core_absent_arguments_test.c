/* Every exported function called with absent texts: a null pointer, and bytes that are not UTF-8. Each must
   give its documented default or failure value, and every text handed out is freed exactly once (the test
   runs clean under valgrind). */
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Shared by all checks in the program. Only the failure count decides the exit status; the number
   of checks is just printed. */
static int failures = 0;
static int checks = 0;

/* Records one check and carries on after a failure, so a run lists every function that misbehaves.
   The variant tells which kind of absent text was passed, since the same checks run once for each. */
static void expect(int condition, const char* what, const char* variant) {
    checks++;
    if (!condition) {
        fprintf(stderr, "%s with %s\n", what, variant);
        failures++;
    }
}

/* Frees `text` and reports whether it was present. */
static int present(char* text) {
    /* The pointer is compared before the text is released, because its value must not be used
       afterwards. The caller gives up the text with this call, and null is passed on to the free
       function too. */
    int result = text != NULL;
    tolvane_string_free(text);
    return result;
}

/* Looks for the needle and releases the text in one step, so the caller must not touch it again.
   The null test comes first because strstr needs a real string; a missing text counts as not
   containing anything. */
static int contains(char* text, const char* needle) {
    int result = text != NULL && strstr(text, needle) != NULL;
    tolvane_string_free(text);
    return result;
}

/* Runs the whole list of calls with one kind of absent text. Each result goes straight into a
   helper that frees it or into the free function itself, so no text is left over whichever way a
   check turns out. */
static void exercise(const char* absent, const char* variant) {
    /* Texts that stand for the empty text or a listed default. */
    expect(present(tolvane_patch_bottle_config(absent, true, false, false)), "patch_bottle_config", variant);
    expect(present(tolvane_read_bottle_hud_json(absent)), "read_bottle_hud_json", variant);
    expect(present(tolvane_http_host_header(absent, 8080)), "http_host_header", variant);
    expect(present(tolvane_sanitize_header(absent)), "sanitize_header", variant);
    /* Presence alone would not show which default was chosen, so the answer must also contain
       "unknown" in quotes, as a JSON text. */
    expect(contains(tolvane_offline_classify_json(7, absent), "\"unknown\""), "offline_classify_json", variant);
    expect(present(tolvane_streaming_status_json(true, false, true, absent, absent)), "streaming_status_json", variant);
    expect(present(tolvane_make_profile_json(false, absent, 8, 17179869184ULL, 100.0, 50.0, 0.0)), "make_profile_json",
           variant);
    expect(present(tolvane_run_cpu_mem_benchmark_json(1, 1, false, absent, absent, 1, 17179869184ULL, 0.0)),
           "run_cpu_mem_benchmark_json", variant);
    /* These may answer or not; either way nothing leaks and nothing crashes. */
    tolvane_string_free(tolvane_parse_endpoint_json(absent, absent, 9000));
    tolvane_string_free(tolvane_auto_tune_json(absent, absent, 31.0));
    tolvane_string_free(tolvane_action_error_message(500, NULL, 0, absent));

    /* Failure values. */
    expect(!present(tolvane_route_decide_json(absent)), "route_decide_json", variant);
    /* Several texts are absent at once here, so the check shows that the call as a whole fails,
       not which argument made it fail. */
    expect(!present(tolvane_patch_rdr2_xml_json(absent, absent, absent, absent, 0, 0)), "patch_rdr2_xml_json", variant);
    expect(!present(tolvane_patch_unreal_ini_json(absent, absent, absent, absent, 60, 16)), "patch_unreal_ini_json",
           variant);
    expect(!present(tolvane_patch_creation_ini_json(absent, absent)), "patch_creation_ini_json", variant);
    expect(!present(tolvane_patch_re_engine_ini_json(absent, absent, 60)), "patch_re_engine_ini_json", variant);
    expect(!present(tolvane_parse_login_users_json(absent)), "parse_login_users_json", variant);
    expect(!present(tolvane_parse_steam_manifest_json(absent)), "parse_steam_manifest_json", variant);
    /* Functions with two texts are called twice, with one text absent and the other well formed.
       The failure can then only come from the absent one, and each argument is covered by itself.
       The token and process checks below follow the same pattern. */
    expect(!present(tolvane_translate_wine_path(absent, "/bottle")), "translate_wine_path (path)", variant);
    expect(!present(tolvane_translate_wine_path("C:\\Games", absent)), "translate_wine_path (bottle)", variant);
    expect(!present(tolvane_parse_telemetry_json(absent, 0.0)), "parse_telemetry_json", variant);
    /* The failure value is -1, which keeps "could not be read" apart from a plain yes or no. A
       bare truth test would take it for enabled. */
    expect(tolvane_cloud_sync_enabled(absent, 7) == -1, "cloud_sync_enabled", variant);
    expect(!tolvane_is_lan_ipv4(absent), "is_lan_ipv4", variant);
    expect(!tolvane_is_private_host(absent), "is_private_host", variant);
    expect(!tolvane_token_is_valid(absent), "token_is_valid", variant);
    expect(!tolvane_token_matches(absent, "123456"), "token_matches (candidate)", variant);
    expect(!tolvane_token_matches("123456", absent), "token_matches (expected)", variant);
    expect(!tolvane_process_matches(absent, "game.exe"), "process_matches (command line)", variant);
    expect(!tolvane_process_matches("C:\\game.exe", absent), "process_matches (name)", variant);
}

int main(void) {
    exercise(NULL, "a null pointer");
    /* The bytes 0xff and 0xfe cannot occur anywhere in UTF-8, yet this is an ordinary
       zero-terminated C string. It therefore reaches the decoding step, which the null pointer
       does not. */
    exercise("\xff\xfe", "invalid UTF-8");

    /* Byte buffers: a null pointer is absent. */
    expect(!tolvane_bridge_has_complete_headers(NULL, 4), "bridge_has_complete_headers", "a null pointer");
    /* The length is 4 and not 0, so the refusal has to come from the null pointer and not from an
       empty buffer. */
    expect(!tolvane_bridge_is_complete_response(NULL, 4), "bridge_is_complete_response", "a null pointer");
    expect(!present(tolvane_bridge_parse_request_json(NULL, 4)), "bridge_parse_request_json", "a null pointer");
    expect(!present(tolvane_bridge_parse_response_json(NULL, 4)), "bridge_parse_response_json", "a null pointer");
    /* The lengths 4 and 16 are the real sizes of IPv4 and IPv6 addresses, so a length check alone
       could not explain the refusal. */
    expect(!tolvane_is_private_ipv4_bytes(NULL, 4), "is_private_ipv4_bytes", "a null pointer");
    expect(!tolvane_is_private_ipv6_bytes(NULL, 16), "is_private_ipv6_bytes", "a null pointer");

    /* Functions without text arguments. */
    char* version = tolvane_core_version();
    /* The version is compared exactly, so this text must change together with the library's
       version. The null test has to stay in front of strcmp. */
    expect(version != NULL && strcmp(version, "8.0.0") == 0, "core_version", "no arguments");
    tolvane_string_free(version);
    char* code = tolvane_token_generate();
    /* No token at all is accepted, but one that is returned must have exactly six characters. */
    expect(code == NULL || strlen(code) == 6, "token_generate", "no arguments");
    tolvane_string_free(code);
    tolvane_string_free(tolvane_pairing_status_message(true, false, 0, false));
    /* Freeing null must do nothing; the helpers above rely on it each time a function returns no
       text. */
    tolvane_string_free(NULL);

    printf("core absent arguments: %d checks, %d failed\n", checks, failures);
    /* A nonzero exit status is what tells the test runner that something failed. */
    return failures == 0 ? 0 : 1;
}
