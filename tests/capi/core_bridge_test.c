/* The companion-bridge, pairing and streaming functions, called from C as the application and a companion
 * client call them. */
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Calls the bridge, pairing and streaming functions of the C interface in one pass and compares
   each answer with a fixed expectation. Returned texts go through check_text, which also frees
   them, while yes/no answers go straight to check. Both feed the same two counters, so a failure
   is printed and the run goes on to the next case. The exit status is 1 as soon as one check has
   failed. */
static int failures = 0;
static int checks = 0;

static void check(int condition, const char* what) {
    checks++;
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        failures++;
    }
}

/* Checks a returned text against the expected one (NULL for none) and frees it. */
static void check_text(char* text, const char* expected, const char* what) {
    if (expected == NULL) {
        check(text == NULL, what);
    } else {
        /* The NULL test comes first so that strcmp is reached only with a real text. */
        check(text != NULL && strcmp(text, expected) == 0, what);
        if (text != NULL && strcmp(text, expected) != 0) fprintf(stderr, "  got: %s\n", text);
    }
    /* Also reached with NULL, so the free function has to accept it. */
    tolvane_string_free(text);
}

static const uint8_t* bytes(const char* text) { return (const uint8_t*)text; }

int main(void) {
    const char* request = "post /launch?appid=730 HTTP/1.1\r\nX-Tolvane-Token: 123456\r\n\r\n";
    check(tolvane_bridge_has_complete_headers(bytes(request), strlen(request)), "complete head");
    /* The first 10 bytes are "post /laun", well short of the blank line that ends a head. */
    check(!tolvane_bridge_has_complete_headers(bytes(request), 10), "partial head");
    /* The length says 4 although there is no buffer, so the pointer has to be tested before the
       length is used. */
    check(!tolvane_bridge_has_complete_headers(NULL, 4), "null buffer");
    /* The lower-case method comes back as POST and the header name in lower case. The path keeps
       its query, the route drops it, and appid=730 becomes the number 730. */
    check_text(tolvane_bridge_parse_request_json(bytes(request), strlen(request)),
               "{\"method\":\"POST\",\"path\":\"/launch?appid=730\",\"route\":\"launch\",\"pairingToken\":\"123456\","
               "\"requestedAppID\":730,\"headers\":{\"x-tolvane-token\":\"123456\"},\"bodyText\":\"\"}",
               "request document");
    /* Tabs separate the parts as well as spaces do. Without an appid the field is JSON null,
       whereas a missing token is an empty string. */
    const char* tabbed = "GET\t/tolvane.json\tHTTP/1.1\r\n\r\n";
    check_text(tolvane_bridge_parse_request_json(bytes(tabbed), strlen(tabbed)),
               "{\"method\":\"GET\",\"path\":\"/tolvane.json\",\"route\":\"snapshot\",\"pairingToken\":\"\","
               "\"requestedAppID\":null,\"headers\":{},\"bodyText\":\"\"}",
               "tab-separated request line");
    /* Ten body bytes are announced and three follow, so no document is given rather than one with
       a cut body. */
    const char* short_body = "POST /launch HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc";
    check_text(tolvane_bridge_parse_request_json(bytes(short_body), strlen(short_body)), NULL, "short body");
    /* The chunk data is complete here; the request is refused because of its transfer encoding. */
    const char* chunked = "POST /launch HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";
    check_text(tolvane_bridge_parse_request_json(bytes(chunked), strlen(chunked)), NULL, "chunked request");
    check_text(tolvane_bridge_parse_request_json(NULL, 0), NULL, "null request");

    /* The NUL inside the body is removed from the handed-out text. */
    const char response[] = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na\0\xff";
    /* The literal holds a zero byte, so strlen would stop after the "a". sizeof counts all bytes
       plus the closing terminator, hence the minus 1. */
    check(tolvane_bridge_is_complete_response(bytes(response), sizeof response - 1), "complete response");
    /* One byte less leaves two of the three body bytes that Content-Length asks for. */
    check(!tolvane_bridge_is_complete_response(bytes(response), sizeof response - 2), "incomplete response");
    check_text(tolvane_bridge_parse_response_json(bytes(response), sizeof response - 1),
               "{\"status\":200,\"headers\":{\"content-length\":\"3\"},\"bodyText\":\"a\\u0000\xef\xbf\xbd\"}",
               "response document");

    /* The scheme is accepted in capitals, the path is dropped, the host keeps its case, and port
       9000 from the text wins over the default 8765. */
    check_text(tolvane_parse_endpoint_json("HTTPS://Studio:9000/x", NULL, 8765), "{\"host\":\"Studio\",\"port\":9000}",
               "endpoint");
    check_text(tolvane_parse_endpoint_json(NULL, NULL, 8765), "{\"host\":\"127.0.0.1\",\"port\":8765}",
               "endpoint defaults");
    /* Brackets keep the colons of an IPv6 address apart from the colon before the port. */
    check_text(tolvane_http_host_header("fe80::1", 80), "[fe80::1]:80", "host header");
    check_text(tolvane_http_host_header(NULL, 80), ":80", "absent host");
    check_text(tolvane_sanitize_header(" a\r\nb "), "ab", "sanitised header");
    /* 0xc3 starts a two-byte character that never ends. The result is an empty text, not NULL. */
    check_text(tolvane_sanitize_header("\xc3"), "", "invalid UTF-8 header is absent");

    /* An IPv4 address mapped into IPv6 is judged by the IPv4 part, here 192.168.1.2. */
    check(tolvane_is_private_host("[::ffff:192.168.1.2]"), "mapped private host");
    check(!tolvane_is_private_host("localhost"), "names are not private");
    check(!tolvane_is_private_host(NULL), "absent host");
    check(tolvane_is_lan_ipv4("192.168.0.10") && !tolvane_is_lan_ipv4("127.0.0.1"), "LAN addresses");
    const uint8_t v4[4] = {192, 168, 1, 1};
    uint8_t v6[16] = {0};
    /* Sixteen bytes that are zero except for a final 1 are ::1, the IPv6 loopback address. */
    v6[15] = 1;
    /* Each byte function also gets the other family's length, 16 or 4, and has to answer false. */
    check(tolvane_is_private_ipv4_bytes(v4, 4) && !tolvane_is_private_ipv4_bytes(v6, 16), "IPv4 bytes");
    check(tolvane_is_private_ipv6_bytes(v6, 16) && !tolvane_is_private_ipv6_bytes(v4, 4), "IPv6 bytes");

    /* The code differs from anything this test could spell out, so it is checked by its format and
       against itself, and freed only after both uses. */
    char* code = tolvane_token_generate();
    check(code != NULL && tolvane_token_is_valid(code), "generated code is six digits");
    check(tolvane_token_matches(code, code), "a code matches itself");
    tolvane_string_free(code);
    check(!tolvane_token_is_valid("12345") && !tolvane_token_is_valid(NULL), "code format");
    /* Two empty codes are equal as texts but must not match, or an unset code would accept a
       missing one. */
    check(!tolvane_token_matches("", "") && !tolvane_token_matches(NULL, "123456"), "empty and absent codes");

    /* 18 is the byte length of {"attemptsLeft":2}; the body is passed with a length, not as a
       terminated text. */
    check_text(tolvane_action_error_message(401, bytes("{\"attemptsLeft\":2}"), 18, NULL),
               "The pairing code does not match (2 attempts left).", "401 with attempts");
    check_text(tolvane_action_error_message(500, NULL, 0, NULL), "Request failed.", "default fallback");
    check_text(tolvane_action_error_message(500, NULL, 0, "\xff"), "Request failed.", "invalid fallback is absent");
    check_text(tolvane_action_error_message(200, NULL, 0, "x"), NULL, "200 has no message");
    check_text(tolvane_pairing_status_message(true, false, 3, true),
               "Pairing code expired or wrong (3 attempts left). Update it from the Tolvane menu on the Linux machine.",
               "counted pairing line");
    /* Only the last argument differs from the call above; with it false, the count 3 is left out. */
    check_text(tolvane_pairing_status_message(true, false, 3, false),
               "Pairing code expired or wrong. Update it from the Tolvane menu on the Linux machine.",
               "uncounted pairing line");
    check_text(tolvane_pairing_status_message(false, false, 3, true), NULL, "nothing to say");

    /* The first address is empty, so the second becomes the preferred one. */
    check_text(tolvane_streaming_status_json(true, true, true, "", "100.64.0.2"),
               "{\"readiness\":\"ready\",\"preferredAddress\":\"100.64.0.2\"}", "streaming ready");
    check_text(tolvane_streaming_status_json(false, false, false, NULL, NULL),
               "{\"readiness\":\"hostMissing\",\"preferredAddress\":null}", "streaming missing");

    printf("core bridge: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
