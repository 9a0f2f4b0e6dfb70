/* The telemetry parser and the process matcher, called from C as the application's bridge calls them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/capi/tolvane.h"

/* Builds artificial HUD logs, has them parsed into a telemetry summary, and then checks which
   command lines count as a given game process. hud_log produces the input and the test frees it
   with free, while the summary belongs to the library and goes back through tolvane_string_free.
   The remaining cases pass too few samples or absent and unreadable texts, which have to give NULL
   or false. */
static int failures = 0;
static int checks = 0;

static void check(int condition, const char* what) {
    checks++;
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        failures++;
    }
}

static char* hud_log(int lines, const char* frame_time) {
    const char* prefix = "game: metal-HUD: 0,0,0,";
    /* The 3 stands for the characters ",0\n". With "16.0" a line has 23 + 4 + 3 = 30 bytes, so 80
       lines need 2400 plus the terminator added below. */
    const size_t line_length = strlen(prefix) + strlen(frame_time) + 3;
    char* log = malloc((size_t)lines * line_length + 1);
    /* strcat looks for the end of the existing text, so the buffer must start out as an empty
       string. */
    log[0] = '\0';
    for (int i = 0; i < lines; i++) {
        strcat(log, prefix);
        strcat(log, frame_time);
        strcat(log, ",0\n");
    }
    return log;
}

int main(void) {
    char* log = hud_log(80, "16.0");
    char* document = tolvane_parse_telemetry_json(log, 1700000000.25);
    check(document != NULL, "80 HUD lines give a summary");
    if (document != NULL) {
        /* A frame time of 16.0 ms is 1000 / 16 = 62.5 frames per second, and equal frames make
           average and median the same. 36 is the length of the compared start. */
        check(strncmp(document, "{\"averageFPS\":62.5,\"medianFPS\":62.5,", 36) == 0, "summary starts with the rates");
        /* Of the 80 lines, the first 20 are left out as warm-up. */
        check(strstr(document, "\"frameCount\":60,") != NULL, "60 frames after the warm-up");
        check(strstr(document, "\"recordedAtUnix\":1700000000.25}") != NULL, "recording time copied unchanged");
    }
    tolvane_string_free(document);
    free(log);

    log = hud_log(59, "16.0");
    check(tolvane_parse_telemetry_json(log, 0) == NULL, "59 samples give no summary");
    free(log);
    check(tolvane_parse_telemetry_json(NULL, 0) == NULL, "null log gives null");
    check(tolvane_parse_telemetry_json("", 0) == NULL, "empty log gives null");
    check(tolvane_parse_telemetry_json("metal-HUD: 0,0,0,\xff,0\n", 0) == NULL, "invalid UTF-8 is absent");

    /* The match ignores case and accepts a Windows path before the name and arguments after it. */
    check(tolvane_process_matches("wine C:\\Games\\RDR2.exe -x", "rdr2.exe"), "game process matches");
    /* A search for the program carries its name too, but is not the program. */
    check(!tolvane_process_matches("/usr/bin/grep RDR2.exe", "RDR2.exe"), "grep does not match");
    check(!tolvane_process_matches(NULL, "RDR2.exe"), "absent command line is false");
    check(!tolvane_process_matches("wine RDR2.exe", NULL), "absent executable is false");
    check(!tolvane_process_matches("wine RDR2.exe", "RDR2.exe\xc3"), "invalid UTF-8 name is absent");

    printf("core telemetry: %d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
